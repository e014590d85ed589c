// The AK pick list page "AK": a fixed grid of 34 rows (AK1 .. AK34), each with five picked
// securities (code and name) and the row's date, refreshed by QAkThread while the view is on
// screen. The grid never sorts and never adds or removes rows.
#pragma once
#include "polled_page.h"
#include "records/ak.h"

#include <functional>

class QStandardItemModel;

// Writes columns 1 .. 11 of the 34 rows from the rows of the list; name gives a security's
// name by its code text (8-character key).
void fill_ak_rows(QStandardItemModel *model, const AK_DATA *rows, const std::function<QString(const QString &)> &name);

class QAk : public PolledPage {
    Q_OBJECT
public:
    explicit QAk(QWidget *parent = nullptr);

    QStandardItemModel *m_pModel = nullptr;

    // Fills the grid from a copy of the list (nothing without a connection).
    void fillTable(QStandardItemModel *model);

public slots:
    void onUpdateView() override;

private:
    void initTab() override;
    void setupTable(QTableView *view, QStandardItemModel *model);
};
