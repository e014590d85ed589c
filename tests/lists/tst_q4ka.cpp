// The "4KA" page: the fund/stock filter, its three exclusive check boxes and their settings,
// the shown floor of the signals, the colours, the sort across refills, and the history tab.
#include "ctl_codes.h"
#include "ka4_family.h"
#include "ka4_scans.h"
#include "list_fixture.h"
#include "q4ka.h"
#include "settings.h"
#include "temp_app_dir.h"
#include "view_ids.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// Builds a today record in which only the key, KA1, f1 and the maximum gain vary. The other set
// fields are the same in every record, and what is not set stays 0.
KA4_DATA make_ka4(const char *key, float ka1, int f1, float maxGain)
{
    KA4_DATA r;
    memset(&r, 0, sizeof r);
    // Copies at most size - 1 characters; the memset above supplies the closing zero.
    strncpy(r.code, key, sizeof r.code - 1);
    r.day.KA1 = ka1;
    r.day.KA2 = 1.0f;
    r.day.f1 = int8_t(f1);
    r.day.f4 = 2;
    r.day.max_gain = maxGain;
    r.day.price = 10.0f;
    r.day.ddate = 20261211;
    return r;
}

// Eight characters: the market prefix comes first and the last six are the code the page shows.
// The exception is 10000001, the index, which is shown as 999999. init() uses the position n as
// KA1 and as maximum gain, so the order here fixes the sort results.
const char *const KEYS[] = {"10000001", "10600000", "20000001", "30510050", "20300001", "30159949"};

// Lays the records out as the server sends them: packed from the start of a table of fixed size,
// with zeros behind them. The records must fit into KA4_TODAY_BYTES.
QByteArray table_of(const std::vector<KA4_DATA> &records)
{
    QByteArray bytes(KA4_TODAY_BYTES, '\0');
    memcpy(bytes.data(), records.data(), records.size() * sizeof(KA4_DATA));
    return bytes;
}

QStringList shown_codes(const Q4ka &page)
{
    QStringList codes;
    for (int r = 0; r < page.todayModel->rowCount(); ++r)
        codes << page.todayModel->text(r, 0);
    // Sorted, so that the filter test compares which codes are shown and not the order the table
    // has them in.
    codes.sort();
    return codes;
}

}  // namespace

class TstQ4ka : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filter_data();
    void filter();
    void loadsBoxes_data();
    void loadsBoxes();
    void savesBoxesOnClose();
    void oneClickRefillsOnce();
    void floorIsShownNotWritten();
    void colours_data();
    void colours();
    void sortSurvivesBoxRefill();
    void historyShowsStagesOfItsCode();

private:
    void setToday(const std::vector<KA4_DATA> &records);
    std::unique_ptr<TempAppDir> dir;
    std::unique_ptr<ScriptedServer> server;
    // These buffers last as long as the test object, while init() and cleanup() attach and detach
    // them around each test.
    std::vector<char> today = std::vector<char>(size_t(KA4_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(KA4_HIS_DATA), 0);
};

void TstQ4ka::init()
{
    dir = std::make_unique<TempAppDir>();
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;
    // ka4_family() is shared by all tests and by the page, so it has to point to this object's
    // buffers before anything is fetched or a page is built.
    ka4_family().attachToday(today.data());
    ka4_family().attachPool(pool.data());
    std::vector<KA4_DATA> records;
    for (int n = 0; n < int(std::size(KEYS)); ++n)
        records.push_back(make_ka4(KEYS[n], float(n), n % 3, float(n)));
    setToday(records);
}

void TstQ4ka::cleanup()
{
    // Takes the buffers away from the shared family, which would otherwise keep pointers into this
    // test object.
    ka4_family().attachToday(nullptr);
    ka4_family().attachPool(nullptr);
    server.reset();
    dir.reset();
}

// Brings the records in by the real path: the server's answer is fetched by the family and lands
// in the attached buffer. The tests call it before build(), which fills the table from that
// buffer.
void TstQ4ka::setToday(const std::vector<KA4_DATA> &records)
{
    server->answer(CTL_4KA_TODAY, table_of(records));
    QCOMPARE(ka4_family().fetchToday(), 0);
}

void TstQ4ka::filter_data()
{
    QTest::addColumn<int>("box");  // 0 ... 2 the box clicked on, -1 all three off
    QTest::addColumn<QStringList>("codes");
    const QStringList all{"000001", "300001", "510050", "159949", "600000", "999999"};
    QTest::newRow("全部显示") << 0 << all;
    // Keys with prefix 1 or 2 pass, the index among them; only the two with prefix 3 drop out.
    QTest::newRow("A股显示: the index too") << 1 << QStringList{"000001", "300001", "600000", "999999"};
    QTest::newRow("ETF显示: market prefix 3") << 2 << QStringList{"159949", "510050"};
    // With no box checked nothing is filtered, the same result as for the first box.
    QTest::newRow("none checked") << -1 << all;
}

void TstQ4ka::filter()
{
    QFETCH(int, box);
    QFETCH(QStringList, codes);
    Q4ka page;
    page.build();
    QCheckBox *boxes[3] = {page.showAll, page.showA, page.showEtf};
    if (box >= 0) {
        // The first box is already on in a new page, and checking it again would change nothing.
        // Going through another box makes each row a real switch.
        boxes[(box + 1) % 3]->setChecked(true);  // something else first
        boxes[box]->setChecked(true);
    } else {
        page.showAll->setChecked(false);
    }
    // Exactly the chosen box may be on; with -1 the comparison is false for all three.
    for (int b = 0; b < 3; ++b)
        QCOMPARE(boxes[b]->isChecked(), b == box);
    codes.sort();
    QCOMPARE(shown_codes(page), codes);
}

void TstQ4ka::loadsBoxes_data()
{
    QTest::addColumn<QStringList>("stored");  // "-" for a missing key
    QTest::addColumn<QString>("checked");     // the one box that ends up checked
    // Without any stored 1 the page falls back to the first box. With several, each box set later
    // pushes out the earlier ones, so the last stored 1 decides.
    QTest::newRow("nothing stored") << QStringList{"-", "-", "-"} << "全部显示";
    QTest::newRow("all 0") << QStringList{"0", "0", "0"} << "全部显示";
    QTest::newRow("missing first, ETF") << QStringList{"-", "-", "1"} << "ETF显示";
    QTest::newRow("A") << QStringList{"0", "1", "0"} << "A股显示";
    QTest::newRow("all 1: the last wins") << QStringList{"1", "1", "1"} << "ETF显示";
    QTest::newRow("first and A") << QStringList{"1", "1", "0"} << "A股显示";
}

void TstQ4ka::loadsBoxes()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, checked);
    // A "-" leaves the key out of the file, which is a different case from a stored 0. The keys
    // count from 1, the columns from 0. All of this must be written before build() reads it.
    for (int n = 0; n < 3; ++n)
        if (stored[n] != "-")
            ini_write(IniFile::Para, QStringLiteral("/4KA/checkbox%1").arg(n + 1), stored[n]);
    Q4ka page;
    page.build();
    int on = 0;
    for (QCheckBox *b : {page.showAll, page.showA, page.showEtf}) {
        on += b->isChecked();
        if (b->isChecked())
            QCOMPARE(b->text(), checked);
    }
    QCOMPARE(on, 1);
    // The table was filled from the file with the loaded filter.
    QCOMPARE(page.todayModel->rowCount(), checked == "ETF显示" ? 2 : checked == "A股显示" ? 4 : 6);
}

void TstQ4ka::savesBoxesOnClose()
{
    {
        // The inner block ends the page's life before the file is read: the boxes are saved when
        // the page goes. The unchecked ones are written as 0, too.
        Q4ka page;
        page.build();
        page.showA->setChecked(true);
    }
    QCOMPARE(ini_text(IniFile::Para, "/4KA/checkbox1"), QStringLiteral("0"));
    QCOMPARE(ini_text(IniFile::Para, "/4KA/checkbox2"), QStringLiteral("1"));
    QCOMPARE(ini_text(IniFile::Para, "/4KA/checkbox3"), QStringLiteral("0"));
}

void TstQ4ka::oneClickRefillsOnce()
{
    Q4ka page;
    page.build();
    // Created after build(), so the first fill is not counted.
    QSignalSpy refills(&page, &Q4ka::updateView_etf);
    // One click changes two boxes, yet the table may be refilled only once, not once per changed
    // box.
    page.showEtf->click();  // unchecks "全部显示" on the way
    QCOMPARE(refills.count(), 1);
    page.showA->click();
    QCOMPARE(refills.count(), 2);
    page.showA->click();  // off again: everything, one refill
    QCOMPARE(refills.count(), 3);
    QCOMPARE(page.todayModel->rowCount(), 6);
}

void TstQ4ka::floorIsShownNotWritten()
{
    KA4_DATA r = make_ka4("10600000", 1.0f, 2, 5.0f);
    r.day.KA2 = -1500.0f;
    setToday({r});
    Q4ka page;
    page.build();
    const int row = 0;
    // Column 4 shows KA2 with a floor of -999. The limit belongs to the display only: the record
    // in the buffer must still hold -1500 after the first fill and after onUpdateView().
    QCOMPARE(page.todayModel->data(page.todayModel->index(row, 4)).toFloat(), -999.0f);
    KA4_DATA mapped;
    memcpy(&mapped, today.data(), sizeof mapped);
    QCOMPARE(mapped.day.KA2, -1500.0f);
    page.onUpdateView();
    memcpy(&mapped, today.data(), sizeof mapped);
    QCOMPARE(mapped.day.KA2, -1500.0f);
}

void TstQ4ka::colours_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("flag 2") << 2 << "0" << QColor(255, 0, 0);
    QTest::newRow("flag 1") << 1 << "0" << QColor(255, 255, 0);
    QTest::newRow("flag -2") << -2 << "0" << QColor(0, 255, 0);
    // Fully transparent, for states without a colour. The same number can differ by kind: 2 is red
    // as a flag but has no colour as an event.
    QTest::newRow("flag 0") << 0 << "0" << QColor(1, 0, 0, 0);
    QTest::newRow("event 1") << 1 << "1" << QColor(255, 0, 0);
    QTest::newRow("event -1") << -1 << "1" << QColor(0, 255, 0);
    QTest::newRow("event 2") << 2 << "1" << QColor(1, 0, 0, 0);
}

void TstQ4ka::colours()
{
    QFETCH(int, state);
    QFETCH(QString, kind);
    QFETCH(QColor, colour);
    QStandardItemModel model(2, 3);
    model.setItem(1, 2, new QStandardItem("x"));
    set_color_4ka(&model, state, 1, 2, kind);
    const QBrush brush = model.item(1, 2)->background();
    QCOMPARE(brush.style(), Qt::SolidPattern);
    // Compared as rgba so that alpha counts as well; the brush is solid even when its colour is
    // transparent.
    QCOMPARE(brush.color().rgba(), colour.rgba());
    // The cell has no item, and the call must not create one.
    set_color_4ka(&model, state, 0, 0, kind);  // no item there: nothing happens
    QVERIFY(!model.item(0, 0));

    // The today table colours its cells the same way.
    KA4_DATA r = make_ka4("10600000", 1.0f, kind == "0" ? state : 0, 5.0f);
    r.day.turn_point = int8_t(kind == "1" ? state : 0);
    setToday({r});
    Q4ka page;
    page.build();
    const int col = kind == "0" ? 2 : 14;
    QCOMPARE(page.todayModel->cell(0, col)->background, colour.rgba());
}

void TstQ4ka::sortSurvivesBoxRefill()
{
    Q4ka page;
    page.build();
    // At first by 最大涨幅, descending.
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorSection(), 10);
    // The last key has the largest gain, 5, and so comes first.
    QCOMPARE(page.todayModel->text(0, 0), QStringLiteral("159949"));
    page.todayView->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);  // as a header click does
    page.showA->click();
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorSection(), 2);
    // The A filter leaves KA1 values 0, 1, 2 and 4. In ascending order the index comes first and
    // 300001 is in row 3, so the refill kept the chosen column and direction.
    QCOMPARE(page.todayModel->text(0, 0), QStringLiteral("999999"));  // KA1 0
    QCOMPARE(page.todayModel->text(3, 0), QStringLiteral("300001"));  // KA1 4
    page.showAll->click();
    QCOMPARE(page.todayModel->rowCount(), 6);
    // The ETF with KA1 5 is back and sorts to the end.
    QCOMPARE(page.todayModel->text(5, 0), QStringLiteral("159949"));
}

void TstQ4ka::historyShowsStagesOfItsCode()
{
    // The pair on days 3 and 2, a break of -10 on day 0 after arming on day 1.
    KA4_HIS_DATA his;
    // Days from index 5 on stay zero, and the history table leaves them out: five rows, not the
    // full length.
    memset(&his, 0, sizeof his);
    strcpy(his.code, "10600000");
    // One row per day with f1 to f4, day 0 being the newest. The -2 in f2 on day 2 is the only
    // flag that differs.
    const int flags[5][4] = {{2, 2, 2, 2}, {2, 2, 2, 2}, {2, -2, 2, 2}, {2, 2, 2, 2}, {2, 2, 2, 2}};
    const float ka1[5] = {-10.0f, 5.0f, 0.0f, 1.0f, 1.0f};
    for (int k = 0; k < 5; ++k) {
        KA4_HIS_DAY &d = his.days[k];
        d.f1 = int8_t(flags[k][0]);
        d.f2 = int8_t(flags[k][1]);
        d.f3 = int8_t(flags[k][2]);
        d.f4 = int8_t(flags[k][3]);
        d.KA1 = ka1[k];
        d.price = d.ref_price = 10.0f;
        d.ddate = 20261211 - k;
    }
    // Below the floor; column 6 of the first row must show -999.00.
    his.days[0].KA3 = -2000.0f;
    // The cache is keyed by the number that the code's eight digits form.
    QVERIFY(ka4_family().cache().store(10600000, &his));
    KA4_HIS_DATA other = his;
    strcpy(other.code, "10000001");
    // The second history differs only in its code and in this flag, so the missing stage at the
    // end of the test is due to f4.
    other.days[0].f4 = 0;
    QVERIFY(ka4_family().cache().store(10000001, &other));

    Q4ka page;
    page.build();
    // Everything below must hold after a repeated build() too.
    page.build();
    QSignalSpy shown(&page, &Q4ka::updateView_HIS_etf);
    page.showHistory("10600000");
    QCOMPARE(page.tabWidget->currentIndex(), 1);
    // Called directly, as the slot for the thread's signal. It fills the table from the cache,
    // where both histories already are, so no request is needed.
    page.onUpdateView_HIS();
    QCOMPARE(shown.count(), 1);
    ListTableModel *m = page.hisModel;
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(m->text(0, 0), QStringLiteral("600000"));
    QCOMPARE(m->text(0, 2), QStringLiteral("-10.00 -   绝顶"));
    QCOMPARE(m->cell(0, 2)->background, KA4_TOP_ARGB);
    // Only the number is compared; the cell may carry more text behind it.
    QCOMPARE(m->text(0, 6).left(7), QStringLiteral("-999.00"));
    QCOMPARE(m->text(0, 8), QStringLiteral("0.00 - 开始出货"));
    QCOMPARE(m->text(1, 2), QStringLiteral("5.00 - 主升浪"));
    QCOMPARE(m->text(1, 4), QStringLiteral("0.00       β  "));
    QCOMPARE(m->data(m->index(1, 4), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 255, 255));
    QCOMPARE(m->data(m->index(1, 4), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m->data(m->index(0, 4), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0));
    QCOMPARE(m->text(0, 17), QStringLiteral("20261211"));
    // Width 0 hides the column, though the model still has it.
    QCOMPARE(page.hisView->columnWidth(16), 0);
    QVERIFY(!page.hisView->currentIndex().isValid());  // no row is selected

    // A double click on the index row: the old rows stay until the new history arrives.
    page.tabWidget->setCurrentIndex(0);
    int indexRow = -1;
    // The row is searched for because its place depends on the sort.
    for (int r = 0; r < page.todayModel->rowCount(); ++r)
        if (page.todayModel->text(r, 0) == "999999")
            indexRow = r;
    QVERIFY(indexRow >= 0);
    page.RowDoubleClicked(page.todayModel->index(indexRow, 3));
    // The row shows 999999, but the page and the thread must get the real key, 10000001.
    QCOMPARE(page.historyCode, QStringLiteral("10000001"));
    QCOMPARE(page.hisThread->sid(), QStringLiteral("10000001"));
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(m->text(0, 0), QStringLiteral("600000"));
    page.onUpdateView_HIS();
    QCOMPARE(m->text(0, 0), QStringLiteral("999999"));
    QCOMPARE(m->text(0, 2), QStringLiteral("-10.00           "));  // f4 0: no stage
}

QTEST_MAIN(TstQ4ka)
#include "tst_q4ka.moc"
