// The local server's screening lists through the real request path: well formed, and spread
// so that every tab, colour and threshold of the screening page has something to show.
#include "ctl_codes.h"
#include "globals.h"
#include "hub_process.h"
#include "net_ctl.h"
#include "records/jijin.h"
#include "records/sousuo.h"
#include "wirehub.h"
#include "zhuanjiao_filter.h"

#include <QtTest>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

// Fetches the five screening lists and the fund list from one server process and checks that they
// agree with each other and vary enough to fill the page. fetch turns each answer into a typed
// vector that is empty on failure, so the slots test for emptiness instead of a result code. The
// first and third lists are matched by row position, the fourth and fifth by security code. All
// requests depend on the connection that initTestCase puts in the global handle.
class TstSearchServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void meanListsAreWellFormed();
    void volumeMarksTakeEveryColour();
    void turningPointsSpreadOverDaysAndThresholds();
    void requestsAreChecked();

private:
    template <class T> std::vector<T> fetch(int32_t code, int count, const QByteArray &body = QByteArray());
    std::unique_ptr<HubProcess> hub;
    ClientHandle *handle = nullptr;
};

void TstSearchServer::initTestCase()
{
    // The fixed day is the date that meanListsAreWellFormed expects in every row.
    hub = std::make_unique<HubProcess>(QStringList{"--seed", "7"}, QByteArray("[market]\ntoday=20261211\n"));
    QVERIFY(hub->started());
    QCOMPARE(init_wirehub(), 0);
    QCOMPARE(ir_open_not_init(&handle, "127.0.0.1", hub->port(), 7, nullptr, 0), 0);
    g_pclient_handle = handle;
}

void TstSearchServer::cleanupTestCase()
{
    g_pclient_handle = nullptr;
    if (handle)
        ir_close_not_unint(handle);
    uninit_wirehub();
}

// Asks for count records of T, so count times the size of T has to be the answer length of that
// code. Any result other than 0, a positive one included, gives an empty vector; with count above
// 0, empty therefore means failure. An empty body goes out as a null pointer with length 0.
template <class T> std::vector<T> TstSearchServer::fetch(int32_t code, int count, const QByteArray &body)
{
    std::vector<T> out(static_cast<size_t>(count));
    const int rc = net_ctl(nullptr, code, body.isEmpty() ? nullptr : body.constData(), body.size(), out.data(),
                           int32_t(out.size() * sizeof(T)));
    if (rc != 0)
        out.clear();
    return out;
}

void TstSearchServer::meanListsAreWellFormed()
{
    const auto red = fetch<JUNZHIFANHONG_DATA>(CTL_SOUSUO_1, JUNZHIFANHONG_COUNT);
    const auto angle = fetch<ZHUANXIANGJIAO_DATA>(CTL_SOUSUO_3, ZHUANXIANGJIAO_COUNT);
    QVERIFY(!red.empty() && !angle.empty());
    int n = 0;
    std::set<int> shown;
    bool high = false, low = false;
    // n is declared outside the loop because it is the number of filled rows afterwards.
    for (; n < JUNZHIFANHONG_COUNT && red[size_t(n)].code[0]; ++n) {
        const JUNZHIFANHONG_DATA &r = red[size_t(n)];
        // strnlen stops at the field's end, so a code without a terminator gives a wrong length
        // here instead of a read beyond the field.
        QCOMPARE(int(strnlen(r.code, sizeof r.code)), 8);
        QCOMPARE(r.date, 20261211);
        QVERIFY(r.price > 0);
        // A close that just rose above its 5-day mean.
        QVERIFY(r.day_rate > 0);
        // One row is enough for each flag, and the two may come from different rows.
        high = high || r.week_rate >= 5 || r.month_rate >= 9;
        low = low || r.quarter_rate <= -5;
        // Row n of both lists has to be the same security; a different order in one of them fails
        // here.
        QCOMPARE(QByteArray(angle[size_t(n)].head.code), QByteArray(r.code));
        shown.insert(angle[size_t(n)].shown);
    }
    QVERIFY2(n > 50, qPrintable(QString::number(n)));
    QVERIFY(high && low);
    QCOMPARE(shown, (std::set<int>{0, 1}));
}

void TstSearchServer::volumeMarksTakeEveryColour()
{
    const auto list = fetch<FANHONGLIANG_DATA>(CTL_SOUSUO_2, FANHONGLIANG_COUNT);
    QVERIFY(!list.empty());
    // Comparing the whole set works both ways: each of the four pairs has to occur, and any other
    // pair, such as (0, 0), fails the test.
    std::set<std::pair<int, int>> marks;
    for (const FANHONGLIANG_DATA &r : list) {
        if (!r.code[0])
            break;
        for (int k = 0; k < 3; ++k) {
            marks.insert({r.sm[k].value, r.sm[k].flag});
            marks.insert({r.ym[k].value, r.ym[k].flag});
        }
    }
    // Red (1, 1), green (-1, 1) and (-1, -1), and transparent (1, -1).
    QCOMPARE(marks, (std::set<std::pair<int, int>>{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}));
}

void TstSearchServer::turningPointsSpreadOverDaysAndThresholds()
{
    // The 64 zero bytes are the one-record request this list demands; without them fetch would
    // return nothing.
    const auto list = fetch<ZHUANJIAO_DATA>(CTL_SOUSUO_4, ZHUANJIAO_COUNT, QByteArray(64, '\0'));
    const auto prices = fetch<ZUIXINJIA_DATA>(CTL_SOUSUO_5, ZUIXINJIA_COUNT);
    QVERIFY(!list.empty() && !prices.empty());
    const QHash<int32_t, float> latest = zuixinjia_index(prices.data(), ZUIXINJIA_COUNT);
    QVERIFY(latest.size() > 6000);
    int perDay[5] = {};
    int gain10[2] = {}, today[2] = {};
    int n = 0;
    for (; n < ZHUANJIAO_COUNT && list[size_t(n)].code[0]; ++n) {
        const ZHUANJIAO_DATA &r = list[size_t(n)];
        for (int d = 0; d < 5; ++d) {
            QVERIFY(r.turn[d] == 0 || r.turn[d] == 1);
            // turn is 0 or 1, so the sum is the number of rows that turn on day d.
            perDay[d] += r.turn[d];
        }
        // Slot 0 takes values up to and including 10, slot 1 those above: 10.0 goes to 0, 10.5 to
        // 1.
        ++gain10[r.gain10 <= 10.0f ? 0 : 1];
        QVERIFY(latest.contains(QByteArray(r.code).toInt()));
        // The slots run the other way from gain10: slot 0 takes gains of 2.0 and more, slot 1 the
        // smaller ones.
        ++today[zhuanjiao_gain(r, latest) >= 2.0f ? 0 : 1];
    }
    QVERIFY(n > 6000);
    // Each day needs more than a twentieth of the rows: with n = 6010 the integer division gives
    // 300, so at least 301.
    for (int d = 0; d < 5; ++d)
        QVERIFY2(perDay[d] > n / 20, qPrintable(QString::number(d)));
    QVERIFY(gain10[0] > 100 && gain10[1] > 100);
    QVERIFY(today[0] > 100 && today[1] > 100);
    // With the defaults every one of the six tables has rows.
    const ZhuanjiaoTables t = filter_zhuanjiao(list.data(), ZHUANJIAO_COUNT, prices.data(), ZUIXINJIA_COUNT, ZhuanjiaoFilter());
    for (const auto &table : t)
        QVERIFY(table.size() > 10);
}

void TstSearchServer::requestsAreChecked()
{
    // The turning points take exactly one record as the request; the other lists none.
    QVERIFY(fetch<ZHUANJIAO_DATA>(CTL_SOUSUO_4, ZHUANJIAO_COUNT).empty());
    // No body and 65 bytes lie on either side of the 64 that are accepted above.
    QVERIFY(fetch<ZHUANJIAO_DATA>(CTL_SOUSUO_4, ZHUANJIAO_COUNT, QByteArray(65, '\0')).empty());
    // With char as the record type, count is a length in bytes. The answer size is thus the right
    // one, and only the four unwanted request bytes can cause the refusal.
    for (int32_t code : {CTL_SOUSUO_1, CTL_SOUSUO_2, CTL_SOUSUO_3, CTL_SOUSUO_5})
        QVERIFY(fetch<char>(code, ctl_info(code)->answer_len, QByteArray(4, '\1')).empty());
    // The fund list serves every fund kind the fund page filters by.
    const auto funds = fetch<JIJIN_DATA>(CTL_JIJIN, JIJIN_COUNT);
    // Rows with code 0 are skipped rather than ending the loop, so gaps do not matter. A failed
    // fetch leaves the set empty and fails the comparison.
    std::set<int> kinds;
    for (const JIJIN_DATA &f : funds)
        if (f.code)
            kinds.insert(f.kind);
    QCOMPARE(kinds, (std::set<int>{JIJIN_ETF, JIJIN_LOF, JIJIN_GRADED}));
}

QTEST_GUILESS_MAIN(TstSearchServer)
#include "tst_search_server.moc"
