#include "cached_calendar.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextCharFormat>

namespace {

template <class T> void put(QByteArray &key, T value)
{
    key.append(reinterpret_cast<const char *>(&value), int(sizeof value));
}

}  // namespace

CachedCalendar::CachedCalendar(QWidget *parent) : QCalendarWidget(parent) {}

QByteArray CachedCalendar::cellKey(const QDate &date, const QRect &rect, qreal ratio) const
{
    QByteArray key;
    put(key, rect.width());
    put(key, rect.height());
    put(key, ratio);
    put(key, yearShown());
    put(key, monthShown());
    put(key, date == selectedDate());
    put(key, minimumDate().toJulianDay());
    put(key, maximumDate().toJulianDay());
    put(key, QDate::currentDate().toJulianDay());
    put(key, int(firstDayOfWeek()));
    put(key, isEnabled());
    put(key, isActiveWindow());
    put(key, palette().cacheKey());
    key += font().key().toUtf8();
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
    const QByteArray key = cellKey(date, rect, ratio);
    Cell &cell = m_cells[date];
    if (cell.image.isNull() || cell.key != key) {
        // The stock cell fills its whole rect with its background first.
        cell.image = QImage(rect.size() * ratio, QImage::Format_RGB32);
        cell.image.setDevicePixelRatio(ratio);
        cell.image.fill(Qt::black);
        QPainter p(&cell.image);
        p.setFont(painter->font());
        p.setRenderHints(painter->renderHints());
        ++m_cellsPainted;
        QCalendarWidget::paintCell(&p, QRect(QPoint(0, 0), rect.size()), date);
        cell.key = key;
    }
    painter->drawImage(rect.topLeft(), cell.image);
}
