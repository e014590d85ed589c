#include "cached_calendar.h"

#include <QAbstractItemView>
#include <QPainter>

CachedCalendar::CachedCalendar(QWidget *parent) : QCalendarWidget(parent) {}

bool CachedCalendar::CellKey::operator==(const CellKey &o) const
{
    return width == o.width && height == o.height && ratio == o.ratio && selected == o.selected &&
           minimum == o.minimum && maximum == o.maximum && today == o.today && firstDay == o.firstDay &&
           enabled == o.enabled && active == o.active && direction == o.direction && palette == o.palette &&
           gridPalette == o.gridPalette && font == o.font && gridFont == o.gridFont && weekday == o.weekday;
}

CachedCalendar::CellKey CachedCalendar::cellKey(const QWidget &grid, const QDate &date, const QRect &rect, qreal ratio) const
{
    // The grid draws its cells with its own palette, font, state and direction.
    CellKey key;
    key.width = rect.width();
    key.height = rect.height();
    key.ratio = ratio;
    key.selected = date == selectedDate();
    key.minimum = minimumDate().toJulianDay();
    key.maximum = maximumDate().toJulianDay();
    key.today = QDate::currentDate().toJulianDay();
    key.firstDay = int(firstDayOfWeek());
    key.enabled = grid.isEnabled();
    key.active = grid.isActiveWindow();
    key.direction = int(grid.layoutDirection());
    key.palette = palette().cacheKey();
    key.gridPalette = grid.palette().cacheKey();
    key.font = font();
    key.gridFont = grid.font();
    key.weekday = weekdayTextFormat(Qt::DayOfWeek(date.dayOfWeek()));
    return key;
}

void CachedCalendar::paintCell(QPainter *painter, const QRect &rect, const QDate &date) const
{
    const auto *view = findChild<QAbstractItemView *>();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The current cell shows the focus of the grid: that one is painted as it is.
    const bool focusShown = view && view->hasFocus() && view->visualRect(view->currentIndex()) == rect;
    if (!view || focusShown || rect.isEmpty() || !date.isValid() || dateTextFormat(date) != QTextCharFormat()) {
        ++m_cellsPainted;
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // The cells of another month are not shown again soon: paging through the years keeps none.
    const int month = yearShown() * 12 + monthShown() - 1;
    if (month != m_cellsMonth) {
        m_cells.clear();
        m_cellsMonth = month;
    }
    CellKey key = cellKey(*view, date, rect, ratio);
    Cell &cell = m_cells[date];
    if (cell.image.isNull() || !(cell.key == key)) {
        // The stock cell fills its whole rect with its background first.
        cell.image = QImage(rect.size() * ratio, QImage::Format_RGB32);
        cell.image.setDevicePixelRatio(ratio);
        cell.image.fill(Qt::black);
        QPainter p(&cell.image);
        p.setFont(painter->font());
        p.setRenderHints(painter->renderHints());
        ++m_cellsPainted;
        QCalendarWidget::paintCell(&p, QRect(QPoint(0, 0), rect.size()), date);
        cell.key = std::move(key);
    }
    painter->drawImage(rect.topLeft(), cell.image);
}
