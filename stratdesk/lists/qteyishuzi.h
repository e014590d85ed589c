// The special-numbers page: today's limit prices and top and bottom marks of the whole market,
// and one security's history, with marked tops green and marked bottoms red. The rows keep the
// order of the list; nothing sorts them. Nothing in the program creates this page.
#pragma once
#include "list_page.h"

#include <QColor>

class QTeYiShuZi : public ListPage {
    Q_OBJECT
public:
    explicit QTeYiShuZi(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

protected:
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
};
