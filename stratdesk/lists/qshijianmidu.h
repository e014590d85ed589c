// The "时间阻力" page: the time densities, high and low levels and price of the whole market and
// one security's history. Levels and price are rounded at a scale the row's price picks.
#pragma once
#include "list_page.h"

class QShiJianMiDu : public ListPage {
    Q_OBJECT
public:
    explicit QShiJianMiDu(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

protected:
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
};

// Decimals of the price-scaled cells of a row: 0 above a price of 1000, 1 above 100, else 2.
int shijianmidu_decimals(float price);
