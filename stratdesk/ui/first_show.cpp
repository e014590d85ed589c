#include "first_show.h"

#include <QImage>
#include <QRegion>
#include <QStackedWidget>

bool ready_for_first_show(QWidget *w, FirstShowPart part)
{
    if (!w || w->isVisible() || !w->window()->isVisible())
        return false;
    // The stack lays every page out in the same rectangle when it shows it.
    if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget())) {
        QWidget *shown = stack->currentWidget();
        if (shown && shown != w && shown->geometry() != w->geometry())
            w->setGeometry(shown->geometry());
    }
    if (w->size().isEmpty())
        return false;
    // Rendering a hidden widget sends its pending resize events and activates its layouts; one
    // pixel of it is enough for that. The opaque format is the one the window is painted in.
    const bool layoutOnly = part == FirstShowPart::Layout;
    QImage image(layoutOnly ? QSize(1, 1) : w->size(), QImage::Format_RGB32);
    w->render(&image, QPoint(), layoutOnly ? QRegion(0, 0, 1, 1) : QRegion());
    return true;
}
