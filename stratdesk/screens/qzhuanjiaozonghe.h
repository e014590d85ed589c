// The page 波段综合: the turning-point composite list of up to 250 buy dates, the day-by-day
// history of one buy date, the picks of each of the six models, and below the tabs the
// cumulative-gain chart of the chosen buy date. The models and the threads exist from the
// constructor on; the chart and the tabs are built a part a step (build_step()), by the window
// when it is idle or all at the page's first show, and fills that came before run then.
#pragma once
#include "records/zonghe_xiaolv.h"
#include "zonghe_chart_data.h"

#include <QModelIndex>
#include <QWidget>

namespace QtCharts {
class QChart;
class QChartView;
class QLineSeries;
}  // namespace QtCharts

class QPushButton;
class ListRows;
class ListTableModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QZongHeXiaoLv_GeGu;
class ShapedTextDelegate;
class ZongHeXiaoLvThread;
class ZongHeXiaoLvThread_HIS;

class QZhuanJiaoZongHe : public QWidget {
    Q_OBJECT
public:
    explicit QZhuanJiaoZongHe(QWidget *parent = nullptr);
    ~QZhuanJiaoZongHe() override;

    // Opens the history of a buy date (its text) on tab 1.
    void showHistory(const QString &code);
    // Builds the next part of the page; false when all are built.
    bool build_step();
    void build();
    bool built() const { return m_nBuilt >= 2 + ZONGHE_MODELS; }

    // Redraws the chart of the page's buy date from the cache.
    void updateChart();

    int m_nKey = 0;  // the buy date whose history the page shows
    QPushButton *m_pShowHide = nullptr;
    QtCharts::QLineSeries *m_pSeries[ZONGHE_MODELS] = {};
    QtCharts::QChart *m_pChart = nullptr;
    QtCharts::QChartView *m_pChartView = nullptr;
    QTableView *m_pTodayView = nullptr;
    QTableView *m_pHisView = nullptr;
    ListTableModel *m_pTodayModel = nullptr;
    ListTableModel *m_pHisModel = nullptr;
    QZongHeXiaoLv_GeGu *m_pGeGu[ZONGHE_MODELS] = {};
    QTabWidget *m_pTabWidget = nullptr;
    ZongHeXiaoLvThread *m_pThread = nullptr;
    ZongHeXiaoLvThread_HIS *m_pThreadHis = nullptr;

public slots:
    void OnClickedShowHide();
    void onUpdateView();
    void onUpdateView_HIS();
    void onClicked(const QModelIndex &index);
    void RowDoubleClicked(const QModelIndex &index);
    void tabcurrentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initChart();
    void initTodayTab();
    void initHisTab();
    void fillTodayTable(QTableView *view, ListTableModel *model);
    void fillHisTable(QTableView *view, ListTableModel *model);
    void setKey(int key);
    ShapedTextDelegate *cellDelegate();
    void fitAxisLabels();

    ShapedTextDelegate *m_pDelegate = nullptr;
    int m_nBuilt = 0;              // build steps done
    bool m_bTodayWaits = false;    // a today fill came before the tables were built
    bool m_bHistoryWaits = false;  // a history fill did
    ZongheAxes m_axes = zonghe_initial_axes();  // the axes of the chart's current lines
};

// The 20 headers of the today and history tables.
QStringList zonghe_table_headers();
// Adds one row of those tables: buy date, per model its count and gain, the date, the index
// gains (gains rounded to two decimals).
void zonghe_add_row(ListRows &rows, int buyDate, const int32_t *counts, const ZONGHE_XIAOLV_HIS_DAY &day);
// Background of a cell by flag and text (nothing on the page calls it).
void set_zonghe_cell_color(QStandardItemModel *model, int flag, int row, int column, const QString &text);
