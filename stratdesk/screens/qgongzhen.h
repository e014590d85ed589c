// The resonance page "共振": the whole list in the upper grid, the flagged securities in the
// lower one, refreshed by QGongZhenThread while the view is on screen. A sort the user picks by
// clicking a header survives every refresh.
#pragma once
#include "polled_page.h"
#include "records/gongzhen.h"

#include <memory>
#include <vector>

class ListTableModel;
class ShapedTextDelegate;

class QGongZhen : public PolledPage {
    Q_OBJECT
public:
    explicit QGongZhen(QWidget *parent = nullptr);

    QTableView *m_pViewFlagged = nullptr;
    ListTableModel *m_pModel = nullptr;
    ListTableModel *m_pModelFlagged = nullptr;
    ShapedTextDelegate *m_pDelegate = nullptr;

    // Fills a grid from a copy of the list (nothing without a connection).
    void fillTable(QTableView *view, ListTableModel *model);
    void fillTableFlagged(QTableView *view, ListTableModel *model);

public slots:
    void onUpdateView() override;

private:
    void initTab() override;
    void setupTable(QTableView *view, ListTableModel *model);
    void fill(QTableView *view, ListTableModel *model, bool flaggedOnly);
    // Hands the rows of records (indexes into list) to a grid, sorted by the column its header
    // shows; a row's cells are made when the grid first shows it.
    void setSortedRows(QTableView *view, ListTableModel *model, std::shared_ptr<const std::vector<GONGZHEN_DATA>> list,
                       std::vector<int> &&records);
};
