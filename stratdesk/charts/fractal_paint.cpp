// QImageViewer's paint: the day loads, the price range and zoom, the frame and the time axis,
// and the order in which the fractal layer and the overlays draw.
#include "qimageviewer.h"

#include "fenshi_cache.h"
#include "fractal_host.h"
#include "list_family.h"
#include "sid_map.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const QColor k_frame(176, 0, 0);

}  // namespace

// The host's date counts only when positive; otherwise the date kept from the last load serves.
int32_t QImageViewer::referenceToday() const
{
    const FractalHost *host = fractal_host();
    const int32_t date = host ? host->fractalToday() : 0;
    return date > 0 ? date : m_nDateToday;
}

int QImageViewer::loadMinuteRows(MinuteRow *rows, int rowCount, int *lastSlot, int mode)
{
    if (rowCount == 0)
        return 0;
    std::memset(rows, 0, sizeof(MinuteRow) * size_t(rowCount));
    // Leaves lastSlot untouched with the rows zeroed, which is why paintEvent sets both last slots
    // to 0 beforehand.
    if (!list_connection_open())
        return rowCount;
    const QByteArray code = m_strSid.toLatin1();
    std::vector<FENSHI_DATA> blob(1);
    std::memset(blob.data(), 0, sizeof(FENSHI_DATA));
    FENSHI_DATA &day = blob[0];
    if (mode == 1)
        lookup_fenshi_n(code.constData(), &day);
    else
        lookup_fenshi_y(code.constData(), &day);
    // Clamped once, right after the copy: every later read stays inside the record.
    day.head.count = std::clamp(day.head.count, 0, FENSHI_POINTS_MAX);
    // Read before m_nDateToday is overwritten below, because referenceToday can fall back to that
    // field.
    const int32_t reference = referenceToday();
    if (mode == 1) {
        m_nDateToday = day.head.date;
        m_fOpen = day.head.open;
        m_fPreClose = day.head.preclose;
        // The rows stay zeroed in this case. With 240 points the price at index 239 becomes the
        // previous close; an empty record reads index 0, not -1.
        if (day.head.date < reference) {
            // The new day has no minutes yet: the stale day's last price is the reference.
            m_fPreClose = day.points[std::max(day.head.count - 1, 0)].price;
            m_fOpen = 0;
            m_nDateToday = reference;
            *lastSlot = 0;
            return rowCount;
        }
    } else {
        m_nDateYesterday = day.head.date;
        if (reference > m_nDateToday) {
            std::memset(&day, 0, sizeof day);
            lookup_fenshi_n(code.constData(), &day);
            day.head.count = std::clamp(day.head.count, 0, FENSHI_POINTS_MAX);
            m_nDateYesterday = day.head.date;
        }
    }
    *lastSlot = load_minute_rows(day, rows);
    return rowCount;
}

// Today is loaded before yesterday because the second load compares the reference date with the
// m_nDateToday set by the first. The price range then covers both days' positive prices from
// m_nFirstSlot on, today's from the minute rows and yesterday's from the filled display values.
void QImageViewer::loadDayData()
{
    loadMinuteRows(m_rowsToday, FRACTAL_SLOTS, &m_nLastToday, 1);
    loadMinuteRows(m_rowsYesterday, FRACTAL_SLOTS, &m_nLastYesterday, 0);
    m_nLastYesterday = display_slot(m_nLastYesterday);
    fill_display(m_rowsYesterday, m_nLastYesterday, m_dispYesterday);
    m_nLastTodayDisp = display_slot(m_nLastToday);
    fill_display(m_rowsToday, m_nLastTodayDisp, m_dispToday);

    // Starts inverted so that the first positive price sets both ends; with no such price it stays
    // inverted.
    m_fMax = -9.0e20f;
    m_fMin = 9.0e20f;
    for (int i = std::max(m_nFirstSlot, 0); i <= m_nLastToday && i < FRACTAL_SLOTS; ++i) {
        const float p = m_rowsToday[i].price;
        if (p > 0) {
            m_fMax = std::max(m_fMax, p);
            m_fMin = std::min(m_fMin, p);
        }
    }
    if (m_nLastYesterday >= m_nFirstSlot) {
        for (int i = std::max(m_nFirstSlot, 0); i <= m_nLastYesterday && i < FRACTAL_SLOTS; ++i) {
            const float p = m_dispYesterday[i];
            if (p > 0) {
                m_fMax = std::max(m_fMax, p);
                m_fMin = std::min(m_fMin, p);
            }
        }
    }
}

// Counts the steps of 0.5% of the previous close that bring both ends to the data range, at most
// 20. With a close of 10.00, a range of 9.72 to 10.38 and data of 9.80 to 10.20, the upper end
// must come down by 0.18, so the count is 4.
void QImageViewer::autoFitZoom()
{
    m_nZoomSteps = 0;
    for (int k = 0; k < 20 && m_nZoomSteps <= 19; ++k) {
        const float d = float(m_nZoomSteps) * m_fPreClose * 0.005f;
        if (m_fDataMin > m_fMin + d || m_fMax - d > m_fDataMax)
            ++m_nZoomSteps;
    }
}

void QImageViewer::drawFrame(QPainter &p)
{
    p.setPen(k_frame);
    const int w = width();
    p.drawLine(m_nPlotLeft, m_nPlotBottom, w, m_nPlotBottom);
    const int y0 = m_nPlotBottom + m_nMarginTop + 1;
    p.drawLine(m_nPlotRight, y0, m_nPlotRight, 0);
    p.drawLine(w, y0, w, 0);
    if (m_nPlotLeft >= 1)
        p.drawLine(m_nPlotLeft, y0, m_nPlotLeft, 0);
}

void QImageViewer::drawTimeAxis(QPainter &p)
{
    const double s = double(m_nPlotRight - m_nPlotLeft) / m_nSlots;
    // Session lengths in minutes, used as slot counts: with 120 each, solid lines fall on slots
    // 60, 120 and 180 and dotted ones on 30, 90, 150 and 210.
    const int am = (m_nAmCloseH - m_nAmOpenH) * 60 + m_nAmCloseM - m_nAmOpenM;
    const int pm = (m_nPmCloseH - m_nPmOpenH) * 60 + m_nPmCloseM - m_nPmOpenM;
    auto x = [&](double k) { return int(m_nPlotLeft + k * s); };
    p.setPen(k_frame);
    p.drawLine(m_nPlotLeft, m_nMarginTop, m_nPlotRight, m_nMarginTop);
    for (const int k : {am, am / 2, am + pm / 2})
        p.drawLine(x(k), m_nMarginTop, x(k), m_nPlotBottom);
    QPen dotted(k_frame, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(dotted);
    for (const int k : {am / 4, 3 * am / 4, am + pm / 4, am + 3 * pm / 4})
        p.drawLine(x(k), m_nMarginTop, x(k), m_nPlotBottom);
    const int h = p.fontMetrics().height();
    auto label = [&](int left, const QString &text) {
        p.drawText(QRect(left, m_nPlotBottom, 200, h), Qt::AlignLeft | Qt::AlignTop, text);
    };
    // The texts are fixed while their positions follow the session fields; they agree for sessions
    // of 09:30 to 11:30 and 13:00 to 15:00.
    label(m_nPlotLeft, QStringLiteral("09:30"));
    label(x(am / 2) - 10, QStringLiteral("10:30"));
    label(x(am) - 10, QStringLiteral("11:30"));
    label(x(am + pm / 2) - 10, QStringLiteral("14:00"));
    label(x(am + pm) - 30, QStringLiteral("15:00"));
}

void QImageViewer::drawBase(QPainter &p)
{
    // The frame and the time axis change only with the size and the font: painted once on
    // black and copied while they stay.
    PaneKey key;
    // A further field that drawFrame or drawTimeAxis starts to read must join this key, or a
    // change in it could leave the old picture on screen.
    key << m_nPlotLeft << m_nPlotRight << m_nPlotBottom << m_nMarginTop << m_nSlots << m_nAmOpenH << m_nAmOpenM
        << m_nAmCloseH << m_nAmCloseM << m_nPmOpenH << m_nPmOpenM << m_nPmCloseH << m_nPmCloseM << p.font().key();
    if (QImage *image = m_base.stale(this, key)) {
        QPainter q(image);
        q.setFont(p.font());
        drawFrame(q);
        drawTimeAxis(q);
    }
    p.drawImage(QPoint(0, 0), m_base.image());
    // The pen the time axis leaves for what is drawn next.
    p.setPen(QPen(k_frame, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
}

void QImageViewer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);

    SidInfo info;
    std::memset(&info, 0, sizeof info);
    find_sid_info(sid6_to_sid8(m_strSid).toLatin1().constData(), &info);
    m_strName = sid_info_name(info);
    limit_factors(m_strSid, &m_fLimitUp, &m_fLimitDown);
    m_fontText.setPixelSize(13);
    p.setFont(m_fontText);
    m_nLastToday = 0;
    m_nLastYesterday = 0;

    loadDayData();
    calcLayout();
    if (m_nViewKind == 0) {
        drawBase(p);
        // The plain data range is kept before the overlays widen m_fMin and m_fMax; zooming does
        // not cut into it.
        m_fDataMin = m_fMin;
        m_fDataMax = m_fMax;
        paintOverlays(FractalStage::MainRange, p);
        if (m_nLastToday > 66) {
            const float at = m_rowsToday[67].price;
            // Slots 0 to 67 are 68 minutes; their average change is carried on over 172 more. With
            // an open of 10.00 and 10.34 at slot 67, t is 10.34 + 0.005 * 172 = 11.20, and a
            // previous close of 10.00 with a factor of 1.10 then cuts the top to 11.00.
            const float t = at + (at - m_fOpen) / 68 * 172;
            m_fMin = std::min(m_fMin, t);
            m_fMax = std::max(m_fMax, t);
            m_fMax = std::min(m_fMax, m_fPreClose * m_fLimitUp);
            m_fMin = std::max(m_fMin, m_fPreClose * m_fLimitDown);
        }
        if (isFullScreen() && m_nFullWindow == 1)
            autoFitZoom();
        const float d0 = float(m_nZoomSteps) * m_fPreClose * 0.005f;
        // A request is worth one step and is cleared here, so later repaints do not repeat it;
        // zooming in is refused once both ends have reached the data or the count is 20.
        if (m_nZoomReq == -1) {
            if (m_nZoomSteps > 0)
                --m_nZoomSteps;
            m_nZoomReq = 0;
        } else if (m_nZoomReq == 1) {
            if (m_nZoomSteps <= 19 && (m_fDataMin > m_fMin + d0 || m_fMax - d0 > m_fDataMax))
                ++m_nZoomSteps;
            m_nZoomReq = 0;
        }
        if (m_nZoomSteps > 0) {
            const float d = float(m_nZoomSteps) * m_fPreClose * 0.005f;
            m_fMin = std::min(m_fMin + d, m_fDataMin);
            m_fMax = std::max(m_fMax - d, m_fDataMax);
        }
        // The range must be final by now, or the fractal layer and the level lines would be placed
        // on different scales.
        drawFractalLayer(p, 1);
        paintOverlays(FractalStage::MainLevels, p);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            paintOverlays(FractalStage::MainHistory, p);
        }
        paintOverlays(FractalStage::MainTips, p);
    } else {
        p.fillRect(rect(), Qt::black);
        calcSideLayout();
        paintOverlays(FractalStage::Side, p);
    }
}
