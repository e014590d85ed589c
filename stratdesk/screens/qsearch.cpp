/*
 * Runs a set of list tables behind one tab bar, with a single thread fetching whichever list is
 * selected. A tab change stores the list's selector in the thread's nListSel and wakes it; the
 * updateView signal comes back to onUpdateView, which reads the selector again and fills that
 * table from a copy of the stored list. Models and thread exist from the constructor on, but the
 * widgets are built in two steps, and a fill that arrives before they are ready is remembered and
 * run after the last step. The six corner tables share one list, split by filter settings that
 * live in members rather than in the input fields.
 */
#include "qsearch.h"

#include "filled_grid_table_view.h"
#include "list_column_fit.h"
#include "list_table_model.h"
#include "list_view_place.h"
#include "polled_page.h"
#include "search_lists.h"
#include "search_rows.h"
#include "search_thread.h"
#include "shaped_text_delegate.h"
#include "tab_host.h"
#include "table_cells.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

namespace {

QSpacerItem *spacer() { return new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// Label k stands above corner table k, so this order has to follow the order of the tables that
// filter_zhuanjiao returns.
const char *const ZHUANJIAO_LABELS[6] = {"当日在转角附近", "二天后是转角",   "一天后是转角",
                                         "当天是转角",     "前第一天是转角", "前第二天是转角"};

// The list each table shows.
const int32_t SELECTOR[QSearch::T_COUNT] = {SEARCH_JUNZHIFANHONG, SEARCH_DADAN,     SEARCH_ZHUANXIANGJIAO,
                                            SEARCH_FANHONGLIANG,  SEARCH_ZHUANJIAO, SEARCH_ZHUANJIAO,
                                            SEARCH_ZHUANJIAO,     SEARCH_ZHUANJIAO, SEARCH_ZHUANJIAO,
                                            SEARCH_ZHUANJIAO,     SEARCH_GONGHAO};

// Tab bar index (the big-order tab is off the bar) to list selector.
int32_t selector_of_tab(int index) { return index <= 0 ? SEARCH_JUNZHIFANHONG : index + 1; }

// A copy of a list's table as records of T; empty when the table is not there.
template <class T> std::vector<T> copy_list(ListFamily &family)
{
    // T must be the record type of the family, because copyToday gets a bare pointer and the
    // buffer is sized by division: 1000 bytes of 8-byte records make 125 elements.
    std::vector<T> out(size_t(family.todayBytes()) / sizeof(T));
    // Clearing on failure gives callers a count of 0 instead of a full vector of zeroed records.
    if (!family.copyToday(out.data()))
        out.clear();
    return out;
}

}  // namespace

QSearch::QSearch(QWidget *parent) : QWidget(parent)
{
    for (int t = 0; t < T_COUNT; ++t) {
        m_pModel[t] = new ListTableModel(search_headers(SELECTOR[t]), this);
        m_pModel[t]->setKeyed(true);  // a refill keeps the user on their security
    }
    // These starting values must agree with the combo boxes and the texts "10" and "2" set while
    // building, because the filter reads the members. They ask for at most 10 % over the ten days
    // and at least 2 % on the day.
    m_nCompare1 = ZJ_AT_MOST;
    m_nCompare2 = ZJ_AT_LEAST;
    m_fThreshold1 = 10.0f;
    m_fThreshold2 = 2.0f;

    m_pThread = new searchThread(this);
    connect(m_pThread, &searchThread::updateView, this, &QSearch::onUpdateView);
    // The thread runs before there is a single table view, so its first signal may find the page
    // unbuilt; onUpdateView allows for that.
    m_pThread->start(QThread::InheritPriority);
}

QSearch::~QSearch()
{
    // The thread was given this page, so it has to end before the models and views go.
    m_pThread->stop();
    m_pThread->join();
}

bool QSearch::build_step()
{
    // m_nBuilt counts the finished steps: 0 builds the tab bar and the plain lists, 1 the corner
    // tables, and from 2 on the call returns false without doing anything.
    if (m_nBuilt == 0) {
        m_pTabWidget = new QTabWidget(this);
        m_pTabWidget->addTab(createListTab(T_JUNZHIFANHONG, true), QStringLiteral("均值翻红"));
        m_pTabWidget->addTab(createListTab(T_DADAN, false), QStringLiteral("大单"));
        m_pTabWidget->addTab(createListTab(T_ZHUANXIANGJIAO, false), QStringLiteral("均值翻红转向角"));
        m_pTabWidget->addTab(createListTab(T_FANHONGLIANG, false), QStringLiteral("翻红-量"));
        // Its tables are the next step.
        m_pZhuanjiaoPage = new QWidget(tab_page_host(m_pTabWidget));
        // The page is added while still empty so that the tabs get their final order now.
        m_pTabWidget->addTab(m_pZhuanjiaoPage, QStringLiteral("转角涨幅"));
        m_pTabWidget->addTab(createListTab(T_GONGHAO, false), QStringLiteral("功耗"));
        // The big-order page stays alive off the tab bar.
        m_pTabWidget->removeTab(1);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 2, 0, 0);
        layout->addWidget(m_pTabWidget);

        connect(m_pFindButton, &QPushButton::clicked, this, &QSearch::OnClickedFindSid);
        for (int t : {T_JUNZHIFANHONG, T_DADAN, T_ZHUANXIANGJIAO, T_FANHONGLIANG, T_GONGHAO})
            connectTable(t);
        // Connected once the tabs are in place, so that adding and removing them does not change
        // the thread's selector.
        connect(m_pTabWidget, &QTabWidget::currentChanged, this, &QSearch::tabcurrentChanged);
    } else if (m_nBuilt == 1) {
        buildZhuanjiaoTab(m_pZhuanjiaoPage);
        m_pThreshold1Edit->setText(QStringLiteral("10"));
        m_pThreshold2Edit->setText(QStringLiteral("2"));
        for (int k = 0; k < ZHUANJIAO_TABLES; ++k)
            connectTable(T_ZHUANJIAO + k);
        connect(m_pRefreshButton, &QPushButton::clicked, this, &QSearch::OnClickedUpdatePage5);
    } else {
        return false;
    }
    // Counted before built() is asked below, so that the last step can itself run the fill that
    // was waiting.
    ++m_nBuilt;
    // Styled now, as the window's first show styled it before; shown with a page on screen.
    finish_late_widgets(this, {m_pTabWidget});
    if (built() && m_bFillWaits) {
        m_bFillWaits = false;
        onUpdateView();
    }
    return true;
}

void QSearch::build()
{
    // The work is done in the condition. On a page already built the first call returns false, so
    // build() may be called again at no cost.
    while (build_step()) {
    }
}

void QSearch::showEvent(QShowEvent *event)
{
    // Steps still missing are caught up before the page appears, so it is not shown half built.
    build();
    QWidget::showEvent(event);
}

void QSearch::connectTable(int table)
{
    using Slot = void (QSearch::*)(const QModelIndex &);
    // Indexed by table number: entries 0 to 3 are the plain lists, 4 to 9 the six corner tables
    // and 10 the power list. A new table needs its entry at the same position.
    static const Slot handlers[T_COUNT] = {&QSearch::RowDoubleClicked_list1,  &QSearch::RowDoubleClicked_list2,
                                           &QSearch::RowDoubleClicked_list3,  &QSearch::RowDoubleClicked_list4,
                                           &QSearch::RowDoubleClicked_list51, &QSearch::RowDoubleClicked_list52,
                                           &QSearch::RowDoubleClicked_list53, &QSearch::RowDoubleClicked_list54,
                                           &QSearch::RowDoubleClicked_list55, &QSearch::RowDoubleClicked_list56,
                                           &QSearch::RowDoubleClicked_list6};
    connect(m_pView[table], &QTableView::doubleClicked, this, handlers[table]);
}

void QSearch::newTable(int table, QWidget *page)
{
    // Each text laid out once and the grid filled: a tab's tables are painted whole on every
    // visit. One delegate for all of them: they show the same kinds of text.
    if (!m_pDelegate)
        m_pDelegate = new ShapedTextDelegate(this);
    m_pView[table] = new FilledGridTableView(page);
    m_pView[table]->setModel(m_pModel[table]);
    m_pView[table]->setItemDelegate(m_pDelegate);
    style_table_view(m_pView[table]);
    fit_table_columns(m_pView[table], m_pModel[table]);
}

void QSearch::sizeColumns(int table, const QStringList &sizingRow)
{
    ListRows sizing(sizingRow.size());
    sizing.addRow();
    for (int c = 0; c < sizingRow.size(); ++c)
        sizing.setText(c, sizingRow.at(c));
    // One row of sample texts is put in, the columns are fitted to it and the row is removed
    // again; the widths stay. A sample has to be as wide as the widest text expected, such as
    // "-999.99".
    m_pModel[table]->setRows(std::move(sizing));
    fit_table_columns(m_pView[table], m_pModel[table]);
    m_pModel[table]->clearRows();
}

QWidget *QSearch::createListTab(int table, bool withSearch)
{
    auto *page = new QWidget(tab_page_host(m_pTabWidget));
    if (!withSearch) {
        newTable(table, page);
        auto *layout = new QHBoxLayout(page);
        layout->setContentsMargins(2, 0, 0, 0);
        layout->addWidget(m_pView[table]);
        if (table == T_GONGHAO) {
            sizeColumns(table, {"999999", "上证指数 ", "-99.99", "100.00", "-999.99", "-999.99", "-999.99", "-999.99",
                                "-999.99", "20160101"});
            // Sorting is switched on after the sizing row has come and gone. The column and order
            // set here are the starting choice; fillList reads them back from the header on each
            // refill.
            m_pView[table]->setSortingEnabled(true);
            m_pView[table]->sortByColumn(4, Qt::DescendingOrder);  // "G0"
        }
        return page;
    }
    auto *row = new QHBoxLayout;
    row->addItem(spacer());
    row->addWidget(new QLabel(QStringLiteral("SID:")));
    m_pSidEdit = new QLineEdit;
    m_pSidEdit->setValidator(new QIntValidator(0, 999999, this));
    m_pSidEdit->setMaxLength(6);
    m_pSidEdit->setFixedWidth(60);
    row->addWidget(m_pSidEdit);
    m_pFindButton = new QPushButton(QStringLiteral("查询"));
    m_pFindButton->setFixedWidth(60);
    row->addWidget(m_pFindButton);
    row->addItem(spacer());
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->addLayout(row);
    // The table after the search row, as the Tab key goes.
    newTable(table, page);
    layout->addWidget(m_pView[table]);
    return page;
}

void QSearch::buildZhuanjiaoTab(QWidget *page)
{
    auto *filters = new QHBoxLayout;
    auto combo = [](int current) {
        auto *box = new QComboBox;
        // The index of the chosen item is used directly as the comparison code, so the order of
        // these two texts must match the values of ZJ_AT_LEAST and ZJ_AT_MOST.
        box->addItems({QStringLiteral("大于等于"), QStringLiteral("小于等于")});
        box->setCurrentIndex(current);
        return box;
    };
    auto input = [] {
        auto *edit = new QLineEdit;
        edit->setFixedWidth(60);
        return edit;
    };
    m_pCompare1 = combo(ZJ_AT_MOST);
    m_pCompare2 = combo(ZJ_AT_LEAST);
    m_pThreshold1Edit = input();
    m_pThreshold2Edit = input();
    m_pRefreshButton = new QPushButton(QStringLiteral("刷新"));
    filters->addItem(spacer());
    filters->addWidget(new QLabel(QStringLiteral("最近10天总历史涨幅")));
    filters->addWidget(m_pCompare1);
    filters->addWidget(m_pThreshold1Edit);
    filters->addWidget(new QLabel(QStringLiteral("%")));
    filters->addItem(spacer());
    filters->addWidget(new QLabel(QStringLiteral("当天涨幅")));
    filters->addWidget(m_pCompare2);
    filters->addWidget(m_pThreshold2Edit);
    filters->addWidget(new QLabel(QStringLiteral("%")));
    filters->addWidget(m_pRefreshButton);
    filters->addItem(spacer());

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    // Each table after its label and the filters, as the Tab key goes.
    auto *tables = new QHBoxLayout;
    tables->setContentsMargins(2, 0, 0, 0);
    for (int k = 0; k < 6; ++k) {
        const int t = T_ZHUANJIAO + k;
        auto *label = new QLabel(QString::fromUtf8(ZHUANJIAO_LABELS[k]), page);
        newTable(t, page);
        m_pView[t]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(m_pView[t]);
        tables->addLayout(column);
    }
    layout->addLayout(tables);
}

ZhuanjiaoFilter QSearch::zhuanjiaoFilter() const
{
    // The filter comes from the members, so a threshold typed but not confirmed with the refresh
    // button has no effect on fills started by the thread.
    ZhuanjiaoFilter f;
    f.compare1 = m_nCompare1;
    f.threshold1 = m_fThreshold1;
    f.compare2 = m_nCompare2;
    f.threshold2 = m_fThreshold2;
    return f;
}

void QSearch::fillList(int32_t selector)
{
    if (!list_connection_open())
        return;
    ListFamily *family = search_family(selector);
    if (!family)
        return;
    // Except for the power list, a selector is also the index of its table: selector 2 fills
    // m_pView[2]. The power list needs its own mapping because the six corner tables lie before
    // it.
    const int table = selector == SEARCH_GONGHAO ? int(T_GONGHAO) : selector;
    QTableView *view = m_pView[table];
    ListTableModel *model = m_pModel[table];
    const int sortColumn = view->horizontalHeader()->sortIndicatorSection();
    if (selector == SEARCH_GONGHAO)
        qDebug("********sort: colum=%d", sortColumn);

    ListRows rows(model->columnCount());
    switch (selector) {
    case SEARCH_JUNZHIFANHONG: {
        // If the copy fails, the rows are made from a count of 0 and replace the old ones; the
        // power list below instead returns early and keeps what it shows.
        const auto list = copy_list<JUNZHIFANHONG_DATA>(*family);
        rows = junzhifanhong_rows(list.data(), int(list.size()), sid_name_of_key);
        break;
    }
    case SEARCH_DADAN: {
        const auto list = copy_list<DADAN_DATA>(*family);
        rows = dadan_rows(list.data(), int(list.size()), sid_name_of_key);
        break;
    }
    case SEARCH_ZHUANXIANGJIAO: {
        const auto list = copy_list<ZHUANXIANGJIAO_DATA>(*family);
        rows = zhuanxiangjiao_rows(list.data(), int(list.size()), sid_name_of_key);
        break;
    }
    case SEARCH_FANHONGLIANG: {
        const auto list = copy_list<FANHONGLIANG_DATA>(*family);
        rows = fanhongliang_rows(list.data(), int(list.size()), sid_name_of_key);
        break;
    }
    case SEARCH_GONGHAO: {
        // Without the mapped file there is nothing to show: the table keeps its rows.
        const auto list = copy_list<YOUXIANGGONGHAO_DATA>(*family);
        if (list.empty())
            return;
        rows = gonghao_rows(list.data(), int(list.size()), sid_name_of_key);
        break;
    }
    // The corner list also ends here, as fillZhuanjiao handles it. Returning before setRows leaves
    // the model untouched.
    default:
        return;
    }
    qDebug("n---");
    qDebug("n:%d", model->rowCount());
    // Recorded before the rows are replaced and restored after sorting or fitting, so the position
    // is looked up in the final order.
    ListViewPlace place(view);
    model->setRows(std::move(rows));
    // The power-consumption table (7000 rows) keeps the widths of its sizing row: fitting its
    // columns to their contents after every fill would cost several times the whole refill.
    if (selector == SEARCH_GONGHAO)
        model->sort(sortColumn, view->horizontalHeader()->sortIndicatorOrder());
    else
        fit_list_columns(view, model);
    place.restore();
}

void QSearch::fillZhuanjiao()
{
    if (!list_connection_open())
        return;
    const auto list = copy_list<ZHUANJIAO_DATA>(*search_family(SEARCH_ZHUANJIAO));
    // The prices are a second list with its own copy; if it is missing, the filter gets a price
    // count of 0.
    const auto prices = copy_list<ZUIXINJIA_DATA>(zuixinjia_family());
    // One pass over the list yields the six tables together, so they come from the same copy and
    // the same settings.
    const ZhuanjiaoTables tables = filter_zhuanjiao(list.data(), int(list.size()), prices.data(), int(prices.size()),
                                                    zhuanjiaoFilter());
    for (int k = 0; k < ZHUANJIAO_TABLES; ++k) {
        const int t = T_ZHUANJIAO + k;
        ListViewPlace place(m_pView[t]);
        m_pModel[t]->setRows(zhuanjiao_rows(tables[size_t(k)]));
        // Sorted by column 1, highest first, on each fill; the header is not asked here, unlike
        // for the power list.
        m_pModel[t]->sort(1, Qt::DescendingOrder);
        fit_list_columns(m_pView[t], m_pModel[t]);
        place.restore();
    }
}

void QSearch::onUpdateView()
{
    if (!built()) {
        // A flag is enough, because a fill reads the current lists: several signals before the
        // build end in one fill.
        m_bFillWaits = true;
        return;
    }
    // The selector is read now and not carried by the signal, so an answer that arrives after a
    // tab change fills the table of the new tab.
    const int32_t selector = m_pThread->nListSel.load();
    if (selector == SEARCH_ZHUANJIAO)
        fillZhuanjiao();
    else
        fillList(selector);
    qDebug("QSearch::onUpdateView()");
}

void QSearch::onUpdateView_HIS()
{
    // Fills the big-order table whatever nListSel holds, since that list has no tab to select it.
    // The view's header is read on the way, so the first build step must have run.
    fillList(SEARCH_DADAN);
    qDebug("QSearch::onUpdateView_HIS()");
}

void QSearch::OnClickedFindSid()
{
    const QString text = m_pSidEdit->text();
    if (text.size() != 6)
        return;
    m_strFindSid = text;
    ListTableModel *model = m_pModel[T_JUNZHIFANHONG];
    QTableView *view = m_pView[T_JUNZHIFANHONG];
    // The loop does not stop at a hit: of several rows with the same code, the last one becomes
    // current. A code that is not in the list leaves the selection as it was.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->text(r, 0) != m_strFindSid)
            continue;
        view->setCurrentIndex(model->index(r, 0));
        view->ensurePolished();
        view->setFocus(Qt::OtherFocusReason);
    }
}

void QSearch::OnClickedUpdatePage5()
{
    // toFloat gives 0 for an empty or unreadable text, so clearing the field sets a threshold of 0
    // and does not keep the old one.
    m_fThreshold1 = m_pThreshold1Edit->text().toFloat();
    m_fThreshold2 = m_pThreshold2Edit->text().toFloat();
    m_nCompare1 = m_pCompare1->currentIndex();
    m_nCompare2 = m_pCompare2->currentIndex();
    // The filter is local: the stored lists show the new settings at once; a due fetch follows.
    fillZhuanjiao();
    m_pThread->wake();
}

void QSearch::tabcurrentChanged(int index)
{
    const int32_t selector = selector_of_tab(index);
    if (selector == SEARCH_JUNZHIFANHONG)
        qDebug("tabcurrentChanged: 0");
    else if (selector == SEARCH_ZHUANXIANGJIAO)
        qDebug("tabcurrentChanged: 2");
    // If the selector is unchanged, the thread is left asleep. Otherwise it is stored before the
    // wake, so that the thread fetches the new list at once.
    if (m_pThread->nListSel.load() == selector)
        return;
    m_pThread->nListSel = selector;
    m_pThread->wake();
}

void QSearch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnClickedFindSid();
    qDebug("QSearch::keyPressEvent");
    // Each key is accepted after Enter has been handled, so it does not go on to the parent
    // widget.
    event->accept();
}
