/*
 * Builds the fractal view's child widgets and fonts, turns prices, values and minute slots into
 * pixels, and handles zoom, scroll, mouse and keys. The input handlers change state at most and
 * then call update(); the drawing itself happens in the paint code, which uses the margins,
 * rectangles and ranges held here. The layout methods need the margins from initFonts, and the
 * conversions need the rectangle and range of their plot set first. New data arrives through the
 * feed thread's signal, which repaints this view and its siblings.
 */
#include "qimageviewer.h"

#include "biaojifenxing.h"
#include "fenxing_thread.h"
#include "findstockdlg.h"
#include "view_ids.h"
#include "zooming.h"

#include <QCursor>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <mutex>

namespace {

// The Part's "宋体" at a pixel size, falling back on the CJK font installed with the program.
QFont chart_font(int px, int weight = QFont::Normal)
{
    QFont f;
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei")});
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

}  // namespace

QImageViewer::QImageViewer(QWidget *parent, const QString &code, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_strSid(code)
{
    m_pLegend = new biaojifenxing(this);
    m_pLegend->hide();
    setAttribute(Qt::WA_MouseTracking);

    m_pFindBar = new QWidget(this);
    m_pFindBar->setStyleSheet(QStringLiteral("background-color: rgba(255,255,255,255)"));
    m_pEditSid = new QLineEdit(m_strSid, m_pFindBar);
    m_pEditSid->setFixedWidth(60);
    m_pEditSid->setStyleSheet(QStringLiteral("border-width: 1px;border-style: solid;border-color: rgb(64, 64, 64)"));
    m_pBtnFind = new QPushButton(QStringLiteral("查询"), m_pFindBar);
    m_pBtnFind->setFixedWidth(60);
    auto *bar = new QHBoxLayout(m_pFindBar);
    bar->setContentsMargins(1, 1, 1, 1);
    bar->addWidget(m_pEditSid);
    bar->addWidget(m_pBtnFind);

    // Must come before the find bar is placed, because it sets the two margins used as its
    // position.
    initFonts();
    m_pFindBar->move(m_nMarginX, m_nMarginTop);
    m_pFindBar->hide();
    connect(m_pBtnFind, &QPushButton::clicked, this, &QImageViewer::OnClickedFindSid);
    m_pZooming = new zooming(this);
    m_pZooming->hide();

    // A factory may return null, and such an overlay is left out; the others are kept in factory
    // order, which is also their painting order.
    for (const FractalOverlayFactory &make : fractal_overlay_factories())
        if (auto overlay = make())
            m_overlays.push_back(std::move(overlay));
}

QImageViewer::~QImageViewer()
{
    delete m_pZooming;
    m_pZooming = nullptr;
    delete m_pLegend;
    m_pLegend = nullptr;
    // The feed thread is stopped and joined while the view it was created with still exists.
    if (m_pThread) {
        m_pThread->stop();
        m_pThread->join();
    }
    qDebug() << "QImageViewer::~fenxing is exit()";
}

void QImageViewer::initFonts()
{
    m_fontSmall = chart_font(11);
    setFont(m_fontSmall);
    m_fontBold18 = chart_font(18, 75);
    m_fontBold25 = chart_font(25, 75);
    m_fontText = chart_font(13);
    setFont(m_fontText);
    // Measured after the last setFont, so both margins follow the 13-pixel text font: one line
    // plus 2 pixels high, six digits wide.
    const QFontMetrics fm(font());
    m_nMarginTop = fm.height() + 2;
    m_nMarginX = fm.horizontalAdvance(QStringLiteral("888888"));
    m_fSubRatio = 0.25f;
    m_nSlots = FRACTAL_SLOTS;
}

void QImageViewer::startFenXingThread()
{
    // A second call does nothing at all, not even a refresh.
    if (m_pThread)
        return;
    m_pThread = new FenXingThread(this);
    connect(m_pThread, &FenXingThread::updateView, this, &QImageViewer::onUpdateView);
    // Index mode and the signal connection are set up before start(), so the thread's first round
    // already finds both.
    if (m_nIndexMode == 1)
        m_pThread->setIndexMode();
    m_pThread->start(QThread::InheritPriority);
    OnClickedFindSid();
}

void QImageViewer::move_zooming()
{
    if (m_pZooming)
        m_pZooming->move(width() - m_pZooming->width(), height() / 2 - m_pZooming->height());
}

// Held as QPointer, since a sibling may be destroyed before this view; onUpdateView then finds
// null and skips it.
void QImageViewer::setFeedSiblings(const QList<QWidget *> &siblings)
{
    m_feedSiblings.clear();
    for (QWidget *w : siblings)
        m_feedSiblings << QPointer<QWidget>(w);
}

void QImageViewer::calcLayout()
{
    m_nHeight = height();
    m_nWidth = m_nWidth2 = width();
    m_nPlotLeft = m_nMarginX;
    m_nPlotRight = m_nWidth - m_nMarginX;
    // With height 400 and a top margin of 15 this is 370 + 15 = 385. A view lower than two margins
    // gets its bottom at the top margin, not above it.
    m_nPlotBottom = std::max(m_nHeight - 2 * m_nMarginTop, 0) + m_nMarginTop;
}

// The second plot lies one view width to the right of the first: width 800 and margin 40 give 840
// to 1560. m_nSubTop gets the same value as m_nPlotBottom.
void QImageViewer::calcLayout3()
{
    calcLayout();
    m_nSubLeft = m_nWidth + m_nMarginX;
    m_nSubRight = 2 * m_nWidth - m_nMarginX;
    m_nSubTop = m_nMarginTop + std::max(m_nHeight - 2 * m_nMarginTop, 0);
}

void QImageViewer::calcSideLayout()
{
    calcLayout();
    // The right margin is 10/6 of the left one, so 42 on the left leaves 70 on the right.
    m_rcSide = QRect(QPoint(m_nMarginX, m_nMarginTop),
                     QPoint(m_nWidth - (10 * m_nMarginX) / 6, m_nHeight - m_nMarginTop));
}

namespace {
int map_to_y(float value, float min, float max, const QRect &r)
{
    // An empty range cannot be divided by; -10 puts the point above the view, out of sight.
    if (max - min == 0.0f)
        return -10;
    // The minimum lands on the bottom edge and the maximum on the top one. For top 20, bottom 420
    // and a range of 10 to 12, the value 11 gives -200 + 420.5, cut to 220.
    return int(float(r.top() - r.bottom()) * (value - min) / (max - min) + float(r.bottom()) + 0.5f);
}
}  // namespace

int QImageViewer::priceToY(float price) const { return map_to_y(price, m_fMin, m_fMax, m_rcPlot); }

int QImageViewer::priceToSideY(float price) const { return map_to_y(price, m_fMin2, m_fMax2, m_rcSide); }

// A fixed scale of 0 to 1000 over the side plot, independent of its price range. Larger values
// stop at the top edge; negative ones are not clamped and fall below the bottom.
int QImageViewer::valueToSideY(int value) const
{
    value = std::min(value, 1000);
    return int(double(m_rcSide.top() - m_rcSide.bottom()) * value / 1000.0 + m_rcSide.bottom() + 0.5);
}

int QImageViewer::slotToX(int slot) const
{
    const float step = float(m_rcPlot.right() - m_rcPlot.left()) / float(m_nSlots);
    // Half a step moves the point to the middle of its slot: left 40, right 760 and 240 slots give
    // a step of 3, so the first slot is at 42 and the next at 45. m_nSlots must not be 0.
    return int(float(m_rcPlot.left()) + (step + 1) / 2 + float(slot - m_nFirstSlot) * step);
}

void QImageViewer::zoomIn()
{
    // The level ends at 10: a step is still taken from 9, none from 10.
    if (m_nZoomLevel <= 9)
        ++m_nZoomLevel;
    update();
}

void QImageViewer::zoomOut()
{
    if (m_nZoomLevel > 1) {
        --m_nZoomLevel;
    } else {
        // At level 1 there is nothing left to zoom out, so the step clears the scroll offsets
        // instead.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nScroll = 0;
        m_nScrollFirst = 0;
    }
    update();
}

void QImageViewer::scrollBack()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Keeps m_nScroll within 0 and m_nHisCount. Both offsets move together, so their distance
        // stays the same, and the lock is released before the repaint is asked for.
        if (m_nScroll < m_nHisCount) {
            ++m_nScroll;
            ++m_nScrollFirst;
        }
    }
    update();
}

void QImageViewer::scrollForward()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nScroll > 0) {
            --m_nScroll;
            --m_nScrollFirst;
        }
    }
    update();
}

void QImageViewer::resetView()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nScroll = 0;
        m_nScrollFirst = 0;
        m_nZoomLevel = 1;
    }
    update();
}

void QImageViewer::onGetCursor() { update(); }

void QImageViewer::onUpdateView()
{
    update();
    qDebug() << "QImageViewer::onUpdateView() view" << m_nViewID;
    for (const QPointer<QWidget> &w : m_feedSiblings)
        if (w)
            w->update();
}

void QImageViewer::update_fenxing_sid(QString first, QString second)
{
    if (m_pThread)
        m_pThread->setSids(first, second);
}

void QImageViewer::OnClickedFindSid()
{
    if (m_pThread) {
        m_pThread->setSid(m_strSid);
        m_pThread->wake();
    }
    qDebug() << "QImageViewer::OnClickedFindSid()";
}

void QImageViewer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::OtherFocusReason);
}

void QImageViewer::mouseDoubleClickEvent(QMouseEvent *)
{
    setFocus(Qt::OtherFocusReason);
    emit doubleClicked(m_nViewID, isFullScreen() ? 1 : 0);
}

// The hover tips depend on the cursor position at paint time, so each move needs a repaint; mouse
// tracking delivers moves without a pressed button.
void QImageViewer::mouseMoveEvent(QMouseEvent *) { update(); }

void QImageViewer::keyPressEvent(QKeyEvent *event)
{
    // On the chart page the main window opens the wizard (the key reaches it through the page);
    // a separate window and the index page's views open it themselves.
    const bool ownWizard = isWindow() || g_nCurrentViewID.load() != VIEW_CHART;
    if (ownWizard && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 && !event->text().isEmpty()) {
        // The keyboard wizard, centred over the view, with the typed digit.
        auto *dlg = new findstockDlg(this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->move(mapToGlobal(rect().center()) - QPoint(dlg->width() / 2, dlg->height() / 2));
        dlg->lineEdit()->setText(event->text());
        // exec() returns once the wizard is closed, and by then WA_DeleteOnClose has had it
        // deleted, so dlg must not be used after this line.
        qDebug() << "QImageViewer::keyPressEvent findstockDlg" << (dlg->exec() == QDialog::Accepted);
    } else if (event->key() == Qt::Key_Escape) {
        qDebug() << "QImageViewer::keyPressEvent - Qt::Key_Escape ---";
        // The same signal as a double-click in full screen, so the receiver needs only one way
        // back.
        if (isFullScreen())
            emit doubleClicked(m_nViewID, 1);
    }
    // The base handler ignores the event, which passes it on to the parent widget; the main
    // window's wizard depends on this.
    QWidget::keyPressEvent(event);
}

QPoint QImageViewer::cursorPos() const
{
    return m_cursorSource ? m_cursorSource() : mapFromGlobal(QCursor::pos());
}

void QImageViewer::paintOverlays(FractalStage stage, QPainter &p)
{
    for (const auto &overlay : m_overlays)
        overlay->paint(stage, p, *this);
}
