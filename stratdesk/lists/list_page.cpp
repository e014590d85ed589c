/*
 * Puts a family's today records and one security's history into two tables and decides when each
 * fill happens. A thread's signal asks for a fill; before build() it only sets a flag, and a today
 * table hidden behind the other tab waits for its Show event. A today fill works on a private copy
 * of the list, picks the records that get rows and leaves their cells to a callback of the model.
 * A history fill writes its rows at once from one cached blob. A double click hands the history
 * thread a key, and its signal brings those rows.
 */
#include "list_page.h"

#include "filled_grid_table_view.h"
#include "fixed_text.h"
#include "list_view_place.h"
#include "shaped_text_delegate.h"
#include "sid_map.h"
#include "tab_host.h"
#include "table_cells.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <cstring>

namespace {

void log_time(const char *format)
{
    const QTime t = QTime::currentTime();
    qDebug(format, t.hour(), t.second(), t.msec());
}

}  // namespace

void ListPage::log_fill(const char *format) const
{
    if (m_spec.logFills)
        log_time(format);
}

void ListPage::log_count(const ListTableModel *model) const
{
    if (!m_spec.logFills)
        return;
    qDebug("n---");
    qDebug("n:%d", model->rowCount());
}

// An 8-byte key is cut by position, so "AB600123" gives "600123" whatever its first two characters
// are.
QString list_display_code(const QByteArray &code)
{
    // sid8_to_sid6 without the intermediate copy: this runs for every row of every fill.
    if (code.size() == 8 && code != "10000001")
        return QString::fromLatin1(code.constData() + 2, 6);
    return sid8_to_sid6(QString::fromLatin1(code));
}

// columnCount is declared before m_spec and so initialized first: it has to read the parameter,
// not the member.
ListPage::ListPage(ListFamily &family, const ListPageSpec &spec, QWidget *parent)
    : QWidget(parent), columnCount(spec.headers.size()), m_family(family), m_spec(spec)
{
    // The models get no parent, so the destructor deletes them itself.
    todayModel = new ListTableModel(spec.headers);
    todayModel->setKeyed(true);  // a refill keeps the user on their security
    if (spec.hasHistory)
        hisModel = new ListTableModel(spec.headers);
}

bool ListPage::build()
{
    // The first show, showHistory() and the window's idle call can all come here; only the first
    // of them builds.
    if (tabWidget)
        return false;
    const ListPageSpec &spec = m_spec;
    // Built in place: a built table moved to another parent is restyled and measured again.
    tabWidget = new QTabWidget(this);
    // tabWidget must exist by now, because both tab functions ask it for the host of their page.
    tabWidget->addTab(createTodayTab(), spec.todayTitle);
    if (spec.hasHistory)
        tabWidget->addTab(createHistoryTab(), QStringLiteral("个股历史"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(tabWidget);

    connect(findButton, &QPushButton::clicked, this, &ListPage::OnClickedFindSid);
    connect(todayView, &QTableView::doubleClicked, this, &ListPage::RowDoubleClicked);
    // Connected after the tabs are in: QTabWidget already emits currentChanged when its first tab
    // is added.
    connect(tabWidget, &QTabWidget::currentChanged, this, &ListPage::tabcurrentChanged);
    buildWidgets();

    // Made now, as the page's construction made it before, not at the page's first show.
    m_bBuilding = true;
    // The slot fills this time, since built() is true from the creation of tabWidget on, and
    // m_bBuilding keeps deferHidden() from putting the fill off again.
    if (m_todayWaits) {
        m_todayWaits = false;
        onUpdateView();
    }
    if (m_historyWaits) {
        m_historyWaits = false;
        onUpdateView_HIS();
    }
    m_bBuilding = false;
    // Styled now, as the window's first show styled it before; shown with a page on screen.
    finish_late_widgets(this, {tabWidget});
    return true;
}

// Any number of signals before the build leave one flag and so cause one fill, made from the data
// as it stands then.
bool ListPage::waitForBuild(bool history)
{
    if (built())
        return false;
    (history ? m_historyWaits : m_todayWaits) = true;
    return true;
}

void ListPage::showEvent(QShowEvent *event)
{
    build();
    QWidget::showEvent(event);
}

ListPage::~ListPage()
{
    stopThreads();
    delete todayModel;
    delete hisModel;
}

// Both threads are told to stop before either is joined, so they wind down side by side and the
// page does not wait for one after the other.
void ListPage::stopThreads()
{
    if (todayThread)
        todayThread->stop();
    if (hisThread)
        hisThread->stop();
    if (todayThread)
        todayThread->join();
    if (hisThread)
        hisThread->join();
}

QWidget *ListPage::createTodayTab()
{
    auto *tab = new QWidget(tab_page_host(tabWidget));
    auto *search = new QHBoxLayout;
    searchRow = search;
    search->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    search->addWidget(new QLabel(QStringLiteral("SID:")));
    sidEdit = new QLineEdit;
    if (m_spec.validateSid) {
        // The validator also lets shorter numbers through; OnClickedFindSid() is what insists on
        // six characters.
        sidEdit->setValidator(new QIntValidator(0, 999999, sidEdit));
        sidEdit->setMaxLength(6);
    }
    sidEdit->setFixedWidth(60);
    search->addWidget(sidEdit);
    findButton = new QPushButton(QStringLiteral("查询"));
    findButton->setFixedWidth(60);
    search->addWidget(findButton);
    search->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));

    todayView = new FilledGridTableView(tab);
    // Headers are sized with room for the sort arrow, which would otherwise cover their ends.
    if (m_spec.sortable && m_spec.headerSorts)
        todayView->horizontalHeader()->setSortIndicatorShown(true);
    setupTable(todayView, todayModel, m_spec.sizingRow);
    if (m_spec.sortable) {
        todayView->setSortingEnabled(m_spec.headerSorts);
        // This also puts the initial column into the header's sort indicator, where fillToday()
        // reads the order to apply; a click on the header then replaces it.
        todayView->sortByColumn(m_spec.initialSortColumn, m_spec.initialSortOrder);
    }

    auto *layout = new QVBoxLayout(tab);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->addLayout(search);
    layout->addWidget(todayView);
    return tab;
}

QWidget *ListPage::createHistoryTab()
{
    auto *tab = new QWidget(tab_page_host(tabWidget));
    hisView = new FilledGridTableView(tab);
    setupTable(hisView, hisModel, m_spec.hisSizingRow.isEmpty() ? m_spec.sizingRow : m_spec.hisSizingRow);
    auto *layout = new QHBoxLayout(tab);
    layout->setContentsMargins(2, 0, 0, 0);
    layout->addWidget(hisView);
    return tab;
}

// Sizes the columns by showing one sample row for a moment. The view member must be assigned
// before the call, because the test against todayView below decides which columns are hidden.
void ListPage::setupTable(QTableView *view, ListTableModel *model, const QStringList &sizingRow)
{
    view->setModel(model);
    // Thousands of cells a paint: each distinct text is laid out once.
    if (!m_cellDelegate)
        m_cellDelegate = new ShapedTextDelegate(this);
    view->setItemDelegate(m_cellDelegate);
    const int height = style_table_view(view);
    view->horizontalHeader()->setStretchLastSection(m_spec.stretchLastColumn);
    qDebug("%s::nheight = %d", m_spec.className, height);
    // Hidden columns keep their cells but take no width at all.
    view->horizontalHeader()->setMinimumSectionSize(0);

    // The columns keep the widths of the sizing row; later fills do not resize them.
    ListRows sizing(columnCount);
    sizing.addRow();
    // Columns beyond a short sizing row stay blank and get the width of their header; surplus
    // texts are ignored.
    for (int c = 0; c < columnCount && c < sizingRow.size(); ++c)
        sizing.setText(c, sizingRow.at(c));
    model->setRows(std::move(sizing));
    // Measures the sample row, so it has to run before the model is cleared and before
    // hideColumns(), whose zero widths it would overwrite.
    view->resizeColumnsToContents();
    model->clearRows();
    if (view == todayView || m_spec.historyHidesColumns)
        hideColumns(view);
    if (m_spec.fixHiddenColumns) {
        // Fixed only stops dragging by the user; setColumnWidth() in hideColumns() still takes
        // effect.
        for (int c : m_spec.hiddenColumns)
            view->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    }
}

void ListPage::hideColumns(QTableView *view)
{
    // Starts at 1, so column 0 stays visible even if it is listed: with hidden columns 0 and 3,
    // only 3 is closed.
    for (int c = 1; c < columnCount; ++c) {
        if (m_spec.hiddenColumns.contains(c))
            view->setColumnWidth(c, 0);
    }
}

// Both threads must be non-null. The signals are connected before the threads start, so the first
// refresh cannot be missed, and a signal emitted on a worker is queued to the page's own thread,
// where widgets may be touched.
void ListPage::startThreads(ListTodayThread *today, ListHisThread *his)
{
    todayThread = today;
    connect(todayThread, &ListTodayThread::updateView, this, &ListPage::onUpdateView);
    hisThread = his;
    connect(hisThread, &ListHisThread::updateView_HIS, this, &ListPage::onUpdateView_HIS);
    todayThread->start(QThread::InheritPriority);
    hisThread->start(QThread::InheritPriority);
}

bool ListPage::acceptRecord(const QByteArray &, const char *) const { return true; }

QString ListPage::historyKey() const { return hisThread ? hisThread->sid() : QString(); }

bool ListPage::copyTodayTable(void *dst) const { return m_family.copyToday(dst); }

QByteArray ListPage::recordCode(const char *record) const
{
    // A view of the record's own bytes: a fill takes thousands and keeps the records.
    const void *end = std::memchr(record, 0, LIST_CODE_BYTES);
    // With no zero byte in the field the code fills it, and the full width is taken. The result
    // shares the record's memory and must not outlive it.
    return QByteArray::fromRawData(record, end ? int(static_cast<const char *>(end) - record) : LIST_CODE_BYTES);
}

QByteArray ListPage::blobCode(const char *blob) const { return fixed_bytes(blob, LIST_CODE_BYTES); }

void ListPage::onUpdateView()
{
    if (waitForBuild(false))
        return;
    fillToday(todayView, todayModel);
    qDebug("%s::onUpdateView()", m_spec.className);
}

bool ListPage::deferHidden(QTableView *view)
{
    // A table on a tab behind another of a window on screen is filled when it is shown: only
    // the last fill until then would ever be seen.
    if (view != todayView || view->isVisible() || !window()->isVisible() || m_bBuilding)
        return false;
    // Later signals find the flag set and add nothing: five refreshes behind the other tab make
    // one fill, from the newest table.
    if (!m_todayPending) {
        m_todayPending = true;
        view->installEventFilter(this);
    }
    return true;
}

bool ListPage::eventFilter(QObject *watched, QEvent *event)
{
    // Qt already counts the view as visible when Show is delivered, so deferHidden() lets this
    // fill through. The flag and the filter go first, ready for the next time the table is hidden.
    if (watched == todayView && event->type() == QEvent::Show && m_todayPending) {
        m_todayPending = false;
        todayView->removeEventFilter(this);
        fillToday(todayView, todayModel);
    }
    return QWidget::eventFilter(watched, event);
}

void ListPage::fillToday(QTableView *view, ListTableModel *model)
{
    if (!view) {
        waitForBuild(false);
        return;
    }
    if (deferHidden(view))
        return;
    log_fill("start********%d:%d:%d");
    // Without a connection the rows already shown stay as they are.
    if (!list_connection_open())
        return;
    // -1 means no sort at all: the rows then keep the order of the list.
    int sortColumn = m_spec.sortable ? view->horizontalHeader()->sortIndicatorSection() : -1;
    Qt::SortOrder sortOrder = view->horizontalHeader()->sortIndicatorOrder();
    if (m_spec.sortable && m_spec.logFills)
        qDebug("********sort: colum=%d", sortColumn);
    // A table whose header does not sort keeps the page's own order.
    if (m_spec.sortable && !m_spec.headerSorts) {
        sortColumn = m_spec.initialSortColumn;
        sortOrder = m_spec.initialSortOrder;
    }

    // A copy taken under the family's lock: the today thread may replace the table meanwhile.
    // Not cleared first: the copy writes every byte.
    QByteArray snapshot(m_family.todayBytes(), Qt::Uninitialized);
    if (!copyTodayTable(snapshot.data()))
        return;
    // Read before any name is looked up: if the names change later, the next fill sees another
    // number and does not skip.
    const uint32_t names = sid_map_generation();
    // The row count catches a model that was emptied or filled by someone else since; the
    // comparison of all the bytes comes last, as the dearest test.
    if (!m_spec.refillsUnchanged && m_filled && m_filled->rows == model->rowCount() && m_filledNames == names &&
        m_filled->bytes == snapshot) {
        // Even a skipped fill closes hidden columns that the user has dragged open.
        hideColumns(view);
        log_fill("end********%d:%d:%d");
        return;
    }
    m_filled.reset();

    // The rows are the records with a code that the page accepts; a row's cells are made when
    // the view first shows it (or a caller reads it), a sort takes only its column.
    auto fill = std::make_shared<TodayFill>();
    // Must come before the loop: the codes gathered there may point into this buffer, so bytes and
    // codes live and die together in one TodayFill.
    fill->bytes.swap(snapshot);
    // Settled once for the whole fill, so rows made later agree on whether they show names.
    fill->named = list_connection_open();
    const ListFamilySpec &fs = m_family.spec();
    const size_t recordSize = size_t(fs.recordSize);
    for (int r = 0; r < fs.todayRecords; ++r) {
        const char *record = fill->bytes.constData() + size_t(r) * recordSize;
        QByteArray code = recordCode(record);
        // The first record without a code ends the list, and whatever follows is not looked at. A
        // rejected record is only skipped.
        if (code.isEmpty())
            break;
        if (!acceptRecord(code, record))
            continue;
        // Maps rows back to records: if records 0, 1 and 2 have codes and 1 is rejected, this
        // holds 0 and 2, and row 1 reads its cells at 2 x recordSize.
        fill->records.push_back(r);
        fill->codes.push_back(std::move(code));
    }
    fill->rows = int(fill->records.size());
    log_count(model);
    // Taken before the rows are replaced and restored only after the sort, when the rows have
    // their final order.
    ListViewPlace place(view);
    // Runs later, whenever the model needs a row, so it may use only what it captures. Its share
    // of fill keeps the copied bytes alive after this function returns.
    model->setBuiltRows(fill->rows, [this, fill, recordSize](ListRows &rows, int row) {
        const QByteArray &code = fill->codes[size_t(row)];
        if (rows.keepsKey())
            rows.setKey(QString::fromLatin1(code));
        if (rows.keeps(0))
            rows.setText(0, list_display_code(code));
        if (rows.keeps(1))
            rows.setText(1, fill->named ? find_sid_name(code.constData()) : QString());
        if (rows.keepsFrom(2))
            todayRow(rows, fill->bytes.constData() + size_t(fill->records[size_t(row)]) * recordSize);
    });
    if (sortColumn >= 0)
        model->sort(sortColumn, sortOrder);
    place.restore();
    hideColumns(view);
    // A fill cut short by a closed connection left names out: it is not one to keep.
    if (!m_spec.refillsUnchanged && fill->named && list_connection_open()) {
        // The same object the model's callback holds, so remembering it costs no second copy of
        // the list.
        m_filled = fill;
        m_filledNames = names;
    }
    log_fill("end********%d:%d:%d");
}

void ListPage::onUpdateView_HIS()
{
    // hisView stays null on a page without a history tab, even after the build.
    if (waitForBuild(true) || !hisView)
        return;
    fillHistory(hisView, hisModel);
    // Puts the user on the day they double-clicked in the today table. The loop does not stop at a
    // match, so with equal dates the last row stays current.
    if (m_spec.dateColumn >= 0) {
        for (int r = 0; r < hisModel->rowCount(); ++r) {
            if (hisModel->text(r, m_spec.dateColumn) != selectDate)
                continue;
            hisView->setCurrentIndex(hisModel->index(r, m_spec.dateColumn));
            hisView->ensurePolished();
            hisView->setFocus(Qt::OtherFocusReason);
            hisView->scrollTo(hisModel->index(r, m_spec.dateColumn), QAbstractItemView::EnsureVisible);
            // Scrolling to the date column may have moved the table sideways; this brings the code
            // and name back into sight.
            hisView->horizontalScrollBar()->setValue(0);
        }
    }
    qDebug("%s::onUpdateView_HIS()", m_spec.className);
}

void ListPage::fillHistory(QTableView *view, ListTableModel *model)
{
    if (!view) {
        waitForBuild(true);
        return;
    }
    log_fill("start***22222222*****%d:%d:%d");
    if (!list_connection_open())
        return;
    // Zeroed because lookupHis() writes nothing for a security that is not cached: day 0 then has
    // no date and the table comes out empty.
    std::vector<char> blob(size_t(m_family.spec().blobSize), 0);
    m_family.lookupHis(historyKey(), blob.data());
    // Taken from the blob rather than from the key asked for, so the rows name the security whose
    // data they show.
    const QByteArray code = blobCode(blob.data());
    const QString shown = list_display_code(code);
    const QString name = code.isEmpty() ? QString() : find_sid_name(code.constData());

    ListRows rows(columnCount);
    for (int day = 0; day < m_spec.hisRowLimit && day < LIST_HIS_DAYS; ++day) {
        // Days are filled from 0 without gaps, so the first one lacking a date ends the history: a
        // limit of 20 with 5 dated days gives 5 rows.
        if (m_family.dayDate(blob.data(), day) < 1)
            break;
        rows.addRow();
        rows.setText(0, shown);
        rows.setText(1, name);
        historyRow(rows, blob.data(), day);
    }
    log_count(model);
    model->setRows(std::move(rows));
    if (m_spec.rehideHistoryColumns && m_spec.historyHidesColumns)
        hideColumns(view);
    log_fill("end***2222*****%d:%d:%d");
}

void ListPage::showHistory(const QString &code)
{
    // Another page may call this before the page was ever shown, and the tab switch below needs
    // tabWidget.
    build();
    if (!hisThread || !hisModel)
        return;
    // The key is set before the wake, so the woken thread finds the new security and not the
    // previous one.
    hisThread->setSid(code);
    if (m_spec.clearHistoryOnShow)
        hisModel->clearRows();
    hisThread->wake();
    // The history tab is the second one added; a non-null hisModel, checked above, means that it
    // exists.
    tabWidget->setCurrentIndex(1);
}

void ListPage::OnClickedFindSid()
{
    const QString text = sidEdit->text();
    if (text.size() != 6)
        return;
    findSid = text;
    // Compares with the text on screen, not the market key, so the user types what they see.
    // Without a match the current row stays.
    for (int r = 0; r < todayModel->rowCount(); ++r) {
        if (todayModel->text(r, 0) != findSid)
            continue;
        todayView->setCurrentIndex(todayModel->index(r, 0));
        todayView->ensurePolished();
        todayView->setFocus(Qt::OtherFocusReason);
    }
}

void ListPage::RowDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString code = todayModel->text(index.row(), 0);
    // Kept before the history is requested, because onUpdateView_HIS() looks for this date once
    // the rows are in.
    if (m_spec.dateColumn >= 0)
        selectDate = todayModel->text(index.row(), m_spec.dateColumn);
    // Column 0 holds the short display code, while the history thread works with the market key,
    // so the code is converted back.
    const QString key = sid6_to_sid8(code);
    showHistory(key);
    qDebug("%s::RowDoubleClicked() ++++++++++++  %s", m_spec.className, key.toLatin1().constData());
}

void ListPage::tabcurrentChanged(int index)
{
    // An empty table asks for a refresh at once when its tab is opened; a filled one is left to
    // the thread's own rhythm.
    if (index == 0 && todayModel->rowCount() == 0 && todayThread)
        todayThread->wake();
}

void ListPage::keyPressEvent(QKeyEvent *event)
{
    // QLineEdit passes Return on to its parent, so Enter in the code box starts the search too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnClickedFindSid();
    qDebug("%s::keyPressEvent", m_spec.className);
    // Every key that gets this far ends here and does not travel on to the parent widgets.
    event->accept();
}
