// The "均值" page: moving-average rates of the whole market and one security's history.
#pragma once
#include "list_page.h"

#include <QColor>

class QStandardItemModel;

class QJunZhi : public ListPage {
    Q_OBJECT
public:
    explicit QJunZhi(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

protected:
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
};

// Background of a rate cell from the rate as shown: red from 9, yellow from 5, green to -9,
// cyan to -5, else transparent.
QColor junzhi_color(float rate);
// The same rule on an existing item of a standard model (for pages that show rates there).
void set_color_junzhi(QStandardItemModel *model, float value, int row, int column);
