// The stock pool "分形股池": codes the user keeps, each with its name from the security list.
// The last row is always the empty entry row the user types a new code into. The list lives in
// the model while the program runs and in the table fenxing_guchi between runs.
#pragma once
#include <QItemDelegate>
#include <QObject>
#include <QStringList>

class QAction;
class QDockWidget;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// A column that never opens an editor.
class ReadOnlyDelegate : public QItemDelegate {
public:
    using QItemDelegate::QItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

class StockPoolDock : public QObject {
    Q_OBJECT
public:
    // Builds the view and its model into the dock; the context actions become children of window.
    StockPoolDock(QDockWidget *dock, QWidget *window);
    ~StockPoolDock() override;

    // Appends the stored codes from row 0 on. The result of the select.
    int load();
    // Replaces the stored pool with the model's rows (the entry row included) in one
    // transaction: 0 saved; -1 the database is not open; -2 a statement failed and the stored
    // pool was kept; -3 the commit failed.
    int save_stock_pool();
    void ensure_pool_entry_row();
    // Code texts of column 0, in row order.
    QStringList codes() const;

    QTableView *view() const { return m_pView; }
    QStandardItemModel *model() const { return m_pModel; }
    QAction *delete_action() const { return m_pActDelete; }
    QAction *delete_all_action() const { return m_pActDeleteAll; }

    // Name of a 6-digit code in the mapped security list; empty when unknown or not mapped.
    static QString name_of_code(const QString &code);

signals:
    // A row's name was double-clicked: show the code on the chart page.
    void codeChosen(const QString &code);

public slots:
    void slotOnTableItemChanged(QStandardItem *item);
    void fenxingguchi_DoubleClicked(const QModelIndex &index);
    void delete_one_sid();
    void delete_all_sid();

private:
    QTableView *m_pView = nullptr;
    QStandardItemModel *m_pModel = nullptr;
    ReadOnlyDelegate *m_pDelegate = nullptr;
    QAction *m_pActDelete = nullptr;
    QAction *m_pActDeleteAll = nullptr;
};
