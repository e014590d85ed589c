// The "波段窗口" page: the Gann-square levels of the whole market and one security's history.
#pragma once
#include "list_page.h"

#include <QColor>

class QJiangEnZhengFang : public ListPage {
    Q_OBJECT
public:
    explicit QJiangEnZhengFang(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

protected:
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
};

// Background of the pho1 cell from the raw pho1 and step: red at exactly 360, magenta when
// pho1 + step reaches 359, else yellow.
QColor jiangenzhengfang_pho1_color(float pho1, int32_t step);
