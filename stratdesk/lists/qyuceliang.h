// The predicted-volume page ("未来量" and "个股历史"). No container places it; it polls the view
// id of "量高能区". Volume cells show the volume in units of 10 000 on a background from the
// group's state or, without one, from the group's reference; the list is always ordered by the
// state of group 1, highest first.
#pragma once
#include "list_page.h"

#include <QColor>
#include <QModelIndex>

class QStandardItemModel;

class Qyuceliang : public ListPage {
    Q_OBJECT
public:
    explicit Qyuceliang(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

public slots:
    void showOperationDetails(const QModelIndex &current, const QModelIndex &previous);

protected:
    void buildWidgets() override;
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
};

// Background of a volume cell: white for state 2, dark grey for -2, yellow for 1, violet for
// -1; otherwise red when the reference is above the value, else green.
QColor yuceliang_color(int32_t state, float reference, float value);
void set_color_yuceliang(QStandardItemModel *model, int row, int column, int32_t state, float reference,
                         float value);
// A volume in units of 10 000, truncated toward zero (NaN and out-of-range values clamped).
int yuceliang_volume(float value);
