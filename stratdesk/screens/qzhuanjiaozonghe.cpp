/*
 * Presents gains by buy date in a table of current records, a history table, one tab per model and
 * a line chart. Two threads announce new data through signals, and the update slots then copy that
 * data and rebuild the tables and the chart. Clicking a row of the current table sets the key and
 * wakes the history thread, whose signal refreshes the history, the model tabs and the chart. The
 * widgets are built in steps after the constructor, so a signal that comes too early sets a flag
 * and its fill runs after the last step.
 */
#include "qzhuanjiaozonghe.h"

#include "cached_chart_view.h"
#include "filled_grid_table_view.h"
#include "list_column_fit.h"
#include "list_family.h"
#include "list_table_model.h"
#include "qzonghexiaolv_gegu.h"
#include "shaped_text_delegate.h"
#include "tab_host.h"
#include "table_cells.h"
#include "zonghe_chart_data.h"
#include "zonghe_xiaolv_family.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <utility>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cstring>
#include <memory>

using namespace QtCharts;

namespace {

// The record is zeroed before the lookup, so whatever the lookup does not write reads as 0.
// fillHisTable depends on this, taking a key below 1 as no data.
std::unique_ptr<ZONGHE_XIAOLV_HIS_DATA> lookup_blob(int key)
{
    auto blob = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(blob.get(), 0, sizeof *blob);
    lookup_zonghe_xiaolv_his(key, blob.get());
    return blob;
}


}  // namespace

// The order here must match the column numbers in zonghe_add_row: the buy date, a pair of columns
// per model, the day's date, then one column per index.
QStringList zonghe_table_headers()
{
    QStringList h{QStringLiteral("买入日期")};
    for (int m = 0; m < ZONGHE_MODELS; ++m)
        h << zonghe_model_name(m) << QStringLiteral("总涨幅");
    h << QStringLiteral("日期");
    for (int i = 0; i < ZONGHE_INDEXES; ++i)
        h << zonghe_index_name(i);
    return h;
}

void zonghe_add_row(ListRows &rows, int buyDate, const int32_t *counts, const ZONGHE_XIAOLV_HIS_DAY &day)
{
    rows.addRow();
    rows.setInt(0, buyDate);
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        // Model m fills columns 1 + 2m and 2 + 2m, so model 2 has its count in column 5 and its
        // gain in column 6.
        rows.setInt(1 + 2 * m, counts[m]);
        rows.setFloat(2 + 2 * m, round_cell(day.modelGain[m], 2));
    }
    // Column 13 is the first one after six model pairs (1 + 2 * 6). A different number of models
    // would move this column and the index columns from 14 on.
    rows.setInt(13, day.date);
    for (int i = 0; i < ZONGHE_INDEXES; ++i)
        rows.setFloat(14 + i, round_cell(day.indexGain[i], 2));
}

// The same flag can mean different colours depending on the text. Flag 1 is red beside "35" but
// yellow beside "0"; flags 2 and -2 colour only a "0", and flag -1 colours only other texts.
// Remaining combinations get the transparent colour, which also replaces a colour set earlier.
void set_zonghe_cell_color(QStandardItemModel *model, int flag, int row, int column, const QString &text)
{
    QColor c = cell_transparent();
    if (text != QLatin1String("0")) {
        if (flag == 1)
            c = QColor(255, 0, 0);
        else if (flag == -1)
            c = QColor(0, 255, 0);
    } else if (flag == 2) {
        c = QColor(255, 0, 0);
    } else if (flag == 1) {
        c = QColor(255, 255, 0);
    } else if (flag == -2) {
        c = QColor(0, 255, 0);
    }
    set_cell_background(model, row, column, c);
}

// The signals are connected before the threads start, so the first update is not missed. It may
// arrive before the tabs are built, which the update slots allow for.
QZhuanJiaoZongHe::QZhuanJiaoZongHe(QWidget *parent) : QWidget(parent)
{
    m_pTodayModel = new ListTableModel(zonghe_table_headers(), this);
    m_pHisModel = new ListTableModel(zonghe_table_headers(), this);

    m_pThread = new ZongHeXiaoLvThread(this);
    connect(m_pThread, &ZongHeXiaoLvThread::updateView, this, &QZhuanJiaoZongHe::onUpdateView);
    m_pThreadHis = new ZongHeXiaoLvThread_HIS(this);
    connect(m_pThreadHis, &ZongHeXiaoLvThread_HIS::updateView_HIS, this, &QZhuanJiaoZongHe::onUpdateView_HIS);
    m_pThread->start(QThread::InheritPriority);
    m_pThreadHis->start(QThread::InheritPriority);
}

QZhuanJiaoZongHe::~QZhuanJiaoZongHe()
{
    // Both threads are told to stop before either is joined, so they wind down at the same time
    // instead of one after the other.
    m_pThread->stop();
    m_pThreadHis->stop();
    m_pThread->join();
    m_pThreadHis->join();
    for (QZongHeXiaoLv_GeGu *&t : m_pGeGu) {
        // Deleting a child widget takes it out of its parent, so the base destructor does not
        // delete it a second time.
        delete t;
        t = nullptr;
    }
}

// Does one step per call and returns true if it built something, so a caller can spread the work
// out or loop until false as build() does.
bool QZhuanJiaoZongHe::build_step()
{
    // The chart, then the tabs with the layout, then one model's tab a step.
    const int step = m_nBuilt;
    if (step == 0) {
        initChart();
    } else if (step == 1) {
        // Every part is built in its place: a built table moved to another parent is restyled and
        // measured again.
        m_pTabWidget = new QTabWidget(this);
        initTodayTab();
        initHisTab();

        m_pShowHide = new QPushButton(QStringLiteral("显示/隐藏"), this);
        connect(m_pShowHide, &QPushButton::clicked, this, &QZhuanJiaoZongHe::OnClickedShowHide);

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_pTabWidget);
        layout->addWidget(m_pShowHide);
        layout->addWidget(m_pChartView);
        layout->setContentsMargins(0, 2, 0, 0);

        connect(m_pTodayView, &QTableView::clicked, this, &QZhuanJiaoZongHe::onClicked);
        connect(m_pTodayView, &QTableView::doubleClicked, this, &QZhuanJiaoZongHe::RowDoubleClicked);
        // Connected after the first two tabs are added, because adding the first tab changes the
        // current index and would otherwise call tabcurrentChanged during the build.
        connect(m_pTabWidget, &QTabWidget::currentChanged, this, &QZhuanJiaoZongHe::tabcurrentChanged);
    } else if (step < 2 + ZONGHE_MODELS) {
        // Model m is built in step 2 + m and also lands at tab index 2 + m, behind the current
        // table (0) and the history (1).
        const int m = step - 2;
        m_pGeGu[m] = new QZongHeXiaoLv_GeGu(tab_page_host(m_pTabWidget), cellDelegate());
        m_pTabWidget->addTab(m_pGeGu[m], zonghe_model_name(m));
    } else {
        return false;
    }
    ++m_nBuilt;
    // Styled now, as the window's first show styled it before; shown with a page on screen.
    finish_late_widgets(this, {m_pTabWidget, m_pShowHide, m_pChartView});
    // The flags are cleared before their fills run. The history fill comes back to build() through
    // updateChart, where no step is left to do.
    if (built()) {
        if (m_bTodayWaits) {
            m_bTodayWaits = false;
            fillTodayTable(m_pTodayView, m_pTodayModel);
        }
        if (m_bHistoryWaits) {
            m_bHistoryWaits = false;
            onUpdateView_HIS();
        }
    }
    return true;
}

void QZhuanJiaoZongHe::build()
{
    while (build_step()) {
    }
}

// Building before the base handler means the page is complete when first shown. On later shows
// build_step() returns false at once.
void QZhuanJiaoZongHe::showEvent(QShowEvent *event)
{
    build();
    QWidget::showEvent(event);
}

void QZhuanJiaoZongHe::initChart()
{
    m_pChart = new QChart;
    m_pChartView = new CachedChartView(m_pChart);
    m_pChartView->setRenderHint(QPainter::Antialiasing);
    m_pChartView->setContentsMargins(0, 0, 0, 0);
    auto *axisX = new QValueAxis;
    auto *axisY = new QValueAxis;
    const ZongheAxes a = zonghe_initial_axes();
    axisX->setRange(a.xMin, a.xMax);
    axisX->setLabelFormat(QStringLiteral("%u"));
    axisY->setRange(a.yMin, a.yMax);
    m_pChart->addAxis(axisX, Qt::AlignBottom);
    m_pChart->addAxis(axisY, Qt::AlignLeft);
    // A series has to be in the chart before an axis can be attached to it, and the axes were
    // added above for the same reason.
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        m_pSeries[m] = new QLineSeries;
        m_pChart->addSeries(m_pSeries[m]);
        m_pSeries[m]->attachAxis(axisX);
        m_pSeries[m]->attachAxis(axisY);
        m_pSeries[m]->setName(zonghe_model_name(m));
    }
    // The default theme has five line colours, so the sixth line would look like the first.
    const QColor spare[] = {QColor(64, 64, 64), QColor(0, 128, 128), QColor(200, 0, 160)};
    int used = 0;
    for (int m = 1; m < ZONGHE_MODELS; ++m) {
        for (int k = 0; k < m; ++k) {
            if (m_pSeries[m]->color() == m_pSeries[k]->color()) {
                m_pSeries[m]->setColor(spare[used++ % 3]);
                break;
            }
        }
    }
    m_pChartView->setMinimumHeight(200);
    // The labels that fit depend on the plot's size, which changes with the window and docks.
    connect(m_pChart, &QChart::plotAreaChanged, this, [this] { fitAxisLabels(); }, Qt::QueuedConnection);
}

// Created on first use and owned by the page, since a view does not take ownership of its item
// delegate.
ShapedTextDelegate *QZhuanJiaoZongHe::cellDelegate()
{
    // Each text laid out once: the tables are painted whole on every visit, the model tables of
    // a buy date with a few hundred picks. One delegate for all: they show the same kinds of text.
    if (!m_pDelegate)
        m_pDelegate = new ShapedTextDelegate(this);
    return m_pDelegate;
}

void QZhuanJiaoZongHe::initTodayTab()
{
    auto *tab = new QWidget(tab_page_host(m_pTabWidget));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pTodayView = new FilledGridTableView(tab);
    m_pTodayView->setModel(m_pTodayModel);
    m_pTodayView->setItemDelegate(cellDelegate());
    style_table_view(m_pTodayView);
    layout->addWidget(m_pTodayView);
    m_pTabWidget->addTab(tab, QStringLiteral("当天"));
}

// This must stay the second tab added: RowDoubleClicked and showHistory select it as index 1, and
// tabcurrentChanged takes index 0 for the current table.
void QZhuanJiaoZongHe::initHisTab()
{
    auto *tab = new QWidget(tab_page_host(m_pTabWidget));
    auto *layout = new QHBoxLayout(tab);
    layout->setContentsMargins(2, 0, 0, 0);
    m_pHisView = new FilledGridTableView(tab);
    m_pHisView->setModel(m_pHisModel);
    m_pHisView->setItemDelegate(cellDelegate());
    style_table_view(m_pHisView);
    layout->addWidget(m_pHisView);
    m_pTabWidget->addTab(tab, QStringLiteral("个股历史"));
}

// Sets the key for the chart and for the history thread together. It does not wake the thread;
// callers do that when they want the data loaded.
void QZhuanJiaoZongHe::setKey(int key)
{
    m_nKey = key;
    m_pThreadHis->setKey(key);
}

// Without a connection, or when the copy fails, the method returns before touching the model, so
// the rows already shown stay.
void QZhuanJiaoZongHe::fillTodayTable(QTableView *view, ListTableModel *model)
{
    const QTime t0 = QTime::currentTime();
    qDebug("start********%d:%d:%d", t0.hour(), t0.second(), t0.msec());
    if (!list_connection_open())
        return;
    ZONGHE_XIAOLV_DATA list[ZONGHE_TODAY_RECORDS];
    if (!copy_zonghe_xiaolv_today(list))
        return;
    ListRows rows(model->columnCount());
    // The first record with a buy date below 1 ends the list: dates 20240105, 20240104, 0 give two
    // rows, whatever follows.
    for (int r = 0; r < ZONGHE_TODAY_RECORDS && list[r].buyDate >= 1; ++r)
        zonghe_add_row(rows, list[r].buyDate, list[r].count, list[r].day);
    qDebug("n---");
    qDebug("n:%d", model->rowCount());
    model->setRows(std::move(rows));  // also drops the rows after the last one filled
    fit_list_columns_when_shown(view, model);
    const QTime t1 = QTime::currentTime();
    qDebug("end********%d:%d:%d", t1.hour(), t1.second(), t1.msec());
}

void QZhuanJiaoZongHe::fillHisTable(QTableView *view, ListTableModel *model)
{
    if (!list_connection_open())
        return;
    const auto blob = lookup_blob(m_pThreadHis->key());
    const int n = zonghe_day_count(*blob);
    ListRows rows(model->columnCount());
    if (n >= 1 && blob->key >= 1) {
        // The stored days are read backwards, so the last one comes out on top: with n = 3 the
        // rows are days[2], days[1], days[0]. When there are no days or no valid key, the empty
        // rows clear the table.
        for (int r = 0; r < n; ++r)
            zonghe_add_row(rows, blob->key, blob->geguCount, blob->days[n - 1 - r]);
    }
    model->setRows(std::move(rows));
    fit_list_columns_when_shown(view, model);
}

void QZhuanJiaoZongHe::onUpdateView()
{
    if (built())
        fillTodayTable(m_pTodayView, m_pTodayModel);
    else
        m_bTodayWaits = true;
    // With no key chosen yet, the buy date of the second record is taken, so a history loads
    // without a click. The list is zeroed first, so if that record is not filled the key stays 0
    // and the next update tries again.
    if (m_nKey == 0) {
        ZONGHE_XIAOLV_DATA list[ZONGHE_TODAY_RECORDS];
        std::memset(list, 0, sizeof list);
        copy_zonghe_xiaolv_today(list);
        setKey(list[1].buyDate);
        m_pHisModel->clearRows();
        m_pThreadHis->wake();
    }
    qDebug("QZhuanJiaoZongHe::onUpdateView()");
}

void QZhuanJiaoZongHe::onUpdateView_HIS()
{
    // Several updates before the build collapse into one fill, which looks the data up when it
    // runs and so shows what is current then.
    if (!built()) {
        m_bHistoryWaits = true;
        return;
    }
    fillHisTable(m_pHisView, m_pHisModel);
    // One record serves all model tabs, so they show the same state of the data.
    const auto blob = lookup_blob(m_pThreadHis->key());
    for (int m = 0; m < ZONGHE_MODELS; ++m)
        m_pGeGu[m]->fillFrom(*blob, m);
    updateChart();
    qDebug("QZhuanJiaoZongHe::onUpdateView_HIS()");
}

void QZhuanJiaoZongHe::updateChart()
{
    build();
    if (m_nKey == 0) {
        ZONGHE_XIAOLV_DATA list[ZONGHE_TODAY_RECORDS];
        std::memset(list, 0, sizeof list);
        copy_zonghe_xiaolv_today(list);
        m_nKey = list[0].buyDate;
    }
    const auto blob = lookup_blob(m_nKey);
    const ZongheChartData data = zonghe_chart_data(*blob);
    // Every change of an axis lays out every line again: the lines are emptied first and get
    // their points once the axes are set, so each is laid out once with its points.
    for (QLineSeries *series : m_pSeries)
        series->clear();
    // Kept in a member because fitAxisLabels also runs when only the plot's size has changed and
    // there is no new data.
    m_axes = data.axes;
    if (auto *x = qobject_cast<QValueAxis *>(m_pChart->axes(Qt::Horizontal).value(0)))
        x->setRange(data.axes.xMin, data.axes.xMax);
    if (auto *y = qobject_cast<QValueAxis *>(m_pChart->axes(Qt::Vertical).value(0)))
        y->setRange(data.axes.yMin, data.axes.yMax);
    fitAxisLabels();
    for (int m = 0; m < ZONGHE_MODELS; ++m)
        m_pSeries[m]->replace(data.series[m]);
    m_pChart->setTitle(QString::asprintf("%d 累积涨幅", m_nKey));
}

// Called after new axes are set and, through a queued connection, when the plot area changes.
// Queuing lets the chart finish its own layout before the ticks are altered.
void QZhuanJiaoZongHe::fitAxisLabels()
{
    // A tick per day gives up to 250 labels, and ten value labels need some height: where the
    // plot is too small for them (about 40 pixels a day label, 20 a value label), only every
    // step-th day is labelled and fewer values are. The lines themselves do not change.
    const QRectF plot = m_pChart->plotArea();
    if (auto *x = qobject_cast<QValueAxis *>(m_pChart->axes(Qt::Horizontal).value(0))) {
        x->setTickCount(m_axes.xTicks);
        // A plot 600 pixels wide allows 15 labels, so 250 ticks switch to the wider interval while
        // 12 ticks stay fixed. The result is held between 5 and 25, and a plot without a width yet
        // counts as 25.
        const int maxLabels = plot.width() > 0 ? std::clamp(int(plot.width() / 40), 5, 25) : 25;
        if (m_axes.xTicks <= maxLabels) {
            x->setTickType(QValueAxis::TicksFixed);
        } else {
            x->setTickType(QValueAxis::TicksDynamic);
            x->setTickAnchor(0);
            x->setTickInterval(zonghe_x_label_step(m_axes.xMax, maxLabels));
        }
    }
    // With yTicks at 10, a height of 130 gives 6 labels and a height of 300 gives 10. std::clamp
    // needs its bounds in order, so yTicks must be at least 2.
    if (auto *y = qobject_cast<QValueAxis *>(m_pChart->axes(Qt::Vertical).value(0)))
        y->setTickCount(plot.height() > 0 ? std::clamp(int(plot.height() / 20), 2, m_axes.yTicks) : m_axes.yTicks);
}

void QZhuanJiaoZongHe::onClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Column 0 holds the buy date, so a click in any column of the row selects that date. The
    // loaded history comes back through onUpdateView_HIS.
    setKey(m_pTodayModel->text(index.row(), 0).toInt());
    m_pThreadHis->wake();
    qDebug("QZhuanJiaoZongHe::onClicked() ++++++++++++ ");
}

// Qt reports the first press of a double click as a click, so onClicked has already set the key
// and this only has to wake the thread and switch tabs.
void QZhuanJiaoZongHe::RowDoubleClicked(const QModelIndex &)
{
    m_pThreadHis->wake();
    m_pTabWidget->setCurrentIndex(1);
    qDebug("QZhuanJiaoZongHe::RowDoubleClicked() ++++++++++++ ");
}

// The tabs are built first because the tab widget is used below. The old rows are cleared before
// the wake so they are not taken for the new code's history while it loads.
void QZhuanJiaoZongHe::showHistory(const QString &code)
{
    build();
    m_pThreadHis->setKey(code.toInt());
    m_pHisModel->clearRows();
    m_pThreadHis->wake();
    m_pTabWidget->setCurrentIndex(1);
}

void QZhuanJiaoZongHe::tabcurrentChanged(int index)
{
    if (index != 0)
        return;
    // Returning to the first tab asks for data only if its table is still empty; a filled table
    // waits for the thread's own updates.
    if (m_pTodayModel->rowCount() == 0)
        m_pThread->wake();
    qDebug("tabcurrentChanged: 0");
}

// isHidden() tells whether the chart itself was hidden, whereas isVisible() is also false while
// the page is off screen.
void QZhuanJiaoZongHe::OnClickedShowHide() { m_pChartView->setVisible(m_pChartView->isHidden()); }

void QZhuanJiaoZongHe::keyPressEvent(QKeyEvent *event) { event->accept(); }
