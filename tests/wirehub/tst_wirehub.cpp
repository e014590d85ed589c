// wirehub against a real hubserver process: answers and capacities, bent and missing answers,
// link state and the status callback, automatic restore, notices and proxies.
#include "ctl_codes.h"
#include "hub_process.h"
#include "loopback_listener.h"
#include "raw_client.h"
#include "records/login.h"
#include "socks4_proxy.h"
#include "wire_frame.h"
#include "wirehub.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Everything the status callbacks reported, from the library's threads.
struct StatusLog {
    std::mutex mutex;
    std::vector<LinkStatus> seen;

    void clear()
    {
        std::lock_guard<std::mutex> lk(mutex);
        seen.clear();
    }
    std::vector<LinkStatus> all()
    {
        std::lock_guard<std::mutex> lk(mutex);
        return seen;
    }
    int count(int state, int elsewhere = -1)
    {
        int n = 0;
        for (const LinkStatus &s : all())
            n += (s.state == state && (elsewhere < 0 || s.nflag_login_exit == elsewhere)) ? 1 : 0;
        return n;
    }
};
StatusLog g_status;

int32_t on_status(LinkStatus *status)
{
    {
        std::lock_guard<std::mutex> lk(g_status.mutex);
        g_status.seen.push_back(*status);
    }
    status->nflag_login_exit = 0;  // as the program does: the record is the callback's to clear
    return 0;
}

// An answer buffer with guard bytes either side, all pre-filled with one marker byte.
struct Guarded {
    static constexpr int kGuard = 64;
    static constexpr char kMark = char(0xA5);
    QByteArray bytes;
    int capacity;
    explicit Guarded(int cap) : bytes(cap + 2 * kGuard, kMark), capacity(cap) {}
    char *data() { return bytes.data() + kGuard; }
    bool guardsIntact() const
    {
        for (int i = 0; i < kGuard; ++i)
            if (bytes[i] != kMark || bytes[bytes.size() - 1 - i] != kMark)
                return false;
        return true;
    }
    // True when bytes [from, capacity) were not touched.
    bool untouchedFrom(int from) const
    {
        for (int i = kGuard + from; i < kGuard + capacity; ++i)
            if (bytes[i] != kMark)
                return false;
        return true;
    }
};

char fill_byte(int i) { return char(i * 31 + 7); }

// Closes the handle when the test leaves, pass or fail.
struct Link {
    ClientHandle *h = nullptr;
    ~Link()
    {
        if (h)
            ir_close_not_unint(h);
    }
};

int32_t open_logged_in(Link *link, int port, int kind, ProxyRecord *proxy = nullptr)
{
    OpenParams p{};
    p.address = "127.0.0.1";
    p.port = port;
    p.kind = kind;
    p.proxy = proxy;
    p.callback = on_status;
    return ir_open_not_init_2(&link->h, &p);
}

int32_t version_of(ClientHandle *h, int32_t *version)
{
    char answer[8];
    int32_t rc = user_ctl(h, CTL_VERSION, nullptr, 0, answer, sizeof answer);
    *version = qFromLittleEndian<qint32>(answer);
    return rc;
}

int free_port()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

ProxyRecord proxy_record(int type, int port, const char *user = "", const char *passwd = "")
{
    ProxyRecord r{};
    r.nqiyong = 1;
    r.ntype = type;
    r.nport = port;
    std::strncpy(r.ip, "127.0.0.1", sizeof r.ip - 1);
    std::strncpy(r.user, user, sizeof r.user - 1);
    std::strncpy(r.passwd, passwd, sizeof r.passwd - 1);
    return r;
}

const char kMicrosocks[] = "/usr/bin/microsocks";

// Starts microsocks on a free loopback port and waits until it accepts connections.
bool start_microsocks(QProcess *proc, int *port, const QStringList &extra)
{
    *port = free_port();
    proc->start(kMicrosocks, QStringList{"-i", "127.0.0.1", "-p", QString::number(*port)} + extra);
    if (!proc->waitForStarted(10000))
        return false;
    for (int i = 0; i < 200; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(*port));
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(25);
    }
    return false;
}

// A server that greets, takes one request and never answers it: it keeps sending notice frames,
// late answers to another request, or one large late answer in small parts, until budget_ms is
// over; then it ends the link.
class EndlessServer {
public:
    enum Mode { Notices, LateAnswers, Trickle };
    EndlessServer(Mode mode, int budget_ms) : m_mode(mode), m_budget_ms(budget_ms)
    {
        m_listen = listen_on_loopback(1, &m_port);
        m_thread = std::thread([this] { run(); });
    }
    ~EndlessServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }

private:
    static bool send_header(int fd, uint32_t type, uint32_t seq, uint32_t length)
    {
        wire::ServerHeader h;
        h.type = type;
        h.seq = seq;
        h.length = length;
        uint8_t raw[wire::kHeaderBytes];
        wire::encode(h, raw);
        return ::send(fd, raw, sizeof raw, MSG_NOSIGNAL) == ssize_t(sizeof raw);
    }
    void run()
    {
        pollfd pfd{m_listen, POLLIN, 0};
        if (poll(&pfd, 1, 20000) <= 0)
            return;
        const int fd = accept(m_listen, nullptr, nullptr);
        RawClient peer;  // reads the request and closes the link at the end
        peer.fd = fd;
        uint8_t raw[wire::kHeaderBytes];
        wire::RequestHeader rh;
        if (!send_header(fd, wire::FRAME_HELLO, 0, 0) || !peer.read(raw, sizeof raw) || !wire::decode(raw, &rh))
            return;
        QElapsedTimer t;
        t.start();
        if (m_mode == Trickle && !send_header(fd, wire::FRAME_ANSWER, rh.seq + 1000, 64u << 20))
            return;
        const QByteArray part(4096, 'x');
        auto send_part = [&] { return ::send(fd, part.constData(), size_t(part.size()), MSG_NOSIGNAL) > 0; };
        while (!m_stop && t.elapsed() < m_budget_ms) {
            bool sent = true;
            if (m_mode == Notices)
                sent = send_header(fd, wire::FRAME_NOTICE, 0, 0);
            else if (m_mode == LateAnswers)
                sent = send_header(fd, wire::FRAME_ANSWER, rh.seq + 1000, uint32_t(part.size())) && send_part();
            else
                sent = send_part();
            if (!sent)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the server's pace
        }
    }

    const Mode m_mode;
    const int m_budget_ms;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

const QByteArray kAliceIni = "[accounts]\nnames=alice\n[account_alice]\npassword_md5=" + md5_hex_gbk("secret1") +
                             "\nuser_id=1001\n";

QByteArray login_bytes()
{
    const LOGIN_REQUEST r = make_login_request("alice", "secret1");
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

}  // namespace

class TestWirehub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void answers_data();
    void answers();
    void versionFromSettings_data();
    void versionFromSettings();
    void requestLogKeepsLastCodes();
    void bentAnswers_data();
    void bentAnswers();
    void openFailures();
    void killedServerFailsAtOnce();
    void answerTimeoutKeepsLink();
    void dropRestoresLoggedInLink();
    void probeLinkStaysBroken();
    void elsewhereNoticeReachesCallback();
    void proxies_data();
    void proxies();
    void closeWhileRestoring();
    void answerDeadlineCoversEveryFrame_data();
    void answerDeadlineCoversEveryFrame();
    void stuckClientCannotFreezeServer();
    void announcedBodyIsNotReserved();

private:
    HubProcess *m_hub = nullptr;
};

void TestWirehub::initTestCase()
{
    QVERIFY(init_wirehub() == WH_OK);
    m_hub = new HubProcess({"--bench"}, "[server]\nversion=42\n");
    QVERIFY(m_hub->started());
}

void TestWirehub::cleanupTestCase()
{
    delete m_hub;
    uninit_wirehub();
}

void TestWirehub::init()
{
    g_status.clear();
    wirehub_set_timeouts(5000, 30000);
}

void TestWirehub::answers_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("rc");
    QTest::addColumn<int>("written");

    QTest::newRow("version, exact buffer") << int(CTL_VERSION) << 8 << int(WH_OK) << 8;
    QTest::newRow("version, larger buffer") << int(CTL_VERSION) << 64 << int(WH_OK) << 8;
    QTest::newRow("version, buffer too small") << int(CTL_VERSION) << 4 << int(WH_ERR_SERVER) << 0;
    QTest::newRow("version, no buffer") << int(CTL_VERSION) << 0 << int(WH_ERR_SERVER) << 0;
    QTest::newRow("476000-byte answer") << wire::kBenchFillCode << 476000 << int(WH_OK) << 476000;
    QTest::newRow("20032000-byte answer")
        << wire::kBenchFillCode << 20032000 << int(WH_OK) << 20032000;
    QTest::newRow("unknown code") << 4242 << 64 << int(WH_ERR_SERVER) << 0;
    QTest::newRow("negative code") << -7 << 64 << int(WH_ERR_SERVER) << 0;
}

void TestWirehub::answers()
{
    QFETCH(int, code);
    QFETCH(int, capacity);
    QFETCH(int, rc);
    QFETCH(int, written);

    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", m_hub->port(), 2, nullptr, 0), int(WH_OK));
    Guarded out(capacity);
    QCOMPARE(user_ctl(link.h, code, nullptr, 0, capacity ? out.data() : nullptr, capacity), rc);
    QVERIFY(out.guardsIntact());
    QVERIFY(out.untouchedFrom(written));
    if (code == CTL_VERSION && written == 8) {
        QCOMPARE(qFromLittleEndian<qint32>(out.data()), 42);
        QCOMPARE(qFromLittleEndian<qint32>(out.data() + 4), 0);
    }
    if (code == wire::kBenchFillCode && written > 0) {
        bool same = true;
        for (int i = 0; i < written && same; ++i)
            same = out.data()[i] == fill_byte(i);
        QVERIFY(same);
    }
    QCOMPARE(link.h->link_state.load(), 0);  // a refused request leaves the link as it was
    QCOMPARE(m_hub->requestLog().last(), code);
}

void TestWirehub::versionFromSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("version");
    QTest::newRow("key missing") << QByteArray("[other]\nx=1\n") << 1;
    QTest::newRow("key set") << QByteArray("[server]\nversion=7\n") << 7;
}

void TestWirehub::versionFromSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, version);
    HubProcess hub({}, ini);
    QVERIFY(hub.started());
    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    int32_t got = -1;
    QCOMPARE(version_of(link.h, &got), int(WH_OK));
    QCOMPARE(got, version);
}

// The server's request log keeps the codes of the last requests, as many as it is set to, in
// the order they came: the oldest go first.
void TestWirehub::requestLogKeepsLastCodes()
{
    HubProcess hub({}, "[server]\nlogged_requests=4\n");
    QVERIFY(hub.started());
    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    QList<int> sent;
    for (int code = 4201; code <= 4206; ++code) {
        char out[8];
        user_ctl(link.h, code, nullptr, 0, out, sizeof out);
        sent << code;
        QCOMPARE(hub.requestLog(), sent.mid(std::max(0, sent.size() - 4)));
    }
}

void TestWirehub::bentAnswers_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("rc");
    QTest::newRow("short: fewer bytes than promised") << "short" << int(WH_ERR_SHORT);
    QTest::newRow("malformed header") << "garble" << int(WH_ERR_PROTOCOL);
    QTest::newRow("more than the capacity") << "oversize" << int(WH_ERR_PROTOCOL);
}

void TestWirehub::bentAnswers()
{
    QFETCH(QString, fault);
    QFETCH(int, rc);
    HubProcess hub({"--bench"});
    QVERIFY(hub.started());
    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    QVERIFY(hub.command(fault + " on"));

    Guarded out(4096);
    QCOMPARE(user_ctl(link.h, wire::kBenchFillCode, nullptr, 0, out.data(), out.capacity), rc);
    QVERIFY(out.guardsIntact());
    // The stream is out of step after such an answer: the link is broken, not reused.
    QCOMPARE(link.h->link_state.load(), 1);
    QCOMPARE(user_ctl(link.h, wire::kBenchFillCode, nullptr, 0, out.data(), out.capacity),
             int(WH_ERR_CLOSED));
}

void TestWirehub::openFailures()
{
    ClientHandle *h = nullptr;
    // Nothing listens on the port.
    QCOMPARE(ir_open_not_init(&h, "127.0.0.1", free_port(), 2, nullptr, 0), int(WH_ERR_CONNECT));
    QVERIFY(!h);
    // The server accepts and closes at once.
    QVERIFY(m_hub->command("refuse on"));
    QVERIFY(ir_open_not_init(&h, "127.0.0.1", m_hub->port(), 2, nullptr, 0) < 0);
    QVERIFY(m_hub->command("refuse off"));
    QVERIFY(!h);
    // Bad arguments.
    QCOMPARE(ir_open_not_init(nullptr, "127.0.0.1", m_hub->port(), 2, nullptr, 0),
             int(WH_ERR_ARGS));
    QCOMPARE(ir_open_not_init(&h, "127.0.0.1", 0, 2, nullptr, 0), int(WH_ERR_ARGS));
    ProxyRecord odd = proxy_record(5, 1080);
    QCOMPARE(ir_open_not_init(&h, "127.0.0.1", m_hub->port(), 2, &odd, 0), int(WH_ERR_ARGS));
    QCOMPARE(ir_open_not_init_2(&h, nullptr), int(WH_ERR_ARGS));
    QCOMPARE(user_ctl(nullptr, CTL_VERSION, nullptr, 0, nullptr, 0), int(WH_ERR_ARGS));
    QVERIFY(!h);

    // Before init only the updater's pair works, which initialises by itself.
    uninit_wirehub();
    QCOMPARE(ir_open_not_init(&h, "127.0.0.1", m_hub->port(), 2, nullptr, 0),
             int(WH_ERR_NOT_INIT));
    QCOMPARE(ir_open(&h, "127.0.0.1", m_hub->port(), 3, nullptr, 1), int(WH_OK));
    int32_t version = 0;
    QCOMPARE(version_of(h, &version), int(WH_OK));
    QCOMPARE(version, 42);
    QCOMPARE(ir_close(h), int(WH_OK));
    QCOMPARE(ir_open_not_init(&h, "127.0.0.1", m_hub->port(), 2, nullptr, 0),
             int(WH_ERR_NOT_INIT));
    QCOMPARE(init_wirehub(), int(WH_OK));
}

void TestWirehub::killedServerFailsAtOnce()
{
    HubProcess hub;
    QVERIFY(hub.started());
    Link link;
    QCOMPARE(open_logged_in(&link, hub.port(), 9), int(WH_OK));
    QTRY_COMPARE(g_status.count(0), 1);  // the link came up
    QVERIFY(hub.command("delay 60000"));
    wirehub_set_timeouts(2000, 60000);

    std::atomic<int> rc{1};
    std::thread caller([&] {
        int32_t v;
        rc = version_of(link.h, &v);
    });
    QTRY_VERIFY_WITH_TIMEOUT(hub.requestLog().contains(CTL_VERSION), 20000);
    hub.kill();
    caller.join();
    // The end of the link answers the waiting request, long before the answer bound.
    QCOMPARE(rc.load(), int(WH_ERR_CLOSED));
    QCOMPARE(link.h->link_state.load(), 1);
    QTRY_COMPARE(g_status.count(1), 1);
    int32_t v;
    QCOMPARE(version_of(link.h, &v), int(WH_ERR_CLOSED));
    QCOMPARE(link.h->ncount_con.load(), 1);  // nothing to reconnect to
}

void TestWirehub::answerTimeoutKeepsLink()
{
    HubProcess hub({"--delay", "1500"}, "[server]\nversion=3\n");
    QVERIFY(hub.started());
    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    wirehub_set_timeouts(2000, 200);
    int32_t v = 0;
    QCOMPARE(version_of(link.h, &v), int(WH_ERR_TIMEOUT));
    QCOMPARE(link.h->link_state.load(), 0);

    // The late answer to the first request must not be taken for the second one's.
    wirehub_set_timeouts(5000, 30000);
    char answer[16];
    std::memset(answer, 0x11, sizeof answer);
    QCOMPARE(user_ctl(link.h, 4242, nullptr, 0, answer, sizeof answer), int(WH_ERR_SERVER));
    QCOMPARE(answer[0], char(0x11));
    QCOMPARE(version_of(link.h, &v), int(WH_OK));
    QCOMPARE(v, 3);
}

void TestWirehub::dropRestoresLoggedInLink()
{
    for (int kind : {7, 9}) {
        g_status.clear();
        Link link;
        QCOMPARE(open_logged_in(&link, m_hub->port(), kind), int(WH_OK));
        QCOMPARE(link.h->ncount_con.load(), 1);
        QTRY_COMPARE(g_status.count(0), 1);
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(m_hub->command("drop"));
            QTRY_COMPARE(g_status.count(1), round);
            QTRY_COMPARE(g_status.count(0), round + 1);
            QCOMPARE(link.h->link_state.load(), 0);
            QCOMPARE(link.h->ncount_con.load(), round + 1);
            int32_t v = 0;
            QCOMPARE(version_of(link.h, &v), int(WH_OK));
            QCOMPARE(v, 42);
        }
        // Link changes alternate: up, down, up, down, up.
        std::vector<LinkStatus> seen = g_status.all();
        QCOMPARE(int(seen.size()), 5);
        for (size_t i = 0; i < seen.size(); ++i)
            QCOMPARE(seen[i].state, i % 2 ? 1 : 0);
    }
}

void TestWirehub::probeLinkStaysBroken()
{
    HubProcess hub;
    QVERIFY(hub.started());
    Link probe, logged_in;
    QCOMPARE(ir_open_not_init(&probe.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    QCOMPARE(open_logged_in(&logged_in, hub.port(), 9), int(WH_OK));
    QVERIFY(hub.command("drop"));
    // By the time the logged-in link is back, a probe link would have been back too.
    QTRY_COMPARE(logged_in.h->ncount_con.load(), 2);
    QCOMPARE(probe.h->link_state.load(), 1);
    QCOMPARE(probe.h->ncount_con.load(), 1);
    int32_t v;
    QCOMPARE(version_of(probe.h, &v), int(WH_ERR_CLOSED));
}

void TestWirehub::elsewhereNoticeReachesCallback()
{
    HubProcess hub({}, "[server]\nversion=9\n");
    QVERIFY(hub.started());
    Link link, quiet;
    QCOMPARE(open_logged_in(&link, hub.port(), 9), int(WH_OK));
    // A handle without callback takes the notice in its stride.
    QCOMPARE(ir_open_not_init(&quiet.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    QTRY_COMPARE(g_status.count(0), 1);
    QVERIFY(hub.command("elsewhere"));
    QTRY_COMPARE(g_status.count(0, 1), 1);
    QCOMPARE(link.h->link_state.load(), 0);
    int32_t v = 0;
    QCOMPARE(version_of(link.h, &v), int(WH_OK));
    QCOMPARE(version_of(quiet.h, &v), int(WH_OK));
    QCOMPARE(v, 9);
    // A second notice is reported again, with the flag set afresh after the callback cleared it.
    QVERIFY(hub.command("elsewhere"));
    QTRY_COMPARE(g_status.count(0, 1), 2);
}

void TestWirehub::proxies_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("proxyUser");  // microsocks requires it when set
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("rc");
    QTest::newRow("socks5") << 1 << "" << "" << "" << int(WH_OK);
    QTest::newRow("socks5 with login") << 1 << "h1user" << "h1user" << "s3cret" << int(WH_OK);
    QTest::newRow("socks5 wrong password")
        << 1 << "h1user" << "h1user" << "wrong" << int(WH_ERR_PROXY);
    QTest::newRow("socks5 login missing") << 1 << "h1user" << "" << "" << int(WH_ERR_PROXY);
    QTest::newRow("socks4") << 0 << "" << "h1user" << "" << int(WH_OK);
}

void TestWirehub::proxies()
{
    QFETCH(int, type);
    QFETCH(QString, proxyUser);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, rc);

    QProcess microsocks;
    std::unique_ptr<Socks4Proxy> socks4;
    int port = 0;
    if (type == 1) {
        if (!QFileInfo::exists(kMicrosocks))
            QSKIP("microsocks is not installed");
        QStringList extra;
        if (!proxyUser.isEmpty())
            extra << "-u" << proxyUser << "-P" << "s3cret";
        QVERIFY(start_microsocks(&microsocks, &port, extra));
    } else {
        socks4.reset(new Socks4Proxy);
        port = socks4->port();
        QVERIFY(port > 0);
    }
    ProxyRecord proxy = proxy_record(type, port, user.toLatin1().constData(),
                                     password.toLatin1().constData());
    Link link;
    QCOMPARE(open_logged_in(&link, m_hub->port(), 9, &proxy), rc);
    if (rc == WH_OK) {
        int32_t v = 0;
        QCOMPARE(version_of(link.h, &v), int(WH_OK));
        QCOMPARE(v, 42);
        Guarded out(476000);
        QCOMPARE(user_ctl(link.h, wire::kBenchFillCode, nullptr, 0, out.data(), out.capacity),
                 int(WH_OK));
        QVERIFY(out.guardsIntact());
        QCOMPARE(out.data()[475999], fill_byte(475999));
    }
    if (socks4) {
        QCOMPARE(socks4->lastUser(), QByteArray("h1user"));
        QCOMPARE(socks4->lastTargetPort(), m_hub->port());
    }
    if (link.h) {
        ir_close_not_unint(link.h);
        link.h = nullptr;
    }
    microsocks.kill();
    microsocks.waitForFinished();
}

void TestWirehub::closeWhileRestoring()
{
    // Handles closed while their readers are reconnecting or reporting: no hang, no race.
    HubProcess hub;
    QVERIFY(hub.started());
    for (int round = 0; round < 3; ++round) {
        std::vector<Link> links(6);
        for (Link &l : links)
            QCOMPARE(open_logged_in(&l, hub.port(), 9), int(WH_OK));
        QVERIFY(hub.command(round == 1 ? "elsewhere" : "drop"));
        if (round == 2)
            QTRY_VERIFY(g_status.count(1) >= 6);
        for (Link &l : links) {
            QCOMPARE(ir_close_not_unint(l.h), int(WH_OK));
            l.h = nullptr;
        }
    }
}

void TestWirehub::answerDeadlineCoversEveryFrame_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("endless notices") << int(EndlessServer::Notices);
    QTest::newRow("late answers to another request") << int(EndlessServer::LateAnswers);
    QTest::newRow("large late answer trickled") << int(EndlessServer::Trickle);
}

void TestWirehub::answerDeadlineCoversEveryFrame()
{
    // Every single read comes well within the bound; the request as a whole never ends.
    QFETCH(int, mode);
    EndlessServer server(EndlessServer::Mode(mode), 8000);
    QVERIFY(server.port() > 0);
    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", server.port(), 2, nullptr, 0), int(WH_OK));
    wirehub_set_timeouts(5000, 1000);
    int32_t v = 0;
    // The server ends the link after its budget: without one deadline the call reports that.
    QCOMPARE(version_of(link.h, &v), int(WH_ERR_TIMEOUT));
    // As after any time-out: a half-read frame leaves the link broken, whole frames keep it
    // (late answers may be cut either way).
    if (mode != EndlessServer::LateAnswers)
        QCOMPARE(link.h->link_state.load(), mode == EndlessServer::Trickle ? 1 : 0);
}

void TestWirehub::stuckClientCannotFreezeServer()
{
    HubProcess hub({"--bench"}, kAliceIni + "[server]\nsend_wait_ms=3000\n");
    QVERIFY(hub.started());
    // A logs in, asks for an answer larger than any socket buffer and reads none of it.
    RawClient a;
    QVERIFY(a.connect_to(hub.port()));
    QVERIFY(a.greeted());
    QVERIFY(a.send_request(CTL_LOGIN, sizeof(LOGIN_REQUEST), sizeof(LOGIN_ANSWER), login_bytes()));
    wire::ServerHeader h;
    QByteArray body;
    QVERIFY(a.read_frame(&h, &body));
    LOGIN_ANSWER answer{};
    QCOMPARE(body.size(), int(sizeof answer));
    std::memcpy(&answer, body.constData(), sizeof answer);
    QCOMPARE(answer.status, int(LOGIN_OK));
    QVERIFY(a.send_request(wire::kBenchFillCode, 0, 32u << 20));
    // Its first bytes arrived: the server is inside that answer, which cannot finish.
    uint8_t first;
    QVERIFY(a.read(&first, 1, 30000));

    // B logs in as the same user: the notice to A waits a bounded time, B gets its answer.
    wirehub_set_timeouts(5000, 30000);
    Link b;
    QCOMPARE(ir_open_not_init(&b.h, "127.0.0.1", hub.port(), 7, nullptr, 0), int(WH_OK));
    std::atomic<int> b_rc{1};
    std::thread b_login([&] {
        const LOGIN_REQUEST r = make_login_request("alice", "secret1");
        LOGIN_ANSWER out{};
        b_rc = user_ctl(b.h, CTL_LOGIN, &r, sizeof r, &out, sizeof out);
    });
    // Meanwhile new clients are greeted and answered, and the commands go on.
    Link c;
    QCOMPARE(ir_open_not_init(&c.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    int32_t v = 0;
    QCOMPARE(version_of(c.h, &v), int(WH_OK));
    b_login.join();
    QCOMPARE(b_rc.load(), int(WH_OK));
    // A, which read nothing, was dropped.
    QVERIFY(a.ended_by_server(30000));
    QVERIFY(hub.command("elsewhere"));
    QCOMPARE(version_of(c.h, &v), int(WH_OK));
}

void TestWirehub::announcedBodyIsNotReserved()
{
    // Clients that announce the largest body and send a few bytes of it: the server keeps what
    // arrived, not what was announced, and drops them when they fall silent. Measured against
    // a round of as many ordinary clients, which sets up the same threads and heaps.
    HubProcess hub({}, "[server]\nidle_ms=1500\n");
    QVERIFY(hub.started());
    constexpr int kClients = 16;
    qint64 peak[2] = {};
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back(new RawClient);
            RawClient &c = *clients.back();
            QVERIFY(c.connect_to(hub.port()));
            QVERIFY(c.greeted());
            if (round == 0) {
                wire::ServerHeader h;
                QVERIFY(c.send_request(CTL_VERSION, 0, 8));
                QVERIFY(c.read_frame(&h));
            } else {
                QVERIFY(c.send_request(CTL_VERSION, wire::kMaxRequestBytes, 8, QByteArray(1000, 'b')));
            }
        }
        for (auto &c : clients)
            QVERIFY(c->ended_by_server(30000));
        peak[round] = proc_status_kib(hub.pid(), "VmPeak");
        QVERIFY(peak[round] > 0);
    }
    const qint64 grown_mib = (peak[1] - peak[0]) / 1024;
    QVERIFY2(grown_mib < kClients * 16, qPrintable(QString("grew by %1 MiB").arg(grown_mib)));
    // The server still serves.
    Link link;
    QCOMPARE(ir_open_not_init(&link.h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    int32_t v = 0;
    QCOMPARE(version_of(link.h, &v), int(WH_OK));
}

QTEST_GUILESS_MAIN(TestWirehub)
#include "tst_wirehub.moc"
