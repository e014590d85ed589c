// The MD5 refresh of the shared lists against a real hubserver.
#include "ctl_codes.h"
#include "dat_files.h"
#include "dat_sync.h"
#include "globals.h"
#include "hub_link.h"
#include "hub_process.h"
#include "sid_map.h"
#include "temp_app_dir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>
#include <cstring>
#include <mutex>

namespace {

// The fixed seed and date make the server's lists repeatable; serverListsDescribeOneMarket checks
// the same date in the gate records.
const QStringList k_server_args = {QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--set"),
                                   QStringLiteral("market/today=20261211")};

// Codes the server received since mark.
QList<int> since(HubProcess &hub, int mark) { return hub.requestLog().mid(mark); }

// Copies the bytes, so a snapshot taken before a sync does not follow later changes to the view. A
// null view gives an empty array.
QByteArray view_bytes(const void *view, uint32_t size)
{
    return view ? QByteArray(static_cast<const char *>(view), int(size)) : QByteArray();
}

// The server's copy of a list, fetched straight on the link.
QByteArray server_copy(ClientHandle *h, int32_t code, uint32_t size)
{
    // The request is 64 zero bytes, except for CTL_JIJIN, which is sent with length 0. A refused
    // request gives an empty array, which cannot equal a mapped view.
    QByteArray request(64, '\0');
    QByteArray answer(int(size), '\0');
    if (user_ctl(h, code, request.constData(), code == CTL_JIJIN ? 0 : 64, answer.data(), answer.size()) != 0)
        return QByteArray();
    return answer;
}

// Fills the view with a repeating run of 97 values. With seed 'A' they go from 65 to 161, so no
// byte is zero and a partly overwritten or cleared list shows up in a comparison. The view must
// hold at least the 9 bytes written at the end.
void fill_pattern(void *view, uint32_t size, char seed)
{
    auto *p = static_cast<char *>(view);
    for (uint32_t i = 0; i < size; ++i)
        p[i] = char(seed + char(i % 97));
    std::memcpy(p, "20300750", 9);  // a plausible first key
}

}  // namespace

class TstDatSync : public QObject {
    Q_OBJECT

private slots:
    // Runs after a failed test too. The handle is cleared as well as the views, so a following
    // test starts without a connection.
    void cleanup()
    {
        g_pclient_handle = nullptr;
        unmap_all_dat_files();
    }

    void digestCoversMappedSize()
    {
        TempAppDir app;
        char out[64] = {};
        // The file does not exist yet: the call fails and leaves a single space as the digest, not
        // an empty string.
        QCOMPARE(md5_of_dat_file("yalizhicheng.dat", out), -1);
        QCOMPARE(QByteArray(out), QByteArray(" "));

        // The 500 'b' bytes lie behind the mapped size and must not enter the digest; hashing the
        // whole file would never match a list of the mapped size.
        const QByteArray longer = QByteArray(YALIZHICHENG_BYTES, 'a') + QByteArray(500, 'b');
        app.write("dat/yalizhicheng.dat", longer);
        std::memset(out, 0, sizeof out);
        QCOMPARE(md5_of_dat_file("yalizhicheng.dat", out), 0);
        QCOMPARE(QByteArray(out),
                 QCryptographicHash::hash(longer.left(YALIZHICHENG_BYTES), QCryptographicHash::Md5).toHex());

        // A name without an entry in the table has no mapped size, so the whole file is hashed.
        app.write("dat/other.bin", "abc");
        std::memset(out, 0, sizeof out);
        QCOMPARE(md5_of_dat_file("other.bin", out), 0);
        QCOMPARE(QByteArray(out), QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex());
    }

    void changedListsAreFetchedCurrentOnesAreNot()
    {
        HubProcess hub(k_server_args);
        QVERIFY(hub.started());
        TempAppDir app;
        map_all_dat_files();
        HubLink link(hub.port());
        QVERIFY(link.open());

        // First start: every local file is zero, so every list differs and is fetched.
        int mark = hub.requestLog().size();
        QCOMPARE(sync_today_files(), 0);
        // Each list has a probe numbered 1000 above its fetch: 1132 asks about yinlichang_today
        // and 132 fetches it, then come yalizhicheng (133), jijin (157) and module_sid (119). A
        // fetch follows its own probe directly, before the next list is probed.
        QCOMPARE(since(hub, mark), (QList<int>{1132, 132, 1133, 133, 1157, 157, 1119, 119}));

        QCOMPARE(view_bytes(g_pYinlichangToday, YINLICHANG_BYTES),
                 server_copy(link.handle(), CTL_YINLICHANG_TODAY_ALL, YINLICHANG_BYTES));
        QCOMPARE(view_bytes(g_pYalizhicheng, YALIZHICHENG_BYTES),
                 server_copy(link.handle(), CTL_YALIZHICHENG_TODAY, YALIZHICHENG_BYTES));
        QCOMPARE(view_bytes(g_pJijin, JIJIN_BYTES), server_copy(link.handle(), CTL_JIJIN, JIJIN_BYTES));
        QCOMPARE(view_bytes(g_pModuleSid, MODULE_SID_BYTES),
                 server_copy(link.handle(), CTL_MODULE_SID, MODULE_SID_BYTES));
        // The lookup goes through the index, so this holds only if the sync rebuilt it after
        // replacing the security list.
        SidInfo info{};
        find_sid_info("10000001", &info);
        QCOMPARE(sid_info_name(info), QStringLiteral("上证指数"));
        {
            std::lock_guard<std::mutex> lock(g_mapSid_mutex);
            // Each of the 7000 records has a key of its own; a duplicate or an empty record would
            // make the index smaller.
            QCOMPARE(g_mapSid.size(), size_t(7000));
        }

        // Everything current: only the probes go out.
        mark = hub.requestLog().size();
        QCOMPARE(sync_today_files(), 0);
        QCOMPARE(since(hub, mark), (QList<int>{1132, 1133, 1157, 1119}));

        // One list changed locally: only that one is fetched, and it is the server's again.
        const QByteArray server_list = view_bytes(g_pYalizhicheng, YALIZHICHENG_BYTES);
        // Changed in the mapped view only, without unmapping: the next digest must already include
        // it.
        g_pYalizhicheng[42].price += 1.0f;
        mark = hub.requestLog().size();
        QCOMPARE(sync_today_files(), 0);
        // The single 133 stands behind its probe 1133, while the other three lists are probed and
        // left alone.
        QCOMPARE(since(hub, mark), (QList<int>{1132, 1133, 133, 1157, 1119}));
        QCOMPARE(view_bytes(g_pYalizhicheng, YALIZHICHENG_BYTES), server_list);
    }

    // Each row names the fault given to the server, the codes it should then receive and the file
    // that must stay as it was. A failed fetch ends the round: with 132 cut, 1133 and later codes
    // are not sent. The last row fails at the final list, so the whole sequence appears.
    void failedFetchKeepsOldList_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("kept");
        QTest::newRow("space gates cut part-way")
            << "lists/cut_fetch=132" << QList<int>{1132, 132} << "yinlichang_today.dat";
        QTest::newRow("pressure refused")
            << "lists/fail_fetch=133" << QList<int>{1132, 132, 1133, 133} << "yalizhicheng.dat";
        QTest::newRow("security list cut part-way")
            << "lists/cut_fetch=119" << QList<int>{1132, 132, 1133, 133, 1157, 157, 1119, 119}
            << "module_sid.dat";
    }

    void failedFetchKeepsOldList()
    {
        QFETCH(QString, fault);
        QFETCH(QList<int>, sent);
        QFETCH(QString, kept);
        HubProcess hub(k_server_args + QStringList{QStringLiteral("--set"), fault});
        QVERIFY(hub.started());
        TempAppDir app;
        map_all_dat_files();
        const QByteArray name = kept.toLatin1();
        void *view = dat_file_view(name.constData());
        const uint32_t size = dat_file_size(name.constData());
        QVERIFY(view);
        // Local content that differs from the server's, so the probe leads to the fetch that is
        // set to fail.
        fill_pattern(view, size, 'A');
        // The pattern was written straight into the view, behind the index's back; without a
        // rebuild the lookup at the end would not find the key in the first record.
        if (view == g_pModuleSid)
            build_sid_map();
        const QByteArray old = view_bytes(view, size);

        HubLink link(hub.port());
        QVERIFY(link.open());
        const int mark = hub.requestLog().size();
        // A fetch that failed is not an error of the whole sync: the result is still 0, and the
        // request log tells how far it went.
        QCOMPARE(sync_today_files(), 0);
        QCOMPARE(since(hub, mark), sent);
        // Also holds for a transfer cut part-way: the bytes that did arrive must not have reached
        // the view.
        QCOMPARE(view_bytes(view, size), old);
        // The index must have survived along with the list, still pointing to the old first
        // record.
        if (view == g_pModuleSid) {
            SidInfo info{};
            find_sid_info("20300750", &info);
            QCOMPARE(QByteArray(info.sid, 8), QByteArray("20300750"));
        }
    }

    void serverListsDescribeOneMarket()
    {
        HubProcess hub(k_server_args);
        QVERIFY(hub.started());
        HubLink link(hub.port());
        QVERIFY(link.open());
        const QByteArray sids = server_copy(link.handle(), CTL_MODULE_SID, MODULE_SID_BYTES);
        const QByteArray gates = server_copy(link.handle(), CTL_YINLICHANG_TODAY_ALL, YINLICHANG_BYTES);
        const QByteArray funds = server_copy(link.handle(), CTL_JIJIN, JIJIN_BYTES);
        // server_copy returns an empty array on failure; the casts below would then read records
        // that are not there.
        QVERIFY(!sids.isEmpty() && !gates.isEmpty() && !funds.isEmpty());
        const auto *sid = reinterpret_cast<const SidInfo *>(sids.constData());
        const auto *gate = reinterpret_cast<const YINLICHANG_DATA *>(gates.constData());

        QSet<QByteArray> fund_keys;
        // The security list and the gate list run in step: record i of both belongs to the same
        // key, so one index serves both.
        for (int i = 0; i < SID_INFO_COUNT; ++i) {
            const QString key = sid_info_sid(sid[i]);
            // The client's conversion agrees with every key the market hands out.
            QCOMPARE(sid6_to_sid8(sid8_to_sid6(key)), key);
            QVERIFY(!sid_info_name(sid[i]).isEmpty());
            QCOMPARE(QByteArray(gate[i].code), key.toLatin1());
            // Gates ascend from B4 over B1 and T1 to T9, around the close.
            QVERIFY(gate[i].B4 <= gate[i].B1 && gate[i].B1 <= gate[i].T1 && gate[i].T1 <= gate[i].T9);
            QVERIFY(gate[i].B4 <= gate[i].close && gate[i].close <= gate[i].T9);
            QCOMPARE(gate[i].ddate, 20261211);
            if (key.startsWith('3') && !key.startsWith(QLatin1String("20")))
                fund_keys.insert(key.toLatin1());
        }
        QCOMPARE(sid_info_name(sid[0]), QStringLiteral("上证指数"));
        // Funds are a shorter list with numeric codes. It ends at the first code 0, or at
        // JIJIN_COUNT if it is full.
        const auto *fund = reinterpret_cast<const JIJIN_DATA *>(funds.constData());
        int n = 0;
        for (; n < JIJIN_COUNT && fund[n].code != 0; ++n) {
            // The number printed in decimal is the 8-digit key itself, as fund keys start with 3
            // and so lose no leading zero.
            QVERIFY(fund_keys.contains(QByteArray::number(fund[n].code)));
            QVERIFY(fund[n].kind >= 1 && fund[n].kind <= 3);
        }
        // The other direction: the list has as many funds as the security list has fund keys.
        QCOMPARE(n, fund_keys.size());
    }

    void withoutConnectionNothingIsSent()
    {
        HubProcess hub(k_server_args);
        QVERIFY(hub.started());
        TempAppDir app;
        map_all_dat_files();
        // A server is running and the files are mapped, so the missing handle is the only reason
        // for the error.
        g_pclient_handle = nullptr;
        QCOMPARE(sync_today_files(), int(SYNC_ERR_NO_CONNECTION));
        char answer[16] = {};
        QCOMPARE(sync_dat_file("jijin.dat", CTL_JIJIN_MD5, CTL_JIJIN, nullptr, 0, answer, sizeof answer),
                 int(SYNC_ERR_NO_CONNECTION));
        // No HubLink was made in this test, so the whole log is compared, without a mark.
        QCOMPARE(hub.requestLog(), QList<int>());
    }

    void unmappedListIsSkipped()
    {
        HubProcess hub(k_server_args);
        QVERIFY(hub.started());
        TempAppDir app;
        // A directory under the file's name keeps it from being opened, so this one list has no
        // view to sync into.
        QVERIFY(QDir().mkpath(app.file("dat/yinlichang_today.dat")));
        map_all_dat_files();
        QVERIFY(!g_pYinlichangToday);
        HubLink link(hub.port());
        QVERIFY(link.open());
        const int mark = hub.requestLog().size();
        QCOMPARE(sync_today_files(), 0);
        // Neither 1132 nor 132 is sent for the unmapped list, and the remaining three go on as
        // usual; unlike a failed fetch, it does not end the round.
        QCOMPARE(since(hub, mark), (QList<int>{1133, 133, 1157, 157, 1119, 119}));
    }
};

QTEST_GUILESS_MAIN(TstDatSync)
#include "tst_dat_sync.moc"
