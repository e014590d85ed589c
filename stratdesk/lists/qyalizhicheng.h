// The "压力支撑" page: the latest price, two support and two pressure levels of the whole
// market from the shared list yalizhicheng.dat; a level is red when the price is above it and
// green when below. No thread: the container rebuilds the table when the tab is shown.
#pragma once
#include "list_page.h"

#include <QColor>

class QStandardItemModel;

class Qyalizhicheng : public ListPage {
    Q_OBJECT
public:
    explicit Qyalizhicheng(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

protected:
    bool copyTodayTable(void *dst) const override;
    void buildWidgets() override;
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &, const char *, int) override {}
};

// Red when value > level, green when level > value, else (equal, or not a number) transparent.
QColor yalizhicheng_color(float value, float level);
void set_color_yalizhicheng(QStandardItemModel *model, int row, int column, float value, float level);
