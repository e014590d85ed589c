#include "cached_chart_view.h"

#include "first_show.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

namespace {
// Long enough for a chart's changes (data, then layouts, then labels) to be done.
constexpr int kSettleMs = 50;
}  // namespace

CachedChartView::CachedChartView(QtCharts::QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    scene()->installEventFilter(this);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CachedChartView::paintHidden);
}

bool CachedChartView::eventFilter(QObject *watched, QEvent *event)
{
    // The scene queues all its own updates (dirty items, index, polish) as calls to itself.
    if (watched == scene() && event->type() == QEvent::MetaCall)
        dropPicture();
    return QChartView::eventFilter(watched, event);
}

bool CachedChartView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
        // Shown or hidden, the view makes its scene active or not, and the scene repaints its
        // widgets for that. What the scene had queued before is a change of its own.
        QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
        const bool kept = m_kept;
        const bool done = QChartView::viewportEvent(event);
        QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
        m_kept = kept;
        if (kept)
            m_settle.stop();
        return done;
    }
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        dropPicture();
        break;
    default:
        break;
    }
    return QChartView::viewportEvent(event);
}

void CachedChartView::scrollContentsBy(int dx, int dy)
{
    dropPicture();
    QChartView::scrollContentsBy(dx, dy);
}

void CachedChartView::dropPicture()
{
    m_kept = false;
    if (!viewport()->isVisible() && !m_paintingHidden)
        m_settle.start();
}

void CachedChartView::paintEvent(QPaintEvent *event)
{
    if (m_kept)
        QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
    const qreal ratio = viewport()->devicePixelRatioF();
    if (m_kept && (m_picture.devicePixelRatioF() != ratio || m_picture.size() != viewport()->size() * ratio))
        m_kept = false;
    if (m_kept && (event->region() - m_keptRegion).isEmpty()) {
        QPainter painter(viewport());
        painter.drawImage(0, 0, m_picture);
        return;
    }
    QChartView::paintEvent(event);
    keepPicture(event->region());
}

bool CachedChartView::opaque() const
{
    // Drawn over a background of its own that covers it: alike over any parent, or none.
    const QWidget *area = viewport();
    return area->autoFillBackground() && area->palette().brush(area->backgroundRole()).isOpaque();
}

void CachedChartView::keepPicture(const QRegion &painted)
{
    if (!opaque())
        return;
    // Read back from where the paint went: a raster image (the window's backing store, or the
    // image of a render).
    QPainter painter(viewport());
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return;
    const auto *target = static_cast<const QImage *>(engine->paintDevice());
    // Whole pixels: a whole number of them a point, at a whole offset.
    const QTransform toTarget = painter.deviceTransform();
    const qreal scale = toTarget.m11();
    if (toTarget.type() > QTransform::TxScale || toTarget.m22() != scale || scale != qRound(scale) || scale < 1
        || toTarget.dx() != qRound(toTarget.dx()) || toTarget.dy() != qRound(toTarget.dy()))
        return;
    const QRect whole = toTarget.mapRect(QRectF(viewport()->rect())).toRect();
    if (m_picture.size() != whole.size() || m_picture.format() != target->format()) {
        m_picture = QImage(whole.size(), target->format());
        m_kept = false;
    }
    m_picture.setDevicePixelRatio(scale);
    if (!m_kept)
        m_keptRegion = QRegion();
    // A part of the viewport beyond the target's edge (or the window's) was not painted.
    const QRegion inTarget = painted & toTarget.inverted().mapRect(QRectF(target->rect())).toRect();
    QPainter picture(&m_picture);
    picture.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : inTarget) {
        const QRect from = toTarget.mapRect(QRectF(rect)).toRect();
        picture.drawImage(QRectF(from.topLeft() - whole.topLeft(), from.size()), *target, from);
    }
    m_keptRegion |= inTarget;
    m_kept = true;
    m_settle.stop();
}

void CachedChartView::paintHidden()
{
    if (m_kept || !opaque())
        return;
    QCoreApplication::sendPostedEvents(chart(), QEvent::LayoutRequest);
    if (!ready_for_first_show(viewport(), FirstShowPart::Paint))
        return;
    // What the paint itself queued in the scene is no change to paint again for.
    m_paintingHidden = true;
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
    m_paintingHidden = false;
}
