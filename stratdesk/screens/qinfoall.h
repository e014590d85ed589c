// The page 综合结构: a find box for a 6-digit code and one table that shows that security across
// seven indicator families, refreshed by the page's infoallThread; a double click on a block
// opens the family's own page at the security's history.
#pragma once
#include <QByteArray>
#include <QModelIndex>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class infoallThread;

class Qinfoall : public QWidget {
    Q_OBJECT
public:
    explicit Qinfoall(QWidget *parent = nullptr);
    ~Qinfoall() override;

    int m_nTabIndex = 0;
    QTabWidget *m_pTabWidget = nullptr;
    // The second list tab and the stock-history model: no builder creates them (null).
    QTableView *m_pTableView_2 = nullptr;
    QStandardItemModel *m_pModel_2 = nullptr;
    QStandardItemModel *m_pModelHis = nullptr;
    QLineEdit *m_pLineEdit_2 = nullptr;
    QLineEdit *m_pLineEdit = nullptr;
    QPushButton *m_pFindButton = nullptr;
    QTableView *m_pTableView = nullptr;
    QStandardItemModel *m_pModel = nullptr;
    infoallThread *m_pThread = nullptr;

public slots:
    void onUpdateView();
    void OnClickedFindSid();
    void RowDoubleClicked(const QModelIndex &index);
    void OnClickedFindSid_2();
    void RowDoubleClicked_2(const QModelIndex &index);
    void tabcurrentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initTab();
    void setupTable(QTableView *view, QStandardItemModel *model);
    void initTableHead(QTableView *view, QStandardItemModel *model);
    void fillTable(QTableView *view, QStandardItemModel *model);

    QByteArray m_shownValues;  // the record, code and name the value rows were written from
};
