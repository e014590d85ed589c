// The "量高能区" page: the volume energy zones of the whole market and one security's history.
// Count cells show a signed count code's count on red (rising) or green (falling), and nothing
// on white for no value; they sort by the count, so " " sorts as 0.
#pragma once
#include "list_page.h"

#include <QColor>
#include <QModelIndex>

class QStandardItemModel;

class Qyuceliangchuanyuenway : public ListPage {
    Q_OBJECT
public:
    explicit Qyuceliangchuanyuenway(QWidget *parent = nullptr);

    static const ListPageSpec &listSpec();

public slots:
    void showOperationDetails(const QModelIndex &current, const QModelIndex &previous);

protected:
    void buildWidgets() override;
    void todayRow(ListRows &rows, const char *record) override;
    void historyRow(ListRows &rows, const char *blob, int day) override;
    QByteArray recordCode(const char *record) const override;
    QByteArray blobCode(const char *blob) const override;
};

// One count cell of a count code: v > 0 shows v - 1 on red, v < 0 shows v + 1 on green, 0 shows
// " " on white (sorting as 0).
struct CountCell {
    int count;
    QString shown;  // null: the count itself
    QColor color;
};
CountCell count_cell(int32_t code);
void set_count(ListRows &rows, int column, int32_t code);
// The same cell on a standard model, as other pages draw count cells.
void set_count_yuceliangchuanyuenway(QStandardItemModel *model, int value, int row, int column);

// The code of a numeric market key as text ("10000001"); empty below 1.
QByteArray numeric_code_text(int32_t code);
