/*
 * Keeps a fund list in step with four check boxes. A click passes through its slot to boxChanged,
 * which clears the other boxes and starts a refill; the refill turns the boxes into one mode and,
 * for a single kind, loads the matching codes into m_funds before the base class fills the table
 * and acceptRecord picks the records. History takes the other path: showHistory hands the key to
 * the 4KA page's thread, and onUpdateView_HIS later fills the second tab. The box states are read
 * from the settings in the constructor and written back in the destructor.
 */
#include "qetf.h"

#include "dat_files.h"
#include "ka4_cells.h"
#include "ka4_family.h"
#include "q4ka.h"
#include "settings.h"
#include "shared_list_page.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTableView>
#include <vector>

namespace {

ListPageSpec make_page_spec() { return ka4_page_spec("QEtf", QStringLiteral("减仓点")); }

QString box_key(int n) { return QStringLiteral("/%1/checkbox%2").arg(QStringLiteral("ETF")).arg(n); }

}  // namespace

int etf_mode(bool etf, bool lof, bool graded)
{
    // The tests run from graded down to ETF, so the later kind wins if several flags are set: etf
    // and graded together give JIJIN_GRADED. No flag at all gives 0, the mode without a kind
    // filter.
    if (graded)
        return JIJIN_GRADED;
    if (lof)
        return JIJIN_LOF;
    if (etf)
        return JIJIN_ETF;
    return 0;
}

const ListPageSpec &QEtf::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

QEtf::QEtf(Q4ka *ka4, QWidget *parent) : ListPage(ka4_family(), listSpec(), parent), m_ka4(ka4)
{
    box1 = new QCheckBox(QStringLiteral("全部显示"));
    box2 = new QCheckBox(QStringLiteral("ETF基金"));
    box3 = new QCheckBox(QStringLiteral("LOF基金"));
    box4 = new QCheckBox(QStringLiteral("分级基金"));
    // Connected before ReadCheckBoxes, because the restored boxes rely on their slots to switch
    // each other off.
    connect(box1, &QCheckBox::stateChanged, this, &QEtf::onStateChanged1);
    connect(box2, &QCheckBox::stateChanged, this, &QEtf::onStateChanged2);
    connect(box3, &QCheckBox::stateChanged, this, &QEtf::onStateChanged3);
    connect(box4, &QCheckBox::stateChanged, this, &QEtf::onStateChanged4);

    ReadCheckBoxes();
    // With no kind restored the mode is 0, so "全部显示" is switched on to match it. If it is on
    // already, setChecked changes nothing and its slot does not run.
    if (!box2->isChecked() && !box3->isChecked() && !box4->isChecked())
        box1->setChecked(true);
}

QEtf::~QEtf()
{
    SaveCheckBoxes();
    // The boxes join the search row when the page is built.
    if (!built()) {
        // The boxes are created without a parent, so until they join the row nothing else would
        // free them.
        for (QCheckBox *box : {box1, box2, box3, box4})
            delete box;
    }
}

void QEtf::buildWidgets()
{
    for (QCheckBox *box : {box1, box2, box3, box4})
        searchRow->addWidget(box);
}

void QEtf::ReadCheckBoxes()
{
    // A missing first key counts as on; each box set on here runs its slot, so of several
    // stored "1" the last wins.
    const QString first = ini_text(IniFile::Para, box_key(1));
    // Stored values 1, 1, 0, 1 turn on box1, then box2 (which clears box1), then box4 (which
    // clears box2), leaving box4 alone.
    if (first.isEmpty() || first == QLatin1String("1"))
        box1->setChecked(true);
    QCheckBox *others[3] = {box2, box3, box4};
    for (int n = 0; n < 3; ++n)
        if (ini_text(IniFile::Para, box_key(n + 2)) == QLatin1String("1"))
            others[n]->setChecked(true);
}

void QEtf::SaveCheckBoxes() const
{
    const QCheckBox *boxes[4] = {box1, box2, box3, box4};
    // An off box is written as "0" rather than left out, since a missing first key would be read
    // back as on.
    for (int n = 0; n < 4; ++n)
        ini_write(IniFile::Para, box_key(n + 1), boxes[n]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void QEtf::boxChanged(QCheckBox *box)
{
    // A box set on turns the others off without their own refills: one refill per click.
    if (box->isChecked()) {
        for (QCheckBox *other : {box1, box2, box3, box4}) {
            if (other == box)
                continue;
            const QSignalBlocker quiet(other);
            other->setChecked(false);
        }
    }
    onUpdateView();
}

void QEtf::onStateChanged1(int) { boxChanged(box1); }
void QEtf::onStateChanged2(int) { boxChanged(box2); }
void QEtf::onStateChanged3(int) { boxChanged(box3); }
void QEtf::onStateChanged4(int) { boxChanged(box4); }

int QEtf::mode() const { return etf_mode(box2->isChecked(), box3->isChecked(), box4->isChecked()); }

void QEtf::test() { qDebug("QEtf::test() ++++++++++++++++++"); }

void QEtf::onUpdateView()
{
    if (waitForBuild(false))
        return;
    qDebug("QEtf::onUpdateView()");
    qDebug("QEtf::ReadData_list1()--------------------");
    fillToday(todayView, todayModel);
    qDebug("QEtf::onUpdateView()------");
}

void QEtf::fillToday(QTableView *view, ListTableModel *model)
{
    // The fund kinds, read once per fill: the list up to its first code 0.
    m_fillMode = mode();
    m_funds.clear();
    if (m_fillMode != 0) {
        std::vector<JIJIN_DATA> funds(JIJIN_COUNT);
        // If the copy fails, m_funds stays empty while m_fillMode is not 0, so acceptRecord turns
        // down each record and the list comes out empty rather than unfiltered.
        if (copy_shared_list(g_pJijin, JIJIN_BYTES, funds.data())) {
            for (const JIJIN_DATA &f : funds) {
                if (f.code == 0)
                    break;
                // Code and kind are stored as a pair, so a code listed as an ETF does not pass
                // when LOFs are wanted.
                m_funds.insert(qMakePair(f.code, f.kind));
            }
        }
    }
    ListPage::fillToday(view, model);
}

bool QEtf::acceptRecord(const QByteArray &code, const char *) const
{
    // The prefix is tested first, so mode 0 still leaves out keys of other markets. A key that is
    // not a number converts to 0, which m_funds cannot hold because its loading stops at code 0.
    if (!code.startsWith('3'))
        return false;
    return m_fillMode == 0 || m_funds.contains(qMakePair(int32_t(code.toInt()), int32_t(m_fillMode)));
}

void QEtf::todayRow(ListRows &rows, const char *record) { ka4_today_cells(rows, record); }

void QEtf::showHistory(const QString &key)
{
    // The page is built first because hisModel and tabWidget are used below. The old rows go
    // before the thread is woken, so the previous fund's days do not stand under the new key.
    build();
    historyCode = key;
    hisModel->clearRows();
    if (m_ka4 && m_ka4->hisThread) {
        // The key is set before the wake, so the thread finds the new fund when it runs. Without a
        // 4KA page or its thread the tab opens empty.
        m_ka4->hisThread->setSid(key);
        m_ka4->hisThread->wake();
    }
    tabWidget->setCurrentIndex(1);
}

void QEtf::onUpdateView_HIS()
{
    if (waitForBuild(true))
        return;
    ReadData_list2(hisView, hisModel);
    qDebug("QEtf::onUpdateView_HIS()");
}

void QEtf::ReadData_list2(QTableView *view, ListTableModel *model)
{
    fillHistory(view, model);
    // A step of 2 sizes four columns, KA4_COL_KA1 plus 0, 2, 4 and 6, and leaves the ones between
    // them alone.
    for (int c = KA4_COL_KA1; c <= KA4_COL_KA1 + 6; c += 2)
        view->resizeColumnToContents(c);
    hideColumns(view);
}

// The stage texts go by the fund's own code (column 0 of the row), without the 4KA page's "β".
void QEtf::historyRow(ListRows &rows, const char *blob, int day) { ka4_history_cells(rows, blob, day, false); }

void QEtf::tabcurrentChanged(int index)
{
    if (index == 0) {
        // A fetch is asked for only while the table is empty; later visits to the tab keep the
        // rows it has.
        if (todayModel->rowCount() == 0 && m_ka4 && m_ka4->todayThread)
            m_ka4->todayThread->wake();
        qDebug("tabcurrentChanged: 0");
    } else if (index == 1) {
        qDebug("tabcurrentChanged: 1");
    }
}
