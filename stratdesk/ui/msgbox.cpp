/*
 * Asks the installed hook first and opens a real modal box only when there is none, so with a hook
 * set no window appears and the hook's return value is the answer.
 */
#include "msgbox.h"

namespace {
MsgBoxHook &hook()
{
    static MsgBoxHook h;
    return h;
}
}

void set_msgbox_hook(MsgBoxHook h) { hook() = std::move(h); }

QMessageBox::StandardButton show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons)
{
    if (hook())
        return hook()(icon, title, text, buttons);
    QMessageBox box(icon, title, text, buttons, parent);
    // Otherwise Qt guesses the format and could render text containing tags as rich text.
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}
