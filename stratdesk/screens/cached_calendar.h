// A calendar that keeps the picture of each day cell it painted and copies it while nothing the
// cell depends on has changed: the stock cell lays out and shapes its text with its own format
// on every paint, and the page that shows the calendar is painted whole whenever it is shown.
// A cell is painted anew for another size, month, selection, state of the window, palette or
// font (the calendar's or its grid's), date range, weekday format, direction or day (the header
// format is drawn in the header row alone); the current cell is painted as it is while the grid
// has the focus (it shows it), and so are days given a text format of their own. Only the cells
// of the month shown are kept.
#pragma once
#include <QCalendarWidget>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QTextCharFormat>

class CachedCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit CachedCalendar(QWidget *parent = nullptr);

    // Day cells painted by the stock calendar so far, and the pictures kept now (tests).
    int cellsPainted() const { return m_cellsPainted; }
    int cellsKept() const { return m_cells.size(); }

protected:
    void paintCell(QPainter *painter, const QRect &rect, const QDate &date) const override;

private:
    // What a day cell's pixels depend on besides its date.
    struct CellKey {
        int width = 0;
        int height = 0;
        qreal ratio = 0;
        bool selected = false;
        qint64 minimum = 0;
        qint64 maximum = 0;
        qint64 today = 0;
        int firstDay = 0;
        bool enabled = false;
        bool active = false;
        int direction = 0;
        qint64 palette = 0;
        qint64 gridPalette = 0;
        QFont font;
        QFont gridFont;
        QTextCharFormat weekday;
        bool operator==(const CellKey &o) const;
    };
    CellKey cellKey(const QWidget &grid, const QDate &date, const QRect &rect, qreal ratio) const;

    struct Cell {
        CellKey key;
        QImage image;
    };
    mutable QHash<QDate, Cell> m_cells;
    // The month whose cells m_cells holds (year * 12 + month - 1).
    mutable int m_cellsMonth = -1;
    mutable int m_cellsPainted = 0;
};
