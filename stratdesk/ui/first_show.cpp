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
    // pixel of it is enough for that. The opaque format and the pixel ratio are the window's.
    const bool layoutOnly = part == FirstShowPart::Layout;
    const qreal ratio = w->devicePixelRatioF();
    QImage image(layoutOnly ? QSize(1, 1) : w->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(layoutOnly ? 1.0 : ratio);
    w->render(&image, QPoint(), layoutOnly ? QRegion(0, 0, 1, 1) : QRegion());
    return true;
}
