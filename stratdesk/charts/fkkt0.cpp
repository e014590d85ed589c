/*
 * Paints the KKT0 curve of one trading day on a fixed scale from 0 to 4. Every paint reloads the
 * minutes and recalculates the curve in readData(), and the draw functions then work from
 * barCount, kkt0 and maxValue as it left them, so none of them may run before it. Each draw
 * function opens its own painter on the widget, which is why they run strictly one after another.
 */
#include "fkkt0.h"

#include "chart_draw.h"

#include <QPainter>

fkkt0::fkkt0(QWidget *parent) : AutoGrid(parent)
{
    // A picture that fails to load stays null; drawKkt0() tests for that and leaves out the marks.
    upImage.load(QStringLiteral(":/view/qrc/111.png"));
    downImage.load(QStringLiteral(":/view/qrc/222.png"));
    setRightReserve(0);
    setMinRowSpacing(15.0);
    setBottomMargin(15);
    setTopMargin(15);
}

void fkkt0::readData()
{
    win.series.loadFenShi(win.code);
    minutesPerDay = 240;
    win.beginIndex = 0;
    maxValue = 4.0;
    // Limits the drawing loops, which index kkt0 and the bars by minute, to the minutes loaded and
    // to KKT0_MINUTES at most.
    barCount = std::min<int>(int(win.series.bars.size()), KKT0_MINUTES);
    calcKkt0();
}

void fkkt0::calcKkt0() { calc_kkt0(win.series.bars, kkt0); }

void fkkt0::paintEvent(QPaintEvent *event)
{
    AutoGrid::paintEvent(event);
    readData();
    fill_pane(this, true);
    {
        // The block ends this painter before drawTitle() opens the next: a widget can have only
        // one active painter at a time.
        QPainter painter(this);
        QPen pen;
        pen.setColor(QColor(176, 0, 0));
        painter.setPen(pen);
        painter.drawLine(0, widgetHeight - bottomMargin, widgetWidth, widgetHeight - bottomMargin);
    }
    drawTitle();
    drawRightBorder();
    drawHGrid();
    drawValueAxis();
    drawKkt0();
    drawTimeAxis();
}

void fkkt0::drawTitle()
{
    QPainter painter(this);
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(leftMargin + 4, textHeight - 3, QStringLiteral("KKT0"));
}

void fkkt0::drawValueAxis()
{
    QPainter painter(this);
    painter.setPen(Qt::red);
    const int half = (textHeight - 4) / 2;
    // Labels run upwards from 0.0 in steps of maxValue / hGridCount. With 8 rows, i = 3 gives 1.5;
    // the top value 4.0 gets no label.
    for (int i = 0; i < hGridCount; ++i) {
        const int y = px(widgetHeight - bottomMargin - rowSpacing * i);
        draw_scale_label(painter, widgetWidth - rightMargin, y, half, labelWidth - 2,
                         QString::asprintf("%.1f", maxValue / hGridCount * i) + QStringLiteral("   "));
    }
}

void fkkt0::drawKkt0()
{
    const double w = minuteWidth();
    columnWidth = float(w);
    QPainter painter(this);
    struct Level {
        double value;
        QColor colour;
        Qt::PenStyle style;
        int width;
        int dx;
    };
    const Level levels[5] = {{3.83, QColor(255, 117, 255), Qt::SolidLine, 1, 0},
                             {3.61, QColor(255, 136, 0), Qt::SolidLine, 1, 0},
                             {0.4, QColor(255, 255, 0), Qt::SolidLine, 1, 0},
                             {0.18, QColor(147, 219, 112), Qt::SolidLine, 1, 0},
                             {1.58, QColor(147, 219, 112), Qt::DotLine, 2, 1}};
    for (const Level &l : levels) {
        painter.setPen(QPen(l.colour, l.width, l.style));
        painter.drawLine(QLineF(leftMargin + l.dx, Y(l.value), leftMargin + gridWidth, Y(l.value)));
    }

    painter.setPen(QPen(QColor(168, 168, 168), 1));
    // Starts with the segment from minute 1 to minute 2, so the value of minute 0 is not drawn.
    for (int i = 2; i < barCount; ++i)
        painter.drawLine(QLineF(X(i - 1), Y(kkt0[i - 1]), X(i), Y(kkt0[i])));

    // Marks the minutes where the curve leaves a level behind. The earlier value may lie on the
    // level, the later one must be beyond it: for 0.18 upwards, 0.15 to 0.20 counts and 0.15 to
    // 0.18 does not, but a following 0.19 does.
    auto marks = [&](double level, bool up) {
        const QImage &image = up ? upImage : downImage;
        int i = 1;
        while (i < barCount) {
            const bool crossed = up ? (kkt0[i - 1] <= level && level < kkt0[i])
                                    : (kkt0[i - 1] >= level && level > kkt0[i]);
            if (crossed) {
                if (!image.isNull())
                    painter.drawImage(px(leftMargin + (i - win.beginIndex) * w - 8), px(Y(level) - (up ? 6 : 8)), image);
                // Thins out the marks of one level: after a mark at minute 30 the next minute
                // tested is 51. Levels are walked separately, so a jump from 0.1 to 0.5 is marked
                // at both 0.18 and 0.4.
                i += 21;
            } else {
                ++i;
            }
        }
    };
    marks(0.18, true);
    marks(0.4, true);
    marks(3.83, false);
    marks(3.61, false);

    // Leaves 30% of each minute as a gap. A minute 5 px wide gives a 3.5 px box drawn as an
    // outline; one of 4 px gives 2.8 px, below the limit of 3, and becomes a single vertical line.
    columnWidth = float(w - 0.3 * w);
    const double b = columnWidth;
    for (int i = 2; i < barCount; ++i) {
        // Each box spans the previous value to this one: green for a fall, red for a rise or no
        // change.
        painter.setPen(QPen(kkt0[i] < kkt0[i - 1] ? QColor(0, 255, 0) : QColor(Qt::red), 1));
        const double y0 = Y(kkt0[i - 1]), y1 = Y(kkt0[i]);
        if (b >= 3) {
            const double x0 = X(i), x1 = X(i) + b;
            painter.drawLine(QLineF(x0, y0, x1, y0));
            painter.drawLine(QLineF(x0, y0, x0, y1));
            painter.drawLine(QLineF(x1, y0, x1, y1));
            painter.drawLine(QLineF(x0, y1, x1, y1));
        } else {
            const int x = px(X(i) + b / 2);
            painter.drawLine(x, px(y0), x, px(y1));
        }
    }
}

void fkkt0::drawTimeAxis()
{
    QPainter painter(this);
    painter.setPen(QColor(176, 0, 0));
    const int top = widgetHeight - textHeight + 1;
    auto text = [&](int x, const char *label) {
        painter.drawText(QRect(x, top, labelWidth, textHeight), 0, QString::fromLatin1(label));
    };
    // The 240 trading minutes are spread evenly and the midday break takes no width, so each
    // quarter is an hour and 14:00 stands at three quarters. The last label is moved 30 px left of
    // the grid's end to keep it in view.
    text(leftMargin, "09:30");
    text(px(leftMargin + gridWidth * 0.25 - 10), "10:30");
    text(px(leftMargin + gridWidth * 0.5 - 10), "11:30");
    text(px(leftMargin + gridWidth * 0.75 - 10), "14:00");
    text(px(leftMargin + gridWidth - 30), "15:00");
}

void fkkt0::drawVolumeMALine(int period)
{
    // Picks the average by member pointer: 5 and 10 have a field, any other period leaves the line
    // empty.
    double KLINE_DATA::*field = period == 5 ? &KLINE_DATA::volMa1 : period == 10 ? &KLINE_DATA::volMa2 : nullptr;
    QPolygon line;
    const double w = minuteWidth();
    const double s = gridHeight / maxValue;
    if (field) {
        for (int i = win.beginIndex; i < barCount; ++i) {
            const double v = win.series.bars[i].*field;
            // Minutes with an average of 0 add no point, so the line runs straight from the point
            // before them to the one after.
            if (v != 0)
                line << QPoint(px(columnWidth / 2 + leftMargin + (i - win.beginIndex) * w),
                               px(widgetHeight - (v / volumeDivisor) * s - bottomMargin));
        }
    }
    QPainter painter(this);
    painter.setPen(period == 5 ? QColor(Qt::white) : QColor(Qt::yellow));
    painter.drawPolyline(line);
}
