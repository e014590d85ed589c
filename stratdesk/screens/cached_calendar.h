// A calendar that keeps the picture of each day cell it painted and copies it while nothing the
// cell depends on has changed: the stock cell lays out and shapes its text with its own format
// on every paint, and the page that shows the calendar is painted whole whenever it is shown.
// A cell is painted anew for another size, month, selection, state of the window, palette, font,
// date range or day; the current cell is painted as it is while the grid has the focus (it
// shows it), and so are days given a text format of their own.
#pragma once
#include <QByteArray>
#include <QCalendarWidget>
#include <QHash>
#include <QImage>

class CachedCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit CachedCalendar(QWidget *parent = nullptr);

    // Day cells painted by the stock calendar so far (tests).
    int cellsPainted() const { return m_cellsPainted; }

protected:
    void paintCell(QPainter *painter, const QRect &rect, const QDate &date) const override;

private:
    // What a day cell's pixels depend on besides its date and size.
    QByteArray cellKey(const QDate &date, const QRect &rect, qreal ratio) const;

    struct Cell {
        QByteArray key;
        QImage image;
    };
    mutable QHash<QDate, Cell> m_cells;
    mutable int m_cellsPainted = 0;
};
