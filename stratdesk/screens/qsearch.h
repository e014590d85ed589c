// The automatic-search page "自动搜索": one tab per screening list, a code search on the first
// tab and the turning-point filter on "转角涨幅". Its searchThread serves the list of the
// current tab; each refresh rebuilds the tables of that tab. The big-order tab is built but
// not on the tab bar (nothing fills its list). The models and the thread exist from the
// constructor on; the tabs are built in two steps (build_step()), by the window when it is idle
// or all at the page's first show, and a fill that came before runs then.
#pragma once
#include "zhuanjiao_filter.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>
#include <cstdint>

class ListTableModel;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class ShapedTextDelegate;
class searchThread;

class QSearch : public QWidget {
    Q_OBJECT
public:
    explicit QSearch(QWidget *parent = nullptr);
    ~QSearch() override;

    // The tables, in the order the tabs are built; the six turning-point tables in their order
    // ("当日在转角附近", "二天后是转角", "一天后是转角", "当天是转角", "前第一天是转角",
    // "前第二天是转角").
    enum Table { T_JUNZHIFANHONG, T_DADAN, T_ZHUANXIANGJIAO, T_FANHONGLIANG, T_ZHUANJIAO, T_GONGHAO = T_ZHUANJIAO + 6, T_COUNT };

    QString m_strFindSid;
    float m_fThreshold1 = 10.0f;  // on the 10-day gain
    float m_fThreshold2 = 2.0f;   // on today's gain
    QTableView *m_pView[T_COUNT] = {};
    ListTableModel *m_pModel[T_COUNT] = {};
    QLineEdit *m_pSidEdit = nullptr;
    QPushButton *m_pFindButton = nullptr;
    QLineEdit *m_pThreshold1Edit = nullptr;
    QLineEdit *m_pThreshold2Edit = nullptr;
    QPushButton *m_pRefreshButton = nullptr;
    int32_t m_nCompare1 = ZJ_AT_MOST;
    int32_t m_nCompare2 = ZJ_AT_LEAST;
    QComboBox *m_pCompare1 = nullptr;
    QComboBox *m_pCompare2 = nullptr;
    QTabWidget *m_pTabWidget = nullptr;
    searchThread *m_pThread = nullptr;
    ShapedTextDelegate *m_pDelegate = nullptr;

    // Builds the next part of the tabs; false when all are built.
    bool build_step();
    void build();
    bool built() const { return m_nBuilt >= 2; }

    // The filter settings in effect.
    ZhuanjiaoFilter zhuanjiaoFilter() const;

public slots:
    void onUpdateView();
    void onUpdateView_HIS();
    void OnClickedFindSid();
    void OnClickedUpdatePage5();
    void RowDoubleClicked_list1(const QModelIndex &) {}
    void RowDoubleClicked_list2(const QModelIndex &) {}
    void RowDoubleClicked_list3(const QModelIndex &) {}
    void RowDoubleClicked_list4(const QModelIndex &) {}
    void RowDoubleClicked_list51(const QModelIndex &) {}
    void RowDoubleClicked_list52(const QModelIndex &) {}
    void RowDoubleClicked_list53(const QModelIndex &) {}
    void RowDoubleClicked_list54(const QModelIndex &) {}
    void RowDoubleClicked_list55(const QModelIndex &) {}
    void RowDoubleClicked_list56(const QModelIndex &) {}
    void RowDoubleClicked_list6(const QModelIndex &) {}
    void tabcurrentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createListTab(int table, bool withSearch);
    void buildZhuanjiaoTab(QWidget *page);
    void connectTable(int table);
    // A table built in its tab page (moving a built table restyles and measures it again).
    void newTable(int table, QWidget *page);
    // Sizes the columns of a table once from one row of texts.
    void sizeColumns(int table, const QStringList &sizingRow);
    // Rebuilds the table of a list from a copy of it (nothing without a connection).
    void fillList(int32_t selector);
    void fillZhuanjiao();

    int m_nBuilt = 0;            // build steps done
    QWidget *m_pZhuanjiaoPage = nullptr;
    bool m_bFillWaits = false;   // a fill came before the tables were built
};
