// The engine gauges: the looks of one cell from a table of values, the page's clamps and
// query, the blink, and the thread's mended request (a failure shows nothing new, a query
// handed over during a request is neither lost nor torn).
#include "cached_calendar.h"
#include "ctl_codes.h"
#include "fadongji_gauge.h"
#include "fadongji_thread.h"
#include "fake_clock.h"
#include "fixed_text.h"
#include "globals.h"
#include "list_fixture.h"
#include "msgbox.h"
#include "qfadongji.h"
#include "qyouxiang.h"
#include "view_ids.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// The tests compare these strings with styleSheet() character for character, so a changed space or
// another notation for the same colour fails them.
const QString PURPLE = "background-color: rgb(160,32,240)";
const QString BLUE = "background-color: rgb(0,0,255)";
const QString RED = "background-color: rgb(255,0,0)";
const QString ORANGE = "background-color: rgb(255,128,0)";
const QString YELLOW = "background-color: rgb(255,255,0)";
const QString GREEN = "background-color: rgb(0,255,0)";
const QString WHITE = "background-color: rgb(255,255,255)";
const QString NONE = "background-color: transparent";

// Builds an answer by filling in a query, so the key and date are already those asked for. Fuel
// rises by 1 from column to column, in both gauges: a base of 60 gives 60, 61, 62 and so on, which
// shows up columns drawn in the wrong place. Power is the same in each column.
FADONGJI_DATA answer_of(const char *key, int32_t date, float fuelBase, float power)
{
    FADONGJI_DATA a = make_fadongji_query(key, date);
    for (FADONGJI_GAUGE &g : a.gauges)
        for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
            g.columns[i].youxiang = fuelBase + float(i);
            g.columns[i].gonghao = power;
        }
    return a;
}

// One fuel cell without its page: a stretchable spacer as layout item 0 and the label below it as
// item 1, the order in which the tests read stretch(0) and stretch(1). host must stay the first
// member, because the initialisers of the other two take its address. It owns the label and the
// layout, so nothing is deleted by hand.
struct Cell {
    QWidget host;
    QLabel *cell = new QLabel(&host);
    QVBoxLayout *layout = new QVBoxLayout(&host);
    Cell()
    {
        layout->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
        layout->addWidget(cell);
    }
};

}  // namespace

// Tests the gauges on three levels: free functions that style one cell or clamp one number, the
// page fed by a scripted server through its thread, and the thread alone. QtTest runs init() and
// cleanup() around each test and around each row of a _data table, so no row sees the clock,
// answers, view or warnings of the one before.
class TstFaDongJi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fuelCell_data();
    void fuelCell();
    void powerColumn_data();
    void powerColumn();
    void emptyTanks();
    void pageClamps_data();
    void pageClamps();
    void answerIsDrawn();
    void failedRequestKeepsShownGauges();
    void queryDuringRequestIsNotLostOrTorn();
    void queryChecksAndCalendar();
    void blinksOnlyWhileViewIsCurrent();
    void gaugeKeyIsReadWithinItsField();
    void calendarCellsFollowChanges_data();
    void calendarCellsFollowChanges();
    void calendarKeepsTheMonthShown();

private:
    // Created before the server and released after it.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScriptedServer> server;
    // Texts of the message boxes asked for during the current test, in the order they came.
    QStringList warnings;
};

void TstFaDongJi::init()
{
    clock = std::make_unique<FakeClock>();
    server = std::make_unique<ScriptedServer>();
    g_nCurrentViewID = 0;
    warnings.clear();
    // The hook notes the text and answers Ok, so a refused input can be checked without a user. It
    // captures this, and cleanup() takes it out again.
    set_msgbox_hook([this](QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
        warnings << text;
        return QMessageBox::Ok;
    });
}

void TstFaDongJi::cleanup()
{
    set_msgbox_hook({});
    g_nCurrentViewID = 0;
    // The reverse of the order in init(): the server goes while the clock is still there.
    server.reset();
    clock.reset();
}

// Spacer and cell share 160 parts, one for each unit from -30 to 130. The spacer gets the whole
// part of value + 30 and the cell the rest: -10.5 gives 19.5, so 19 and 141. Neither share falls
// below 1, hence 1 and 160 at -30, and 160 and 1 at 130. The colour rows sit on the edges of the
// bands, such as 49.9 still red and 50 already orange. Red and orange look the same in both blink
// phases, while the other bands turn white.
void TstFaDongJi::fuelCell_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("spacer");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("blinkOn");
    QTest::addColumn<QString>("blinkOff");
    QTest::newRow("-45 clamped") << -45.0f << 1 << 160 << PURPLE << WHITE;
    QTest::newRow("-30 fills") << -30.0f << 1 << 160 << PURPLE << WHITE;
    QTest::newRow("-10.5") << -10.5f << 19 << 141 << PURPLE << WHITE;
    QTest::newRow("-10") << -10.0f << 20 << 140 << BLUE << WHITE;
    QTest::newRow("-0.5") << -0.5f << 29 << 131 << BLUE << WHITE;
    QTest::newRow("0") << 0.0f << 30 << 130 << RED << RED;
    QTest::newRow("20") << 20.0f << 50 << 110 << RED << RED;
    QTest::newRow("49.9") << 49.9f << 79 << 81 << RED << RED;
    QTest::newRow("50") << 50.0f << 80 << 80 << ORANGE << ORANGE;
    QTest::newRow("99.9") << 99.9f << 129 << 31 << ORANGE << ORANGE;
    QTest::newRow("100") << 100.0f << 130 << 30 << YELLOW << WHITE;
    QTest::newRow("105") << 105.0f << 135 << 25 << YELLOW << WHITE;
    QTest::newRow("110") << 110.0f << 140 << 20 << GREEN << WHITE;
    QTest::newRow("130 sliver") << 130.0f << 160 << 1 << GREEN << WHITE;
    // The lengths are those of 130, but the colour is not: just above the scale the cell is white
    // in both phases.
    QTest::newRow("130.5 above") << 130.5f << 160 << 1 << WHITE << WHITE;
    QTest::newRow("1e9 clamped") << 1e9f << 160 << 1 << WHITE << WHITE;
}

void TstFaDongJi::fuelCell()
{
    QFETCH(float, value);
    QFETCH(int, spacer);
    QFETCH(int, cell);
    QFETCH(QString, blinkOn);
    QFETCH(QString, blinkOff);
    Cell c;
    // Both phases go to the same cell, so the second call must replace the style the first one
    // left, while the stretches stay equal.
    for (int blink : {1, 0}) {
        set_youxiang_cell(value, blink, c.cell, c.layout);
        QCOMPARE(c.layout->stretch(0), spacer);
        QCOMPARE(c.layout->stretch(1), cell);
        QCOMPARE(c.cell->styleSheet(), blink ? blinkOn : blinkOff);
    }
}

// A value of 0 or more changes the upper layout, a negative one the lower. The bar gets the whole
// part of the magnitude, up to 1000, and the spacer the rest of 1000, each at least 1. 250 gives
// spacer 750 and bar 250; -0.5 has a whole part of 0, so the bar gets 1 and the spacer 1000. In
// the upper layout the bar is item 1, in the lower one item 0.
void TstFaDongJi::powerColumn_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("upperChanges");
    QTest::addColumn<int>("item0");
    QTest::addColumn<int>("item1");
    QTest::addColumn<QString>("upperStyle");
    QTest::addColumn<QString>("lowerStyle");
    QTest::newRow("0") << 0.0f << true << 1000 << 1 << RED << NONE;
    QTest::newRow("250") << 250.0f << true << 750 << 250 << RED << NONE;
    QTest::newRow("999.9") << 999.9f << true << 1 << 999 << RED << NONE;
    QTest::newRow("1000") << 1000.0f << true << 1 << 1000 << RED << NONE;
    // Above 1000 the length stops at the limit and both labels turn white; below -1000 the length
    // stops too, but the green stays.
    QTest::newRow("1500 clamped, white") << 1500.0f << true << 1 << 1000 << WHITE << WHITE;
    QTest::newRow("-10") << -10.0f << false << 10 << 990 << NONE << GREEN;
    QTest::newRow("-250") << -250.0f << false << 250 << 750 << NONE << GREEN;
    QTest::newRow("-1000") << -1000.0f << false << 1000 << 1 << NONE << GREEN;
    QTest::newRow("-2500 clamped") << -2500.0f << false << 1000 << 1 << NONE << GREEN;
    QTest::newRow("-0.5 keeps a sliver") << -0.5f << false << 1 << 1000 << NONE << GREEN;
}

void TstFaDongJi::powerColumn()
{
    QFETCH(float, value);
    QFETCH(bool, upperChanges);
    QFETCH(int, item0);
    QFETCH(int, item1);
    QWidget host;
    auto *upper = new QLabel(&host);
    auto *lower = new QLabel(&host);
    // The two halves mirror each other: spacer then label above, label then spacer below. Both
    // bars therefore start at the line between them, and the item order decides which stretch
    // belongs to the bar.
    auto *upLayout = new QVBoxLayout;
    upLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    upLayout->addWidget(upper);
    auto *downLayout = new QVBoxLayout;
    downLayout->addWidget(lower);
    downLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *both = new QVBoxLayout(&host);
    both->addLayout(upLayout);
    both->addLayout(downLayout);
    // Four different marks that no row of the table expects as a result. The half that the value
    // does not concern must still hold its own two afterwards.
    upLayout->setStretch(0, 7);
    upLayout->setStretch(1, 8);
    downLayout->setStretch(0, 5);
    downLayout->setStretch(1, 6);

    set_gonghao_cell(value, upper, lower, upLayout, downLayout);
    QBoxLayout *changed = upperChanges ? upLayout : downLayout;
    QBoxLayout *kept = upperChanges ? downLayout : upLayout;
    QCOMPARE(changed->stretch(0), item0);
    QCOMPARE(changed->stretch(1), item1);
    QCOMPARE(kept->stretch(0), upperChanges ? 5 : 7);
    QCOMPARE(kept->stretch(1), upperChanges ? 6 : 8);
    // The half in use gets a plain box with no shadow bits, the other no frame at all, so a change
    // of sign cannot leave two frames.
    QCOMPARE(upper->frameStyle(), upperChanges ? int(QFrame::Box) : 0);
    QCOMPARE(lower->frameStyle(), upperChanges ? 0 : int(QFrame::Box));
    QTEST(upper->styleSheet(), "upperStyle");
    QTEST(lower->styleSheet(), "lowerStyle");
}

void TstFaDongJi::emptyTanks()
{
    // A base of 0 still gives column i the fuel i, so gauge 0 has to be zeroed by hand below.
    FADONGJI_DATA a = answer_of("20399300", 20261211, 0.0f, 0.0f);
    for (int i = 0; i < FADONGJI_COLUMNS; ++i)
        a.gauges[0].columns[i].youxiang = 0.0f;
    // A single column above 0 is enough to leave the whole gauge as it is, its zeros included.
    // Only a gauge with zero in each column is filled, to 130.
    a.gauges[1].columns[4].youxiang = 0.5f;
    for (int i = 0; i < 4; ++i)
        a.gauges[1].columns[i].youxiang = 0.0f;
    fill_empty_tanks(&a);
    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        QCOMPARE(a.gauges[0].columns[i].youxiang, 130.0f);
        QCOMPARE(a.gauges[1].columns[i].youxiang, i == 4 ? 0.5f : 0.0f);
    }
}

void TstFaDongJi::pageClamps_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("fuel");
    QTest::addColumn<float>("power");
    QTest::newRow("0") << 0.0f << 0.0f << 0.0f;
    QTest::newRow("3.7") << 3.7f << 3.7f << 10.0f;
    QTest::newRow("-0.2") << -0.2f << -0.2f << -10.0f;
    QTest::newRow("10") << 10.0f << 10.0f << 10.0f;
    QTest::newRow("150") << 150.0f << 130.0f << 150.0f;
    QTest::newRow("-45") << -45.0f << -30.0f << -45.0f;
    QTest::newRow("2500") << 2500.0f << 130.0f << 1000.0f;
    QTest::newRow("-2500") << -2500.0f << -30.0f << -1000.0f;
}

void TstFaDongJi::pageClamps()
{
    QFETCH(float, value);
    QTEST(clamp_youxiang(value), "fuel");
    QTEST(clamp_gonghao(value), "power");
}

void TstFaDongJi::answerIsDrawn()
{
    g_nCurrentViewID = VIEW_YOUXIANG;
    FADONGJI_DATA a = answer_of("10600000", 20261211, 20.0f, 250.0f);
    // The field is zeroed before the shorter text goes in, so no bytes of the earlier key remain
    // in the answer.
    std::memset(a.gauges[0].code, 0, sizeof a.gauges[0].code);
    std::strcpy(a.gauges[0].code, "10000001");
    // These two values lie outside the page's limits and show that the clamps run on what arrives:
    // 3.7 must be stored as 10, and 150 as 130.
    a.gauges[0].columns[0].gonghao = 3.7f;
    a.gauges[0].columns[1].youxiang = 150.0f;
    server->answer(CTL_FADONGJI, bytes_of(a));
    QYouXiang page;
    SignalCounter updated(page.m_pThread, &fadongjiThread::updateView);
    page.m_pSidEdit->setText("600000");
    page.m_pDateEdit->setText("20261211");
    page.OnClickedFindSid();
    QVERIFY(updated.wait(30000));
    // Lets whatever the signal left queued for the page run before its members and labels are
    // read.
    QCoreApplication::processEvents();

    // Titles are made from the keys in the answer: 10000001 is shown as 999999, other keys without
    // their first two digits.
    QCOMPARE(page.m_pLeft->m_pYouXiangBox->title(), QString("999999 日期-20261211"));
    QCOMPARE(page.m_pRight->m_pYouXiangBox->title(), QString("600000 日期-20261211"));
    QCOMPARE(page.m_pRight->m_pGongHaoBox->title(), QString("600000 功耗"));
    QCOMPARE(page.m_gonghao[0][0], 10.0f);
    QCOMPARE(page.m_youxiang[0][1], 130.0f);
    QCOMPARE(page.m_youxiang[1][0], 20.0f);
    // Fuel 20 leaves 130 - 20 = 110 parts for the cell. Red does not blink, so the style check
    // below holds in either phase.
    QCOMPARE(page.m_pRight->m_pYouXiangLayout[0]->stretch(1), 110);
    QCOMPARE(page.m_pRight->m_pGongHaoUpLayout[2]->stretch(1), 250);
    QCOMPARE(page.m_pRight->m_pYouXiang[0]->styleSheet(), RED);
    // The date box took the answered date, since it showed "0"; the request carried the query.
    QCOMPARE(page.m_pDateEdit->text(), QString("20261211"));
    const QByteArray sent = server->sent().last().request;
    FADONGJI_DATA q;
    // The request body is the raw bytes of the structure. Copying them out avoids reading it
    // through a pointer that may not be aligned for it.
    std::memcpy(&q, sent.constData(), sizeof q);
    QCOMPARE(QByteArray(q.gauges[1].code), QByteArray("10600000"));
    QCOMPARE(q.gauges[0].date, 20261211);
}

void TstFaDongJi::failedRequestKeepsShownGauges()
{
    g_nCurrentViewID = VIEW_YOUXIANG;
    // Fuel from 60 upwards and power 400; the failing answer later carries -20 and -400, so a
    // single value taken over from it would be noticed.
    server->answer(CTL_FADONGJI, bytes_of(answer_of("20399300", 20261210, 60.0f, 400.0f)));
    QYouXiang page;
    SignalCounter updated(page.m_pThread, &fadongjiThread::updateView);
    page.m_pDateEdit->setText("20261210");
    page.OnClickedFindSid();
    QVERIFY(updated.wait(30000));
    QCoreApplication::processEvents();
    const QString title = page.m_pRight->m_pYouXiangBox->title();
    QCOMPARE(title, QString("399300 日期-20261210"));

    // A query for another code and date that fails: the page is told, and shows what it showed.
    server->answer(CTL_FADONGJI, bytes_of(answer_of("20000001", 20261209, -20.0f, -400.0f)), -5);
    page.m_pSidEdit->setText("000001");
    page.m_pDateEdit->setText("20261209");
    page.OnClickedFindSid();
    QVERIFY(updated.wait(30000));
    QCoreApplication::processEvents();
    QCOMPARE(page.m_pRight->m_pYouXiangBox->title(), title);
    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        QCOMPARE(page.m_youxiang[1][i], 60.0f + float(i));
        QCOMPARE(page.m_gonghao[1][i], 400.0f);
    }
    QCOMPARE(page.m_pRight->m_pGongHaoUpLayout[0]->stretch(1), 400);
    // Without a connection the same holds.
    server->setOnline(false);
    // No click comes before this wait: it counts on the thread asking again by itself and emitting
    // updateView after a failed request too.
    QVERIFY(updated.wait(30000));
    QCoreApplication::processEvents();
    QCOMPARE(page.m_pRight->m_pYouXiangBox->title(), title);
}

void TstFaDongJi::queryDuringRequestIsNotLostOrTorn()
{
    g_nCurrentViewID = VIEW_YOUXIANG;
    server->answer(CTL_FADONGJI, bytes_of(answer_of("20399300", 20261211, 30.0f, 100.0f)));
    server->holdCode(CTL_FADONGJI);
    fadongjiThread thread;
    SignalCounter updated(&thread, &fadongjiThread::updateView);
    // The query is set before the thread starts, so the first request already has a key and a
    // date.
    thread.setQuery(make_fadongji_query("20399300", 20261211));
    thread.start();
    thread.wake();
    // The first request must have reached the server before the loop begins; otherwise the new
    // queries could replace it and nothing would be tested during a request.
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_FADONGJI) == 1, 30000);
    // While the request is held, the page hands over many queries; the last one wins whole.
    for (int i = 0; i < 200; ++i)
        thread.setQuery(make_fadongji_query(QByteArray::number(20000000 + i), 20260000 + i));
    thread.wake();
    server->release();
    QTRY_VERIFY_WITH_TIMEOUT(server->count(CTL_FADONGJI) == 2, 30000);
    // The second request is held as well, since the hold was still set when the first was let go.
    // The hold is lifted before the release, so later requests pass freely.
    server->holdCode(0);
    server->release();
    QVERIFY(updated.waitFor(2, 30000));
    thread.stop();
    // The thread is a local object and has to finish before it goes out of scope.
    QVERIFY(thread.join(30000));
    const QByteArray second = server->sent().at(1).request;
    const FADONGJI_DATA last = make_fadongji_query(QByteArray::number(20000199), 20260199);
    QCOMPARE(second, bytes_of(last));
}

void TstFaDongJi::queryChecksAndCalendar()
{
    QYouXiang page;
    const int before = server->count(CTL_FADONGJI);
    // The whole query as bytes, so that a refusal that altered any part of it would be seen.
    const QByteArray initial = bytes_of(page.m_pThread->query());
    page.m_pSidEdit->setText("39930");
    page.OnClickedFindSid();
    // The code is now valid, so the check gets as far as the date, which has seven digits.
    page.m_pSidEdit->setText("399300");
    page.m_pDateEdit->setText("2026121");
    page.OnClickedFindSid();
    QCOMPARE(warnings, (QStringList{"证券代码长度不是6位", "日期长度不是8位"}));
    QCOMPARE(bytes_of(page.m_pThread->query()), initial);  // the refusals send nothing
    FADONGJI_DATA q;

    // A day picked in the calendar goes into the date box and is asked for at once.
    page.m_pCalendar->setSelectedDate(QDate(2026, 3, 5));
    QCOMPARE(page.m_pDateEdit->text(), QString("20260305"));
    q = page.m_pThread->query();
    // The left gauge keeps its fixed key; the code typed in the box goes to the right one only.
    QCOMPARE(QByteArray(q.gauges[0].code), QByteArray("10000001"));
    QCOMPARE(QByteArray(q.gauges[1].code), QByteArray("20399300"));
    QCOMPARE(q.gauges[0].date, 20260305);
    QCOMPARE(q.gauges[1].date, 20260305);
    QCOMPARE(server->count(CTL_FADONGJI), before);  // view 401 not on screen: nothing sent
}

void TstFaDongJi::blinksOnlyWhileViewIsCurrent()
{
    QYouXiang page;
    // 105 lies in the yellow band, which turns white in the other phase, so a blink is visible in
    // the style.
    page.m_youxiang[1][2] = 105.0f;
    page.updateYouXiang();
    QLabel *cell = page.m_pRight->m_pYouXiang[2];
    QCOMPARE(cell->styleSheet(), YELLOW);

    // The timer event is sent by hand. sendEvent() returns after the page has handled it, so the
    // result can be read at once and no real time has to pass.
    auto tick = [&page] {
        QTimerEvent e(page.m_nTimerId);
        QCoreApplication::sendEvent(&page, &e);
    };
    g_nCurrentViewID = VIEW_YOUXIANG + 1;
    tick();
    QCOMPARE(page.m_blink[1][2], 1);
    QCOMPARE(cell->styleSheet(), YELLOW);
    g_nCurrentViewID = 4;  // no page sets this id
    tick();
    QCOMPARE(page.m_blink[1][2], 1);

    g_nCurrentViewID = VIEW_YOUXIANG;
    tick();
    QCOMPARE(page.m_blink[1][2], 0);
    // A cell of the other gauge flips in the same tick.
    QCOMPARE(page.m_blink[0][0], 0);
    QCOMPARE(cell->styleSheet(), WHITE);
    tick();
    QCOMPARE(cell->styleSheet(), YELLOW);
}

void TstFaDongJi::gaugeKeyIsReadWithinItsField()
{
    FADONGJI_GAUGE g;
    std::memset(&g, '7', sizeof g);  // no terminator anywhere in the key
    g.date = 0;
    const QString code = gauge_display_code(g);
    // 32 characters is the full width of the key field; with no terminator in it, the length has
    // to come from the field itself.
    QCOMPARE(code, QString(32, QLatin1Char('7')));  // never past the field
    std::memset(g.code, 0, sizeof g.code);
    std::strcpy(g.code, "10000001");
    QCOMPARE(gauge_display_code(g), QString("999999"));
    std::strcpy(g.code, "20399300");
    QCOMPARE(gauge_display_code(g), QString("399300"));
}

namespace {

// A calendar as the fuel-tank page sets it up.
void set_up(QCalendarWidget &c)
{
    // The range comes before the selected date, which the calendar checks against it. Both
    // calendars pass through here, so any difference in their pictures comes from the kept cells.
    c.setMinimumDate(QDate(1900, 1, 1));
    c.setMaximumDate(QDate(3000, 1, 1));
    c.setGridVisible(true);
    c.setFirstDayOfWeek(Qt::Monday);
    c.setSelectedDate(QDate(2026, 12, 11));
    c.resize(360, 240);
}

}  // namespace

// Each number is a case of the switch in the test below; a new row needs a case of its own, or the
// change would never happen.
void TstFaDongJi::calendarCellsFollowChanges_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("another date") << 0;
    QTest::newRow("another month") << 1;
    QTest::newRow("another size") << 2;
    QTest::newRow("disabled") << 3;
    QTest::newRow("another first day") << 4;
    QTest::newRow("focus on the current cell") << 5;
    QTest::newRow("a day's own format") << 6;
    QTest::newRow("another date with the focus on the grid") << 7;
    QTest::newRow("a weekday's format") << 8;
    QTest::newRow("the grid's palette") << 9;
    QTest::newRow("the grid's font") << 10;
}

void TstFaDongJi::calendarCellsFollowChanges()
{
    // The kept cells must show what a stock calendar shows, after each change.
    QFETCH(int, change);
    // Side by side in one window, so both are as active as each other.
    QWidget window;
    auto *cached = new CachedCalendar(&window);
    auto *plainCalendar = new QCalendarWidget(&window);
    QCalendarWidget &plain = *plainCalendar;
    set_up(*cached);
    set_up(plain);
    plain.move(400, 0);
    // The focus elsewhere, as on the page, where the code box has it.
    auto *edit = new QLineEdit(&window);
    edit->move(0, 260);
    window.resize(840, 320);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QApplication::processEvents();
    QCOMPARE(cached->grab().toImage(), plain.grab().toImage());
    const int painted = cached->cellsPainted();
    // The shortest month has 28 days, so fewer painted cells would mean that the grid was not
    // really drawn.
    QVERIFY(painted >= 28);
    QCOMPARE(cached->grab().toImage(), plain.grab().toImage());
    QCOMPARE(cached->cellsPainted(), painted);  // nothing changed: the kept cells are copied

    // The same change is made to both calendars. The cast gives the list one element type.
    for (QCalendarWidget *c : {static_cast<QCalendarWidget *>(cached), plainCalendar}) {
        switch (change) {
        case 0:
            c->setSelectedDate(QDate(2026, 12, 24));
            break;
        case 1:
            c->showNextMonth();
            break;
        case 2:
            c->resize(420, 300);
            break;
        case 3:
            c->setEnabled(false);
            break;
        case 4:
            c->setFirstDayOfWeek(Qt::Sunday);
            break;
        case 5:
            c->findChild<QTableView *>()->setFocus();
            break;
        case 7:
            // The grid is drawn once with the focus before the date moves, so there are kept cells
            // from that state which could wrongly be used again.
            c->findChild<QTableView *>()->setFocus();
            QApplication::processEvents();
            c->grab();
            c->setSelectedDate(QDate(2026, 12, 3));
            break;
        case 6: {
            QTextCharFormat red;
            red.setForeground(Qt::red);
            c->setDateTextFormat(QDate(2026, 12, 15), red);
            break;
        }
        case 8: {
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            bold.setBackground(Qt::yellow);
            c->setWeekdayTextFormat(Qt::Wednesday, bold);
            break;
        }
        case 9: {
            // Palette and font are set on the inner grid, not on the calendar, so the calendar's
            // own setters are not involved.
            auto *grid = c->findChild<QTableView *>();
            QPalette palette = grid->palette();
            palette.setColor(QPalette::Base, QColor(220, 240, 255));
            palette.setColor(QPalette::Text, QColor(0, 90, 0));
            grid->setPalette(palette);
            break;
        }
        case 10: {
            auto *grid = c->findChild<QTableView *>();
            QFont font = grid->font();
            // Family, size and weight stay as they were; kept cells told apart by those alone
            // would be out of date.
            font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
            grid->setFont(font);
            break;
        }
        }
    }
    QApplication::processEvents();
    if (change == 5 || change == 7) {
        // One focus for two calendars: each is compared with the focus on its own grid.
        plain.findChild<QTableView *>()->setFocus();
        // The stock picture is taken while its grid has the focus, since the next line takes it
        // away.
        const QImage stock = plain.grab().toImage();
        cached->findChild<QTableView *>()->setFocus();
        QCOMPARE(cached->grab().toImage(), stock);
    } else {
        QCOMPARE(cached->grab().toImage(), plain.grab().toImage());
    }
    // Equal pictures alone could also come from a change that altered nothing; new painting must
    // have taken place.
    QVERIFY(cached->cellsPainted() > painted);
}

void TstFaDongJi::calendarKeepsTheMonthShown()
{
    // Paged back ten years, the calendar keeps the cells of one month's grid, not of every month.
    CachedCalendar calendar;
    set_up(calendar);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    const int gridCells = 6 * 7;
    // From December 2026 back to December 2016. The grab makes each month paint, and the lower
    // limit rules out a calendar that meets the upper one by keeping nothing.
    for (int m = 0; m < 120; ++m) {
        calendar.showPreviousMonth();
        calendar.grab();
        QVERIFY(calendar.cellsKept() >= 28);
        QVERIFY(calendar.cellsKept() <= gridCells);
    }
}

QTEST_MAIN(TstFaDongJi)
#include "tst_fadongji.moc"
