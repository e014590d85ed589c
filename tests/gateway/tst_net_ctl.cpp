/*
 * Checks the gateway that sends requests over the process-wide connection: its result when there
 * is no connection, its waiting on g_ctl_mutex, the numbers it gives to sent requests, and the
 * agreement of the request code table with its lookup. Only the numbering test starts a hubserver.
 * The two tests before it set g_pclient_handle to null themselves, so their calls end in
 * NET_ERR_NO_CONNECTION, and the table test needs no connection at all.
 */
#include "ctl_codes.h"
#include "globals.h"
#include "hub_link.h"
#include "hub_process.h"
#include "joinable_thread.h"
#include "net_ctl.h"

#include <QtTest>
#include <atomic>
#include <set>

class TstNetCtl : public QObject {
    Q_OBJECT
private slots:
    void noConnectionLeavesAnswerUntouched();
    void waitsForTheRequestLock();
    void numbersRequestsInTheOrderSent();
    void codeTableIsConsistent();
};

void TstNetCtl::noConnectionLeavesAnswerUntouched()
{
    g_pclient_handle = nullptr;
    // The fill pattern is not zero, so a gateway that cleared the buffer on failure would be
    // caught as well as one that wrote an answer.
    QByteArray answer(352, '\x5a');
    const int32_t code = 200;
    // A stale handle argument is ignored: the gateway reads g_pclient_handle itself.
    auto *stale = reinterpret_cast<ClientHandle *>(0x1234);
    const int r = net_ctl(stale, CTL_NEW_DATA, &code, 4, answer.data(), answer.size());
    QCOMPARE(r, NET_ERR_NO_CONNECTION);
    QVERIFY(r < 0);
    QCOMPARE(answer, QByteArray(352, '\x5a'));
}

void TstNetCtl::waitsForTheRequestLock()
{
    // While a request or a reconnect holds the lock, no other request reaches the library.
    g_pclient_handle = nullptr;
    // Starts at a value the call cannot return here: the expected error is negative, so a result
    // still at 1 means the call has not come back.
    std::atomic<int> result{1};
    g_ctl_mutex.lock();
    JoinableThread *caller = JoinableThread::create([&result] { result = net_ctl(nullptr, CTL_JIJIN, nullptr, 0, nullptr, 0); });
    caller->start();
    QVERIFY(!caller->join(200));
    QCOMPARE(result.load(), 1);
    // Has to come before the second join, because the caller cannot finish while this thread holds
    // the lock.
    g_ctl_mutex.unlock();
    QVERIFY(caller->join(10000));
    QCOMPARE(result.load(), NET_ERR_NO_CONNECTION);
    delete caller;
}

void TstNetCtl::numbersRequestsInTheOrderSent()
{
    HubProcess hub;
    QVERIFY(hub.started());
    const int32_t code = 200;
    QByteArray answer(352, 0);
    // 77 is a marker: it must survive the call that finds no connection.
    uint64_t first = 0, second = 0, unsent = 77;
    {
        HubLink link(hub.port());
        QVERIFY(link.open());
        QCOMPARE(net_ctl_numbered(&first, CTL_NEW_DATA, &code, 4, answer.data(), answer.size()), 0);
        QCOMPARE(net_ctl_numbered(&second, CTL_NEW_DATA, &code, 4, answer.data(), answer.size()), 0);
    }
    // A request that is never sent takes no number.
    QCOMPARE(net_ctl_numbered(&unsent, CTL_NEW_DATA, &code, 4, answer.data(), answer.size()), NET_ERR_NO_CONNECTION);
    QCOMPARE(unsent, uint64_t(77));
    QVERIFY(first > 0);
    QVERIFY(second > first);
}

void TstNetCtl::codeTableIsConsistent()
{
    int n = 0;
    const CtlInfo *table = ctl_table(&n);
    std::set<int32_t> seen;
    for (int i = 0; i < n; ++i) {
        // insert() reports false for a code already seen, and the failure message then names the
        // second entry.
        QVERIFY2(seen.insert(table[i].code).second, table[i].name);
        // Compares addresses, so the lookup must return the table's own entry and not a copy of
        // it.
        QCOMPARE(ctl_info(table[i].code), &table[i]);
    }
    // Each MD5 probe is its list's code plus the offset, with a 64-byte digest and an int answer.
    for (int32_t list : {CTL_MODULE_SID, CTL_YINLICHANG_TODAY_ALL, CTL_YALIZHICHENG_TODAY, CTL_JIJIN}) {
        const CtlInfo *probe = ctl_info(list + CTL_MD5_OFFSET);
        QVERIFY(probe);
        QCOMPARE(probe->request_len, 64);
        QCOMPARE(probe->answer_len, 4);
    }
    QCOMPARE(ctl_info(CTL_SHOUJI_LOGIN_AGAIN)->answer_len, 0);
    QCOMPARE(ctl_info(CTL_JIJIN)->request_len, 0);
    QVERIFY(ctl_info(12345) == nullptr);
}

QTEST_GUILESS_MAIN(TstNetCtl)
#include "tst_net_ctl.moc"
