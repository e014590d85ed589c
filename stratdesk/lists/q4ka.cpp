/*
 * Runs a list page with a today table and a history table, where three mutually exclusive check
 * boxes choose which of today's records are shown. A box change passes through its slot to
 * boxChanged, which clears the other boxes and refills the today table, and acceptRecord reads the
 * box states to filter records. The box states are loaded from the settings in the constructor and
 * written back in the destructor. The cells themselves are written by the ka4_* helpers.
 */
#include "q4ka.h"

#include "ka4_cells.h"
#include "ka4_family.h"
#include "ka4_scans.h"
#include "settings.h"
#include "table_cells.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <cstring>

namespace {

ListPageSpec make_page_spec()
{
    ListPageSpec s = ka4_page_spec("Q4ka", QStringLiteral("变盘点"));
    s.clearHistoryOnShow = false;
    s.logFills = false;
    return s;
}

// box_key(2) gives "/4KA/checkbox2"; loading and saving must use the same numbers.
QString box_key(int n) { return QStringLiteral("/%1/checkbox%2").arg(QStringLiteral("4KA")).arg(n); }

}  // namespace

void set_color_4ka(QStandardItemModel *model, int state, int row, int column, const QString &kind)
{
    // Only an existing item is coloured: a null model or an empty cell is skipped, and no item is
    // created.
    QStandardItem *item = model ? model->item(row, column) : nullptr;
    if (item)
        item->setBackground(QBrush(QColor::fromRgba(ka4_flag_argb(state, kind))));
}

const ListPageSpec &Q4ka::listSpec()
{
    // Built on the first call and kept until the program ends, so the reference passed to the
    // ListPage constructor stays valid.
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

Q4ka::Q4ka(QWidget *parent) : ListPage(ka4_family(), listSpec(), parent)
{
    showAll = new QCheckBox(QStringLiteral("全部显示"));
    showA = new QCheckBox(QStringLiteral("A股显示"));
    showEtf = new QCheckBox(QStringLiteral("ETF显示"));
    connect(showAll, &QCheckBox::stateChanged, this, &Q4ka::onStateChanged1);
    connect(showA, &QCheckBox::stateChanged, this, &Q4ka::onStateChanged2);
    connect(showEtf, &QCheckBox::stateChanged, this, &Q4ka::onStateChanged3);

    // The slots must be connected before this: loading relies on them to keep the boxes exclusive.
    // Stored "1", "1", "0" first checks showAll, then showA, whose slot clears showAll.
    loadBoxes();
    // Covers stored values that leave no box checked, such as "0" for all three.
    if (!showA->isChecked() && !showEtf->isChecked())
        showAll->setChecked(true);
    startThreads(new KA4Thread(this), new KA4Thread_HIS(this));
}

Q4ka::~Q4ka()
{
    // The threads were given this page, so they stop first, while its members still exist.
    stopThreads();
    saveBoxes();
    // The boxes join the search row when the page is built.
    if (!built()) {
        // The boxes were made without a parent, so before the build nothing else would free them.
        delete showAll;
        delete showA;
        delete showEtf;
    }
}

void Q4ka::buildWidgets()
{
    for (QCheckBox *box : {showAll, showA, showEtf})
        searchRow->addWidget(box);
}

void Q4ka::loadBoxes()
{
    // A missing first key counts as checked; each box checked here runs its slot, so of several
    // stored "1" the last wins.
    const QString first = ini_text(IniFile::Para, box_key(1));
    if (first.isEmpty() || first.toInt() == 1)
        showAll->setChecked(true);
    if (ini_text(IniFile::Para, box_key(2)).toInt() == 1)
        showA->setChecked(true);
    if (ini_text(IniFile::Para, box_key(3)).toInt() == 1)
        showEtf->setChecked(true);
}

void Q4ka::saveBoxes() const
{
    // The order must match loadBoxes: index 0 is saved under key 1, and so on.
    const QCheckBox *boxes[3] = {showAll, showA, showEtf};
    for (int n = 0; n < 3; ++n)
        ini_write(IniFile::Para, box_key(n + 1), boxes[n]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Q4ka::boxChanged(QCheckBox *box)
{
    if (box->isChecked()) {
        for (QCheckBox *other : {showAll, showA, showEtf}) {
            if (other == box)
                continue;
            // Without the blocker, unchecking the other box would run its slot and refill the
            // table again.
            const QSignalBlocker quiet(other);
            other->setChecked(false);
        }
    }
    // Also reached when the user unchecks the active box; with none checked, acceptRecord takes
    // every record.
    onUpdateView();
}

void Q4ka::onStateChanged1(int) { boxChanged(showAll); }

void Q4ka::onStateChanged2(int) { boxChanged(showA); }

void Q4ka::onStateChanged3(int) { boxChanged(showEtf); }

bool Q4ka::acceptRecord(const QByteArray &code, const char *) const
{
    // Funds carry the market prefix "3"; the index "10000001" counts as an A share.
    const bool fund = code.startsWith('3');
    // The pointers start as null, so a call before the boxes exist filters nothing.
    if (showEtf && showEtf->isChecked())
        return fund;
    if (showA && showA->isChecked())
        return !fund;
    return true;
}

void Q4ka::onUpdateView()
{
    if (waitForBuild(false))
        return;
    qDebug("Q4ka::onUpdateView() ---------");
    fillToday(todayView, todayModel);
    emit updateView_etf();
    qDebug("Q4ka::onUpdateView()--------++++++++++++++");
}

void Q4ka::todayRow(ListRows &rows, const char *record) { ka4_today_cells(rows, record); }

void Q4ka::showHistory(const QString &code)
{
    // Set before the base call, because historyKey() hands out this value.
    historyCode = code;
    ListPage::showHistory(code);
}

void Q4ka::onUpdateView_HIS()
{
    if (waitForBuild(true))
        return;
    fillHistory(hisView, hisModel);
    // Fits the columns at offsets 0, 2, 4 and 6 from KA4_COL_KA1; the loop leaves those between
    // alone.
    for (int c = KA4_COL_KA1; c <= KA4_COL_KA1 + 6; c += 2)
        hisView->resizeColumnToContents(c);
    hideColumns(hisView);
    emit updateView_HIS_etf();
    qDebug("Q4ka::onUpdateView_HIS()");
}

void Q4ka::historyRow(ListRows &rows, const char *blob, int day) { ka4_history_cells(rows, blob, day, true); }

void Q4ka::tabcurrentChanged(int index)
{
    ListPage::tabcurrentChanged(index);
    qDebug(index == 0 ? "tabcurrentChanged: 0" : "tabcurrentChanged: 1");
}
