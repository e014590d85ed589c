// Every message box of the program goes through here, so tests can answer them instead of a
// user. Titles are the program's own ("警告", "提示").
#pragma once
#include <QMessageBox>
#include <functional>

using MsgBoxHook = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons)>;

QMessageBox::StandardButton show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                         const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok);
inline QMessageBox::StandardButton msg_warning(QWidget *parent, const QString &text)
{
    return show_message(parent, QMessageBox::Warning, QStringLiteral("警告"), text);
}
inline QMessageBox::StandardButton msg_info(QWidget *parent, const QString &text)
{
    return show_message(parent, QMessageBox::Information, QStringLiteral("提示"), text);
}

// Installs a replacement (an empty hook restores the real boxes).
void set_msgbox_hook(MsgBoxHook hook);
