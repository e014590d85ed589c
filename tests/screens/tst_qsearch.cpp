// The automatic-search page: its tabs and the list each selects, the fills of every tab with
// their colour rules, the code search, and the turning-point tab whose "刷新" shows the new
// filter at once.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "list_fixture.h"
#include "list_table_model.h"
#include "qsearch.h"
#include "search_lists.h"
#include "search_rows.h"
#include "search_thread.h"
#include "view_ids.h"
#include "youxianggonghao_family.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

template <class T> void put_list(ListFamily &family, const std::vector<T> &records)
{
    QByteArray bytes(family.todayBytes(), '\0');
    if (!records.empty())
        memcpy(bytes.data(), records.data(), records.size() * sizeof(T));
    QVERIFY(family.storeToday(bytes.constData()));
}

JUNZHIFANHONG_DATA junzhi(const char *key, float day, float week, float month, float quarter)
{
    JUNZHIFANHONG_DATA r{};
    strncpy(r.code, key, sizeof r.code);
    r.day_rate = day;
    r.week_rate = week;
    r.month_rate = month;
    r.quarter_rate = quarter;
    r.price = 12.345f;
    r.time = 150000;
    r.date = 20261211;
    return r;
}

YOUXIANGGONGHAO_DATA gonghao(const char *key, float t0, float g0)
{
    YOUXIANGGONGHAO_DATA r{};
    strncpy(r.code, key, sizeof r.code);
    r.day.t0 = t0;
    r.day.g0 = g0;
    r.day.g1 = -1.0f;
    r.day.gain = 1.0f;
    r.day.date = 20261211;
    return r;
}

ZHUANJIAO_DATA turning(const char *key, float gain10, int day, float ref)
{
    ZHUANJIAO_DATA r{};
    strncpy(r.code, key, sizeof r.code);
    r.gain10 = gain10;
    r.turn[day] = 1;
    r.ref_price = ref;
    return r;
}

QStringList column0(const ListTableModel *m)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->text(r, 0);
    return out;
}

QRgb background(const ListTableModel *m, int row, int column) { return m->cell(row, column)->background; }

}  // namespace

class TstQSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void colourRules_data();
    void colourRules();
    void tabsSelectTheirLists();
    void meanTurnsRedAndSearch();
    void fillBeforeBuildShownOnceBuilt();
    void turningAngleSkipsHiddenRecords();
    void volumeMarks();
    void powerConsumption();
    void turningPointTabAndRefresh();

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
    std::vector<char> gonghaoFile = std::vector<char>(588000, 0);
};

void TstQSearch::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;
    clear_search_lists();
    std::fill(gonghaoFile.begin(), gonghaoFile.end(), 0);
    youxianggonghao_family().attachToday(gonghaoFile.data());
}

void TstQSearch::cleanup()
{
    g_nCurrentViewID = 0;
    youxianggonghao_family().attachToday(nullptr);
    server.reset();
    clock.reset();
}

void TstQSearch::colourRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QColor>("colour");
    const QColor red(255, 0, 0), green(0, 255, 0), none(1, 0, 0, 0);
    QTest::newRow("value 1 flag 1") << "value/flag" << 1.0f << 1 << red;
    QTest::newRow("value -1 flag 1") << "value/flag" << -1.0f << 1 << green;
    QTest::newRow("value -1 flag -1") << "value/flag" << -1.0f << -1 << green;
    QTest::newRow("value 1 flag -1") << "value/flag" << 1.0f << -1 << none;
    QTest::newRow("value 0 flag 1") << "value/flag" << 0.0f << 1 << none;
    QTest::newRow("value -1 flag 0") << "value/flag" << -1.0f << 0 << none;
    QTest::newRow("buy") << "buy" << 1.0f << 0 << red;
    QTest::newRow("sell") << "buy" << -1.0f << 0 << none;
    QTest::newRow("G 0") << "positive" << 0.0f << 0 << none;
    QTest::newRow("G 0.01") << "positive" << 0.01f << 0 << red;
    QTest::newRow("T0 -5") << "T0" << -5.0f << 0 << QColor(0, 0, 255);
    QTest::newRow("T0 -10") << "T0" << -10.0f << 0 << QColor(0, 0, 255);
    QTest::newRow("T0 -12") << "T0" << -12.0f << 0 << QColor(160, 32, 240);
    QTest::newRow("T0 0") << "T0" << 0.0f << 0 << none;
    QTest::newRow("T0 3") << "T0" << 3.0f << 0 << none;
}

void TstQSearch::colourRules()
{
    QFETCH(QString, rule);
    QFETCH(float, value);
    QFETCH(int, flag);
    QFETCH(QColor, colour);
    QColor got;
    if (rule == "value/flag")
        got = value_flag_color(int(value), flag);
    else if (rule == "buy")
        got = buy_color(int(value));
    else if (rule == "positive")
        got = positive_color(value);
    else
        got = t0_color(value);
    QCOMPARE(got.rgba(), colour.rgba());
}

void TstQSearch::tabsSelectTheirLists()
{
    server->answer(CTL_SOUSUO_1, QByteArray(60000, '\0'));
    std::vector<ZHUANXIANGJIAO_DATA> angle(1);
    angle[0].head = junzhi("10600000", 1, 1, 1, 1);
    angle[0].shown = 1;
    server->answer(CTL_SOUSUO_3, QByteArray(reinterpret_cast<const char *>(angle.data()), int(sizeof angle[0])));
    QSearch page;
    page.build();
    QStringList titles;
    for (int i = 0; i < page.m_pTabWidget->count(); ++i)
        titles << page.m_pTabWidget->tabText(i);
    QCOMPARE(titles, (QStringList{"均值翻红", "均值翻红转向角", "翻红-量", "转角涨幅", "功耗"}));
    QCOMPARE(page.m_pThread->nListSel.load(), int32_t(SEARCH_JUNZHIFANHONG));

    // Each tab selects its own list; off the screening view nothing is fetched.
    const int32_t expected[5] = {0, 2, 3, 4, 5};
    for (int i : {3, 1, 4, 2, 0}) {
        page.m_pTabWidget->setCurrentIndex(i);
        QCOMPARE(page.m_pThread->nListSel.load(), expected[i]);
    }
    page.tabcurrentChanged(-1);
    QCOMPARE(page.m_pThread->nListSel.load(), int32_t(SEARCH_JUNZHIFANHONG));
    QCOMPARE(server->sent().size(), 0);

    // On screen the thread serves the list of the tab shown, and the tab fills from it.
    page.m_pTabWidget->setCurrentIndex(1);
    g_nCurrentViewID = VIEW_SEARCH;
    page.m_pThread->wake();
    QTRY_COMPARE_WITH_TIMEOUT(page.m_pModel[QSearch::T_ZHUANXIANGJIAO]->rowCount(), 1, 30000);
    for (const SentRequest &r : server->sent())
        QCOMPARE(r.code, int(CTL_SOUSUO_3));
    QCOMPARE(page.m_pModel[QSearch::T_ZHUANXIANGJIAO]->text(0, 0), QStringLiteral("600000"));
    // A switch on screen asks for the new tab's list.
    page.m_pTabWidget->setCurrentIndex(2);
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_SOUSUO_2) >= 1, 30000);
}

void TstQSearch::meanTurnsRedAndSearch()
{
    ListFamily &family = *search_family(SEARCH_JUNZHIFANHONG);
    put_list(family, std::vector<JUNZHIFANHONG_DATA>{junzhi("10000001", 9.0f, 5.0f, -9.0f, -5.0f),
                                                     junzhi("10600000", 8.99f, 4.99f, -8.99f, -4.99f),
                                                     junzhi("20000001", 0.0f, 0.0f, 0.0f, 0.0f)});
    QSearch page;
    page.build();
    page.onUpdateView();
    ListTableModel *m = page.m_pModel[QSearch::T_JUNZHIFANHONG];
    QCOMPARE(column0(m), (QStringList{"999999", "600000", "000001"}));
    const QRgb expected[2][4] = {{qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255)},
                                 {qRgb(255, 255, 0), qRgba(1, 0, 0, 0), qRgb(0, 255, 255), qRgba(1, 0, 0, 0)}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
            QCOMPARE(background(m, r, 2 + k), expected[r][k]);
    QCOMPARE(m->cell(0, 6)->value.toFloat(), 12.35f);  // rounded to 2 decimals
    QCOMPARE(m->text(0, 7), QStringLiteral("150000"));
    QCOMPARE(m->text(0, 8), QStringLiteral("20261211"));

    // The code search: five digits do nothing; six make the row current, by Return as well.
    page.m_pSidEdit->setText("60000");
    page.OnClickedFindSid();
    QVERIFY(page.m_strFindSid.isEmpty());
    page.m_pSidEdit->setText("000001");
    QTest::keyClick(&page, Qt::Key_Return);
    QCOMPARE(page.m_strFindSid, QStringLiteral("000001"));
    QCOMPARE(page.m_pView[QSearch::T_JUNZHIFANHONG]->currentIndex().row(), 2);

    // A shorter list loses the surplus rows; offline the table stays; an empty list, no rows.
    put_list(family, std::vector<JUNZHIFANHONG_DATA>{junzhi("10600000", 1, 1, 1, 1)});
    page.onUpdateView();
    QCOMPARE(column0(m), QStringList{"600000"});
    put_list(family, std::vector<JUNZHIFANHONG_DATA>{});
    server->setOnline(false);
    page.onUpdateView();
    QCOMPARE(m->rowCount(), 1);
    server->setOnline(true);
    page.onUpdateView();
    QCOMPARE(m->rowCount(), 0);
    // The big-order table never has rows.
    page.onUpdateView_HIS();
    QCOMPARE(page.m_pModel[QSearch::T_DADAN]->rowCount(), 0);
}

// The window builds the tabs when it is idle: the thread runs from the constructor, and a fill
// that came before the tables shows once they are built.
void TstQSearch::fillBeforeBuildShownOnceBuilt()
{
    ListFamily &family = *search_family(SEARCH_JUNZHIFANHONG);
    put_list(family, std::vector<JUNZHIFANHONG_DATA>{junzhi("10000001", 9.0f, 5.0f, -9.0f, -5.0f),
                                                     junzhi("10600000", 8.99f, 4.99f, -8.99f, -4.99f)});
    QSearch page;
    QVERIFY(page.m_pThread->isRunning());
    QVERIFY(!page.built());
    QVERIFY(!page.m_pTabWidget);
    page.onUpdateView();  // as the thread's signal
    ListTableModel *m = page.m_pModel[QSearch::T_JUNZHIFANHONG];
    QCOMPARE(m->rowCount(), 0);
    QVERIFY(page.build_step());
    QVERIFY(!page.built());
    QCOMPARE(m->rowCount(), 0);
    QVERIFY(page.build_step());
    QVERIFY(page.built());
    QVERIFY(!page.build_step());
    QCOMPARE(page.m_pView[QSearch::T_JUNZHIFANHONG]->model(), m);
    QCOMPARE(column0(m), (QStringList{"999999", "600000"}));
    QCOMPARE(page.m_pTabWidget->count(), 5);
    QCOMPARE(page.m_pThreshold1Edit->text(), QStringLiteral("10"));
}

void TstQSearch::turningAngleSkipsHiddenRecords()
{
    std::vector<ZHUANXIANGJIAO_DATA> list(3);
    const char *keys[3] = {"10600000", "10600001", "10600002"};
    for (int k = 0; k < 3; ++k) {
        list[size_t(k)].head = junzhi(keys[k], 1, 1, 1, 1);
        list[size_t(k)].pho1 = 30.0f + float(k);
        list[size_t(k)].shown = k == 1 ? 0 : 1;
    }
    put_list(*search_family(SEARCH_ZHUANXIANGJIAO), list);
    QSearch page;
    page.build();
    page.m_pTabWidget->setCurrentIndex(1);
    page.onUpdateView();
    ListTableModel *m = page.m_pModel[QSearch::T_ZHUANXIANGJIAO];
    QCOMPARE(column0(m), (QStringList{"600000", "600002"}));
    QCOMPARE(m->text(1, 6), QStringLiteral("32"));
}

void TstQSearch::volumeMarks()
{
    FANHONGLIANG_DATA r{};
    strcpy(r.code, "20300750");
    r.sm[0] = {1, 1};
    r.sm[1] = {-1, 1};
    r.sm[2] = {-1, -1};
    r.ym[0] = {1, -1};
    r.ym[1] = {0, 1};
    r.ym[2] = {1, 1};
    put_list(*search_family(SEARCH_FANHONGLIANG), std::vector<FANHONGLIANG_DATA>{r});
    QSearch page;
    page.build();
    page.m_pTabWidget->setCurrentIndex(2);
    page.onUpdateView();
    ListTableModel *m = page.m_pModel[QSearch::T_FANHONGLIANG];
    QCOMPARE(m->text(0, 0), QStringLiteral("300750"));
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), none = qRgba(1, 0, 0, 0);
    const QRgb expected[6] = {red, green, green, none, none, red};
    for (int k = 0; k < 6; ++k)
        QCOMPARE(background(m, 0, 2 + k), expected[k]);
    QCOMPARE(m->text(0, 3), QStringLiteral("-1"));
}

void TstQSearch::powerConsumption()
{
    put_list(youxianggonghao_family(), std::vector<YOUXIANGGONGHAO_DATA>{gonghao("10600000", -5.0f, 0.0f),
                                                                         gonghao("10600001", -12.0f, 3.0f),
                                                                         gonghao("10600002", 3.0f, 1.0f)});
    QSearch page;
    page.build();
    page.m_pTabWidget->setCurrentIndex(4);
    page.onUpdateView();
    ListTableModel *m = page.m_pModel[QSearch::T_GONGHAO];
    // At first by "G0", descending.
    QCOMPARE(column0(m), (QStringList{"600001", "600002", "600000"}));
    QCOMPARE(m->text(0, 3), QStringLiteral("112"));
    QCOMPARE(background(m, 0, 3), qRgb(160, 32, 240));
    QCOMPARE(m->text(2, 3), QStringLiteral("105"));
    QCOMPARE(background(m, 2, 3), qRgb(0, 0, 255));
    QCOMPARE(m->text(1, 3), QStringLiteral("97"));
    QCOMPARE(background(m, 1, 3), qRgba(1, 0, 0, 0));
    QCOMPARE(background(m, 2, 4), qRgba(1, 0, 0, 0));  // G0 exactly 0
    QCOMPARE(background(m, 0, 4), qRgb(255, 0, 0));
    QCOMPARE(background(m, 0, 5), qRgba(1, 0, 0, 0));  // G1 -1

    // A sort the user chose survives the next fill.
    page.m_pView[QSearch::T_GONGHAO]->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    page.onUpdateView();
    QCOMPARE(column0(m), (QStringList{"600002", "600000", "600001"}));
    // The user's row stays on their security through a refill.
    QTableView *view = page.m_pView[QSearch::T_GONGHAO];
    view->selectRow(0);
    page.onUpdateView();
    QCOMPARE(m->text(view->currentIndex().row(), 0), QStringLiteral("600002"));

    // Without the mapped file the table keeps its rows.
    youxianggonghao_family().attachToday(nullptr);
    page.onUpdateView();
    QCOMPARE(m->rowCount(), 3);
}

void TstQSearch::turningPointTabAndRefresh()
{
    put_list(*search_family(SEARCH_ZHUANJIAO),
             std::vector<ZHUANJIAO_DATA>{turning("10600000", 5.0f, 2, 10.0f),    // today, +5 %
                                         turning("10600001", 12.0f, 2, 10.0f),   // 10-day gain too high
                                         turning("10600002", 0.0f, 2, 10.0f),    // today, +1 %
                                         turning("10600003", 10.0f, 0, 10.0f),   // two days before, +3 %
                                         turning("10600004", -3.0f, 4, 10.0f)});  // day after next, no price
    put_list(zuixinjia_family(), std::vector<ZUIXINJIA_DATA>{{10600000, 10.5f}, {10600001, 11.0f},
                                                             {10600002, 10.1f}, {10600003, 10.3f}});
    QSearch page;
    page.build();
    page.m_pTabWidget->setCurrentIndex(3);
    QCOMPARE(page.m_pThread->nListSel.load(), int32_t(SEARCH_ZHUANJIAO));
    QCOMPARE(page.m_pCompare1->currentText(), QStringLiteral("小于等于"));
    QCOMPARE(page.m_pCompare2->currentText(), QStringLiteral("大于等于"));
    QCOMPARE(page.m_pThreshold1Edit->text(), QStringLiteral("10"));
    page.onUpdateView();
    ListTableModel **t = page.m_pModel + QSearch::T_ZHUANJIAO;
    // Near a turning point, highest gain first; today and two days before pass 2 %.
    QCOMPARE(column0(t[0]), (QStringList{"600000", "600003", "600002", "600004"}));
    QCOMPARE(t[0]->text(0, 1), QStringLiteral("5"));
    QCOMPARE(t[0]->text(3, 1), QStringLiteral("0"));
    QCOMPARE(column0(t[3]), QStringList{"600000"});
    QCOMPARE(column0(t[5]), QStringList{"600003"});
    QCOMPARE(t[1]->rowCount(), 0);

    // Editing alone changes nothing; "刷新" shows the new filter at once, without a fetch.
    page.m_pThreshold2Edit->setText("0.5");
    page.m_pCompare1->setCurrentIndex(ZJ_AT_LEAST);
    page.m_pThreshold1Edit->setText("5");
    page.onUpdateView();
    QCOMPARE(column0(t[0]).size(), 4);
    page.m_pRefreshButton->click();
    QCOMPARE(page.m_fThreshold1, 5.0f);
    QCOMPARE(page.m_nCompare1, int32_t(ZJ_AT_LEAST));
    QCOMPARE(column0(t[0]), (QStringList{"600001", "600000", "600003"}));
    QCOMPARE(column0(t[3]), (QStringList{"600001", "600000"}));
    QCOMPARE(column0(t[5]), QStringList{"600003"});
    QCOMPARE(server->sent().size(), 0);

    // A threshold that is no number counts as 0; "小于等于" 0 on today's gain.
    page.m_pThreshold1Edit->setText("abc");
    page.m_pCompare1->setCurrentIndex(ZJ_AT_MOST);
    page.m_pCompare2->setCurrentIndex(ZJ_AT_MOST);
    page.m_pThreshold2Edit->setText("0");
    page.m_pRefreshButton->click();
    QCOMPARE(page.m_fThreshold1, 0.0f);
    QCOMPARE(column0(t[0]), (QStringList{"600002", "600004"}));
    QCOMPARE(column0(t[1]), (QStringList{"600004"}));
    QCOMPARE(t[3]->rowCount(), 0);
}

QTEST_MAIN(TstQSearch)
#include "tst_qsearch.moc"
