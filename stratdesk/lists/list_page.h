// The page of a list family: a "当天" tab with the family's today table and a search box, and a
// "个股历史" tab with one security's history from the family's history cache. The page owns
// the family's two threads and refills its tables when they signal (a today table behind
// another tab of a window on screen when it is next shown). A family's page derives
// from ListPage, passes its ListPageSpec, writes its own columns in todayRow/historyRow and
// starts its threads with startThreads() at the end of its constructor. The page's widgets are
// built by build(): the window calls it when idle, the page at its first show and before any
// call that needs them; the models and the threads exist from the constructor on.
#pragma once
#include "list_family.h"
#include "list_table_model.h"
#include "list_threads.h"

#include <QByteArray>
#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class ShapedTextDelegate;

struct ListPageSpec {
    const char *className;  // prefix of the page's debug lines
    QStringList headers;    // both tables
    QStringList sizingRow;  // put into row 0 once to size the columns
    QList<int> hiddenColumns;
    bool fixHiddenColumns = false;  // the user cannot drag a hidden column open (both tables)
    int initialSortColumn = 0;
    Qt::SortOrder initialSortOrder = Qt::DescendingOrder;
    int dateColumn = -1;  // the column whose text selectDate keeps; -1: none
    int hisRowLimit = LIST_HIS_DAYS;
    bool rehideHistoryColumns = true;  // give the hidden history columns width 0 after each fill
    bool sortable = true;              // the today table sorts by the header's column
    bool validateSid = true;           // the code input takes 6 digits only
    bool clearHistoryOnShow = true;    // showHistory empties the history table at once
    bool logFills = true;              // the fills write their start, count and end lines
    QString todayTitle = QStringLiteral("当天");
    bool hasHistory = true;        // false: no "个股历史" tab (a list without histories)
    // false: the header does not sort on click, and every fill orders the table by the initial
    // sort column (of a sortable table)
    bool headerSorts = true;
    QStringList hisSizingRow;      // the history table's sizing row; empty: sizingRow
    bool historyHidesColumns = true;  // false: every history column is shown
    bool stretchLastColumn = true;
    // false: a fill of the same list bytes and security names as the last one leaves the table
    // as it is (a page refilled on every show of a list that seldom changes)
    bool refillsUnchanged = true;
};

class ListPage : public QWidget {
    Q_OBJECT
public:
    ListPage(ListFamily &family, const ListPageSpec &spec, QWidget *parent);
    ~ListPage() override;

    // Opens the history of a security (its market key): empties the history table, wakes the
    // history thread with the key and shows the history tab.
    virtual void showHistory(const QString &code);

    // Builds the tabs and tables (a family page's own widgets in buildWidgets()); a fill that
    // came before runs then. False when they were built already.
    bool build();
    bool built() const { return tabWidget != nullptr; }

    ListFamily &family() const { return m_family; }
    const ListPageSpec &pageSpec() const { return m_spec; }

    // The page's parts, as other pages and tests reach them.
    QString findSid;
    int columnCount;
    QTableView *todayView = nullptr;  // null until build()
    QTableView *hisView = nullptr;
    ListTableModel *todayModel = nullptr;
    ListTableModel *hisModel = nullptr;
    QLineEdit *sidEdit = nullptr;
    QPushButton *findButton = nullptr;
    QString selectDate;
    QTabWidget *tabWidget = nullptr;
    ListTodayThread *todayThread = nullptr;
    ListHisThread *hisThread = nullptr;

public slots:
    virtual void onUpdateView();
    virtual void onUpdateView_HIS();
    void OnClickedFindSid();
    void RowDoubleClicked(const QModelIndex &index);
    virtual void tabcurrentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The family page's widgets, built at the end of build() (none by default).
    virtual void buildWidgets() {}
    // True (and the fill is made once the page is built) when the page is not built yet.
    bool waitForBuild(bool history);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whether a today fill of view waits for the view to be shown (then it is made on its Show).
    bool deferHidden(QTableView *view);

    // Connects and starts the family's threads (the page becomes their parent's owner).
    void startThreads(ListTodayThread *today, ListHisThread *his);
    // Stops both threads and waits for them (today thread first); a second call does nothing.
    void stopThreads();

    // Whether a today record gets a row (all do by default); code is its market key.
    virtual bool acceptRecord(const QByteArray &code, const char *record) const;
    // The market key whose history the history table shows (the history thread's by default).
    virtual QString historyKey() const;

    // The family's columns from 2 on of one today record / one day of a history blob. A today
    // row is made when first shown or, for a sort, with only the sorted column kept (rows.keeps):
    // its cells come from the record alone, never from other cells of the row.
    virtual void todayRow(ListRows &rows, const char *record) = 0;
    virtual void historyRow(ListRows &rows, const char *blob, int day) = 0;
    // The code text of a today record and of a blob (the text at offset 0 by default; a today
    // record's may view the record's bytes, which a fill keeps while it keeps the code).
    virtual QByteArray recordCode(const char *record) const;
    virtual QByteArray blobCode(const char *blob) const;

    // Copies the today table (todayRecords x recordSize bytes of the family's spec) for a fill;
    // false when there is none. A page over a list outside the family takes that list's lock.
    virtual bool copyTodayTable(void *dst) const;
    virtual void fillToday(QTableView *view, ListTableModel *model);
    virtual void fillHistory(QTableView *view, ListTableModel *model);
    void setupTable(QTableView *view, ListTableModel *model, const QStringList &sizingRow);
    void hideColumns(QTableView *view);

    QHBoxLayout *searchRow = nullptr;  // the today tab's row of search controls

private:
    QWidget *createTodayTab();
    void log_fill(const char *format) const;
    void log_count(const ListTableModel *model) const;
    QWidget *createHistoryTab();

    // What a today fill shows: the list bytes, the records that make rows (in list order) and
    // their codes. Its rows are made from it when first shown, so the model keeps it.
    struct TodayFill {
        QByteArray bytes;
        std::vector<int> records;
        std::vector<QByteArray> codes;
        int rows = 0;
        bool named = false;  // a connection was open: the rows show the names
    };

    ListFamily &m_family;
    const ListPageSpec m_spec;
    bool m_todayWaits = false;    // a today fill came before the tables were built
    bool m_historyWaits = false;  // a history fill did
    bool m_bBuilding = false;     // build() makes the fills that waited
    ShapedTextDelegate *m_cellDelegate = nullptr;  // both tables
    // What the table shows when the page skips unchanged fills: the last whole fill and the
    // names' generation then; null before one.
    std::shared_ptr<const TodayFill> m_filled;
    uint32_t m_filledNames = 0;
    bool m_todayPending = false;  // a today fill waits for the table to be shown
};

// The code as shown on screen: "10000001" is "999999", other 8-character keys lose their
// 2-character prefix, other texts stay.
QString list_display_code(const QByteArray &code);
