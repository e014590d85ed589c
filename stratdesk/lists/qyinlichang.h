// The "空间关口" page: the space gates of the whole market from the shared list
// yinlichang_today.dat, each gate coloured by where the close lies between it and its
// neighbour. No thread: the container rebuilds the table when the tab is shown.
#pragma once
#include "list_page.h"

#include <QColor>

class QStandardItemModel;

class Qyinlichang : public ListPage {
    Q_OBJECT
public:
    explicit Qyinlichang(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

protected:
    bool copyTodayTable(void *dst) const override;
    void buildWidgets() override;
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &, const char *, int) override {}
};

// Gate a against its one neighbour b: red when a > value >= b, green when b >= value > a, else
// transparent (also when an operand is not a number).
QColor yinlichang_color(float value, float a, float b);
// Gate a against both neighbours: b first, then c.
QColor yinlichang_color_2(float value, float a, float b, float c);
void set_color_yinlichang(QStandardItemModel *model, int row, int column, float value, float a, float b);
void set_color_yinlichang_2(QStandardItemModel *model, int row, int column, float value, float a, float b, float c);
