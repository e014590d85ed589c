// The fund list page: the fund filter of each check box from a small fixture of fund kinds, one
// refill per click, the stored boxes, the history stage texts by the fund's own code, and the
// page in its container, served by the 4KA threads while it is on screen.
#include "ctl_codes.h"
#include "dat_files.h"
#include "ka4_family.h"
#include "ka4_scans.h"
#include "list_fixture.h"
#include "q4ka.h"
#include "qetf.h"
#include "qpage4.h"
#include "settings.h"
#include "temp_app_dir.h"
#include "view_ids.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

KA4_DATA make_ka4(const char *key, float maxGain)
{
    KA4_DATA r;
    memset(&r, 0, sizeof r);
    strncpy(r.code, key, sizeof r.code - 1);
    r.day.KA1 = 1.0f;
    r.day.f1 = 2;
    r.day.f4 = 2;
    r.day.max_gain = maxGain;
    r.day.price = 1.5f;
    r.day.ddate = 20261211;
    return r;
}

// Shares, the index and funds; 30159949 is listed twice (LOF and ETF), 30510300 only after the
// end of the fund list, 30500001 not at all.
const char *const KEYS[] = {"10600000", "20000001", "10000001", "30510050", "30160105",
                            "30150001", "30159949", "30510300", "30500001"};
const JIJIN_DATA FUNDS[] = {{30510050, JIJIN_ETF}, {30160105, JIJIN_LOF}, {30150001, JIJIN_GRADED},
                            {30159949, JIJIN_LOF}, {30159949, JIJIN_ETF}, {0, 0},
                            {30510300, JIJIN_ETF}};

QStringList shown_codes(const QEtf &page)
{
    QStringList codes;
    for (int r = 0; r < page.todayModel->rowCount(); ++r)
        codes << page.todayModel->text(r, 0);
    codes.sort();
    return codes;
}

// The pair on days 5 and 4, one day of f2 = -2, an arming day and on day 1 a KA1 of -10:
// a break for the narrow limits (state 5 on day 1), not yet for the wide ones (state 3).
KA4_HIS_DATA broken_history(const char *key)
{
    KA4_HIS_DATA his;
    memset(&his, 0, sizeof his);
    strncpy(his.code, key, sizeof his.code - 1);
    const int f2[6] = {2, 2, 2, -2, 2, 2};
    const float ka1[6] = {-3.0f, -10.0f, 5.0f, 0.0f, 1.0f, 1.0f};
    for (int k = 0; k < 6; ++k) {
        KA4_HIS_DAY &d = his.days[k];
        d.f1 = d.f3 = d.f4 = 2;
        d.f2 = int8_t(f2[k]);
        d.KA1 = ka1[k];
        d.price = 10.0f;
        d.ref_price = 9.9f;
        d.ddate = 20261211 - k;
    }
    return his;
}

}  // namespace

class TstQEtf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void filter_data();
    void filter();
    void crookedFundRecords_data();
    void crookedFundRecords();
    void turningABoxOffListsAll();
    void oneRefillPerClick();
    void loadsBoxes_data();
    void loadsBoxes();
    void savesBoxes();
    void missingFundList();
    void historyStagesByTheFundsOwnCode();
    void servedByThe4kaThreadsInItsContainer();

private:
    std::unique_ptr<TempAppDir> dir;
    std::unique_ptr<ScriptedServer> server;
    std::vector<char> today = std::vector<char>(size_t(KA4_TODAY_BYTES), 0);
    std::vector<char> pool = std::vector<char>(size_t(MAP_COUNT_MAX) * sizeof(KA4_HIS_DATA), 0);
    std::vector<JIJIN_DATA> funds = std::vector<JIJIN_DATA>(JIJIN_COUNT, JIJIN_DATA{0, 0});
};

void TstQEtf::init()
{
    dir = std::make_unique<TempAppDir>();
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;
    ka4_family().attachToday(today.data());
    ka4_family().attachPool(pool.data());
    std::vector<KA4_DATA> records;
    for (int n = 0; n < int(std::size(KEYS)); ++n)
        records.push_back(make_ka4(KEYS[n], float(n)));
    QVERIFY(ka4_family().storeToday(QByteArray(KA4_TODAY_BYTES, '\0').constData()));
    memcpy(today.data(), records.data(), records.size() * sizeof(KA4_DATA));
    std::fill(funds.begin(), funds.end(), JIJIN_DATA{0, 0});
    std::copy(std::begin(FUNDS), std::end(FUNDS), funds.begin());
    g_pJijin = funds.data();
}

void TstQEtf::cleanup()
{
    g_pJijin = nullptr;
    ka4_family().attachToday(nullptr);
    ka4_family().attachPool(nullptr);
    server.reset();
    dir.reset();
}

void TstQEtf::filter_data()
{
    QTest::addColumn<int>("box");  // 1 ... 4
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("全部显示: every fund key") << 1 << QStringList{"150001", "159949", "160105", "500001", "510050", "510300"};
    QTest::newRow("ETF基金") << 2 << QStringList{"159949", "510050"};
    QTest::newRow("LOF基金") << 3 << QStringList{"159949", "160105"};
    QTest::newRow("分级基金") << 4 << QStringList{"150001"};
}

void TstQEtf::filter()
{
    QFETCH(int, box);
    QFETCH(QStringList, codes);
    QEtf page(nullptr);
    page.build();
    QCheckBox *boxes[4] = {page.box1, page.box2, page.box3, page.box4};
    boxes[box % 4]->click();  // another box first
    if (!boxes[box - 1]->isChecked())
        boxes[box - 1]->click();
    for (int b = 0; b < 4; ++b)
        QCOMPARE(boxes[b]->isChecked(), b == box - 1);
    QCOMPARE(page.mode(), box - 1);
    QCOMPARE(shown_codes(page), codes);
    // The name of a code not in the security list is empty, the row otherwise filled.
    QCOMPARE(page.todayModel->text(0, 1), QString());
    QCOMPARE(page.todayModel->text(0, 17), QStringLiteral("20261211"));
}

void TstQEtf::crookedFundRecords_data()
{
    // A record of the fund list that no kind filter may take for an ETF of 30500001.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::newRow("kind 257") << 30500001 << 257;
    QTest::newRow("kind -255") << 30500001 << -255;
    QTest::newRow("negative code") << -30500001 << int(JIJIN_ETF);
    QTest::newRow("lowest code") << int(INT32_MIN) << int(JIJIN_ETF);
}

void TstQEtf::crookedFundRecords()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    funds[5] = JIJIN_DATA{code, kind};  // the list now ends after it
    funds[6] = JIJIN_DATA{0, 0};
    QEtf page(nullptr);
    page.build();
    page.box2->click();
    QCOMPARE(page.mode(), int(JIJIN_ETF));
    QCOMPARE(shown_codes(page), (QStringList{"159949", "510050"}));
}

void TstQEtf::turningABoxOffListsAll()
{
    QEtf page(nullptr);
    page.build();
    QVERIFY(page.box1->isChecked());
    page.box3->click();
    QVERIFY(!page.box1->isChecked());
    QCOMPARE(shown_codes(page), (QStringList{"159949", "160105"}));
    page.box3->click();  // off: no box is on, every fund is listed
    for (QCheckBox *b : {page.box1, page.box2, page.box3, page.box4})
        QVERIFY(!b->isChecked());
    QCOMPARE(page.mode(), 0);
    QCOMPARE(page.todayModel->rowCount(), 6);
}

void TstQEtf::oneRefillPerClick()
{
    QEtf page(nullptr);
    page.build();
    // Each fill ends with one sort of the today table.
    int fills = 0;
    connect(page.todayModel, &QAbstractItemModel::dataChanged, this, [&fills] { ++fills; });
    page.box2->click();  // turns box 1 off on the way
    QCOMPARE(fills, 1);
    page.box4->click();
    QCOMPARE(fills, 2);
    page.box4->click();
    QCOMPARE(fills, 3);
    page.box1->click();
    QCOMPARE(fills, 4);
}

void TstQEtf::loadsBoxes_data()
{
    QTest::addColumn<QStringList>("stored");  // "-": missing
    QTest::addColumn<int>("checked");         // the one box on afterwards
    QTest::addColumn<int>("rows");
    QTest::newRow("nothing stored: all funds") << QStringList{"-", "-", "-", "-"} << 1 << 6;
    QTest::newRow("checkbox1 0, checkbox4 1: graded") << QStringList{"0", "-", "-", "1"} << 4 << 1;
    QTest::newRow("all 0: box 1") << QStringList{"0", "0", "0", "0"} << 1 << 6;
    QTest::newRow("all 1: the last wins") << QStringList{"1", "1", "1", "1"} << 4 << 1;
    QTest::newRow("ETF") << QStringList{"0", "1", "0", "0"} << 2 << 2;
}

void TstQEtf::loadsBoxes()
{
    QFETCH(QStringList, stored);
    QFETCH(int, checked);
    QFETCH(int, rows);
    for (int n = 0; n < 4; ++n)
        if (stored[n] != "-")
            ini_write(IniFile::Para, QStringLiteral("/ETF/checkbox%1").arg(n + 1), stored[n]);
    QEtf page(nullptr);
    page.build();
    const QCheckBox *boxes[4] = {page.box1, page.box2, page.box3, page.box4};
    for (int b = 0; b < 4; ++b)
        QCOMPARE(boxes[b]->isChecked(), b == checked - 1);
    // A page built while a connection is open starts with the current list.
    QCOMPARE(page.todayModel->rowCount(), rows);
    QCOMPARE(page.todayView->horizontalHeader()->sortIndicatorSection(), 10);
    if (checked == 1)
        QCOMPARE(page.todayModel->text(0, 0), QStringLiteral("500001"));  // the highest 最大涨幅
}

void TstQEtf::savesBoxes()
{
    {
        QEtf page(nullptr);
        page.build();
        page.box2->click();
    }
    const QStringList expected{"0", "1", "0", "0"};
    for (int n = 0; n < 4; ++n)
        QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/ETF/checkbox%1").arg(n + 1)), expected[n]);
}

void TstQEtf::missingFundList()
{
    g_pJijin = nullptr;
    QEtf page(nullptr);
    page.build();
    QCOMPARE(page.todayModel->rowCount(), 6);  // mode 0 does not need the fund list
    page.box2->click();
    QCOMPARE(page.todayModel->rowCount(), 0);
    // Without a connection nothing changes.
    page.box1->click();
    QCOMPARE(page.todayModel->rowCount(), 6);
    server->setOnline(false);
    page.box4->click();
    QCOMPARE(page.todayModel->rowCount(), 6);
}

void TstQEtf::historyStagesByTheFundsOwnCode()
{
    // A ChiNext-like fund (shown 300001) and a main-board fund, each with the same history.
    for (const char *key : {"30300001", "30510050"}) {
        const KA4_HIS_DATA his = broken_history(key);
        QVERIFY(ka4_family().cache().store(QByteArray(key).toInt(), &his));
    }
    QEtf page(nullptr);
    page.build();
    // An unrelated search for a "3..." code first: it must not choose the limits.
    page.sidEdit->setText("300750");
    page.OnClickedFindSid();
    QCOMPARE(page.findSid, QStringLiteral("300750"));

    struct Case {
        const char *key;
        const char *code;
        const char *ka1;
        const char *ka4;
    };
    const Case cases[] = {{"30300001", "300001", "-10.00 - 主升浪", "0.00 - 机会"},
                          {"30510050", "510050", "-10.00 -   绝顶", "0.00 - 开始出货"},
                          {"30300001", "300001", "-10.00 - 主升浪", "0.00 - 机会"}};
    for (const Case &c : cases) {
        page.showHistory(c.key);
        QCOMPARE(page.hisModel->rowCount(), 0);  // emptied at once
        QCOMPARE(page.tabWidget->currentIndex(), 1);
        page.onUpdateView_HIS();
        ListTableModel *m = page.hisModel;
        QCOMPARE(m->rowCount(), 6);
        QCOMPARE(m->text(1, 0), QString::fromLatin1(c.code));
        QCOMPARE(m->text(1, 2), QString::fromUtf8(c.ka1));
        QCOMPARE(m->text(1, 8), QString::fromUtf8(c.ka4));
        QCOMPARE(m->cell(1, 2)->background == KA4_TOP_ARGB, QByteArray(c.code) == "510050");
        // The fund page has no "β": the day after the f2 = -2 day reads the bare value.
        QCOMPARE(m->text(2, 4), QStringLiteral("0.00           "));
        QCOMPARE(page.hisView->columnWidth(16), 0);
    }
    // A fund that is not cached: the table ends up empty.
    page.showHistory("30150001");
    page.onUpdateView_HIS();
    QCOMPARE(page.hisModel->rowCount(), 0);
}

void TstQEtf::servedByThe4kaThreadsInItsContainer()
{
    std::vector<KA4_DATA> records{make_ka4("10600000", 1.0f), make_ka4("30510050", 2.0f), make_ka4("30159949", 3.0f)};
    QByteArray table(KA4_TODAY_BYTES, '\0');
    memcpy(table.data(), records.data(), records.size() * sizeof(KA4_DATA));
    server->answer(CTL_4KA_TODAY, table);
    const KA4_HIS_DATA his = broken_history("30510050");
    server->answer(CTL_4KA_HIS, QByteArray(reinterpret_cast<const char *>(&his), int(sizeof his)));

    Qpage4 page4;
    page4.build_rest();
    QEtf *etf = page4.m_pEtf;
    QVERIFY(etf);
    const int tab = page4.tab_index_of_place(4);
    QCOMPARE(page4.m_pTabWidget->tabText(tab), QStringLiteral("基金"));

    // Showing the fund tab writes its id and wakes the 4KA today thread, which fetches for it.
    page4.m_pTabWidget->setCurrentIndex(tab);
    QCOMPARE(g_nCurrentViewID.load(), int32_t(VIEW_ETF));
    QTRY_COMPARE_WITH_TIMEOUT(etf->todayModel->rowCount(), 2, 30000);
    QCOMPARE(server->count(CTL_4KA_TODAY), 1);

    // A double click asks the 4KA history thread, which serves it while the fund view is current.
    int row = -1;
    for (int r = 0; r < etf->todayModel->rowCount(); ++r)
        if (etf->todayModel->text(r, 0) == "510050")
            row = r;
    QVERIFY(row >= 0);
    etf->RowDoubleClicked(etf->todayModel->index(row, 5));
    QCOMPARE(etf->historyCode, QStringLiteral("30510050"));
    QTRY_COMPARE_WITH_TIMEOUT(etf->hisModel->rowCount(), 6, 30000);
    QCOMPARE(server->sent().last().code, int(CTL_4KA_HIS));
    QCOMPARE(server->sent().last().request.left(8), QByteArray("30510050"));
    QCOMPARE(etf->hisModel->text(1, 2), QStringLiteral("-10.00 -   绝顶"));

    // Both 4KA threads serve the 4KA view and the fund view, and no other.
    for (int32_t id : {VIEW_KA4, VIEW_ETF})
        QVERIFY(list_view_current(ka4_spec(), id));
    for (int32_t id : {VIEW_YOUXIANG, VIEW_GONGZHEN, VIEW_NONE})
        QVERIFY(!list_view_current(ka4_spec(), id));
}

QTEST_MAIN(TstQEtf)
#include "tst_qetf.moc"
