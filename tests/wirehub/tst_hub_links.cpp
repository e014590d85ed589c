// hubserver's links against crafted clients: a request that has begun must be whole within the
// frame time, hundreds of half-open links leave room for a normal client, a request body
// longer than the protocol's bound ends the link before the server takes it, at the connection
// cap links without a proven login give their places to newcomers first, the one idle longest
// first, and a logged-in client keeps its own and gets one back after a break, also against
// crowds that re-announce its id and always hold half a request; a re-announce is no proof,
// and answers a client does not take are held to a bounded send queue and counted in the answer
// budget.
#include "ctl_codes.h"
#include "hub_process.h"
#include "raw_client.h"
#include "records/fenxing_zonghe.h"
#include "records/gonggao.h"
#include "records/login.h"
#include "wire_frame.h"
#include "wirehub.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

using Links = std::vector<std::unique_ptr<RawClient>>;

// Four accounts, ids 1001 to 1004, each with the password "secret" and its number.
const char *const kNames[] = {"alice", "bob", "carol", "dave"};

QByteArray accounts_ini()
{
    QByteArray ini = "[accounts]\nnames=alice, bob, carol, dave\n";
    for (int i = 0; i < 4; ++i)
        ini += "[account_" + QByteArray(kNames[i]) + "]\npassword_md5=" +
               md5_hex_gbk("secret" + QString::number(i + 1)) + "\nuser_id=" + QByteArray::number(1001 + i) + "\n";
    return ini;
}

QByteArray header_bytes(int32_t code, uint32_t length, uint32_t capacity, uint32_t seq = 1)
{
    wire::RequestHeader rh;
    rh.code = code;
    rh.seq = seq;
    rh.length = length;
    rh.capacity = capacity;
    QByteArray out(wire::kHeaderBytes, '\0');
    wire::encode(rh, reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

// Whether the server has ended the link (nothing waits on the socket but its end).
bool ended_now(const RawClient &c)
{
    pollfd pfd{c.fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0)
        return false;
    char b;
    return recv(c.fd, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// A version request answered on a raw link.
bool answers_version(RawClient &c)
{
    if (!c.send_request(CTL_VERSION, 0, 8))
        return false;
    wire::ServerHeader h;
    QByteArray body;
    return c.read_frame(&h, &body, 30000) && h.type == wire::FRAME_ANSWER && h.seq == c.seq &&
           h.status == wire::STATUS_OK && body.size() == 8;
}

// Logs the link in by password as account i (alice first).
bool logs_in(RawClient &c, int i = 0)
{
    const LOGIN_REQUEST login = make_login_request(kNames[i], "secret" + QString::number(i + 1));
    wire::ServerHeader h;
    QByteArray answer;
    if (!c.send_request(CTL_LOGIN, sizeof login, sizeof(LOGIN_ANSWER),
                        QByteArray(reinterpret_cast<const char *>(&login), sizeof login)) ||
        !c.read_frame(&h, &answer, 30000) || h.type != wire::FRAME_ANSWER || h.status != wire::STATUS_OK ||
        answer.size() != int(sizeof(LOGIN_ANSWER)))
        return false;
    LOGIN_ANSWER a;
    std::memcpy(&a, answer.constData(), sizeof a);
    return a.status == LOGIN_OK;
}

// The re-announce of a user after a reconnect, with the first bytes of the next request when
// pipelined: 1 when taken, 0 when refused, -1 when the server ended the link instead.
int reannounces(RawClient &c, const QByteArray &id, const QByteArray &pipelined = QByteArray())
{
    LOGIN_AGAIN_REQUEST back{};
    set_fixed_bytes(back.user_id, id);
    const QByteArray request = header_bytes(CTL_SHOUJI_LOGIN_AGAIN, sizeof back, 0, ++c.seq) +
                               QByteArray(back.user_id, sizeof back);
    wire::ServerHeader h;
    if (!c.send_bytes(request + pipelined) || !c.read_frame(&h, nullptr, 30000))
        return -1;
    return h.type == wire::FRAME_ANSWER && h.status == wire::STATUS_OK ? 1 : 0;
}

// Whether an announcement posted on the link is taken, which only a logged-in user's is.
bool posts(RawClient &c)
{
    GONGGAO_DATA rec{};
    set_fixed_bytes(rec.text, "hi");
    wire::ServerHeader h;
    QByteArray answer;
    const QByteArray body(reinterpret_cast<const char *>(&rec), sizeof rec);
    if (!c.send_request(CTL_ADD_GONGGAO, sizeof rec, sizeof rec, body) ||
        !c.read_frame(&h, &answer, 30000) || h.type != wire::FRAME_ANSWER || answer.size() != int(sizeof rec))
        return false;
    std::memcpy(&rec, answer.constData(), sizeof rec);
    return rec.status == GONGGAO_POST_OK;
}

// A client through the library, then one on a raw link, are greeted and answered.
bool serves_normal_clients(int port)
{
    ClientHandle *h = nullptr;
    if (ir_open_not_init(&h, "127.0.0.1", port, 2, nullptr, 0) != WH_OK)
        return false;
    char answer[8] = {};
    const bool answered = user_ctl(h, CTL_VERSION, nullptr, 0, answer, sizeof answer) == WH_OK &&
                          qFromLittleEndian<qint32>(answer) > 0;
    if (ir_close_not_unint(h) != WH_OK || !answered)
        return false;
    RawClient normal;
    return normal.connect_to(port) && normal.greeted() && answers_version(normal);
}

// Opens count more links and waits for each one's greeting.
bool open_links(Links *links, int count, int port)
{
    for (int i = 0; i < count; ++i) {
        links->emplace_back(new RawClient);
        if (!links->back()->connect_to(port) || !links->back()->greeted())
            return false;
    }
    return true;
}

// Waits until the server's end of the link is no longer established (the server ended it);
// *unsent is then what its send queue still held. False when that did not happen in time.
bool server_ended(const RawClient &c, qint64 *unsent)
{
    QElapsedTimer t;
    t.start();
    int state = 0;
    while (c.server_end(&state, unsent) && state == 1 && t.elapsed() < 30000)
        QTest::qWait(20);
    return c.server_end(&state, unsent) && state != 1;
}

}  // namespace

class TstHubLinks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(init_wirehub(), int(WH_OK)); }
    void cleanupTestCase() { uninit_wirehub(); }
    void halfFramesAreDropped_data();
    void halfFramesAreDropped();
    void halfOpenLinksLeaveRoom();
    void requestBodyIsBounded_data();
    void requestBodyIsBounded();
    void everyRequestFitsTheBound();
    void silentCrowdGivesWay();
    void loggedInClientKeepsItsPlace_data();
    void loggedInClientKeepsItsPlace();
    void idlestGivesWay_data();
    void idlestGivesWay();
    void reannounceIsNoProof_data();
    void reannounceIsNoProof();
    void crowdsAtTheCap_data();
    void crowdsAtTheCap();
    void busyLinksKeepTheirPlaces_data();
    void busyLinksKeepTheirPlaces();
    void sendQueueIsBounded_data();
    void sendQueueIsBounded();
    void unreadAnswerHoldsItsRoom();
};

void TstHubLinks::halfFramesAreDropped_data()
{
    QTest::addColumn<QByteArray>("sent");
    const QByteArray head = header_bytes(CTL_TEYISHUZI_HIS, 48, 4832);
    QTest::newRow("one byte of a header") << head.left(1);
    QTest::newRow("half a header") << head.left(10);
    QTest::newRow("header without its body") << head;
    QTest::newRow("header and half its body") << head + QByteArray(24, '1');
}

void TstHubLinks::halfFramesAreDropped()
{
    QFETCH(QByteArray, sent);
    HubProcess hub({}, "[server]\nframe_ms=300\n");
    QVERIFY(hub.started());
    RawClient idle;
    QVERIFY(idle.connect_to(hub.port()));
    QVERIFY(idle.greeted());
    RawClient half;
    QVERIFY(half.connect_to(hub.port()));
    QVERIFY(half.greeted());
    QVERIFY(half.send_bytes(sent));
    QVERIFY(half.ended_by_server(30000));
    // A link that has begun no request is not held to the frame time.
    QVERIFY(!ended_now(idle));
    QVERIFY(answers_version(idle));
}

void TstHubLinks::halfOpenLinksLeaveRoom()
{
    // Held far longer than the test runs, so no link is dropped to make room.
    HubProcess hub({}, "[server]\nframe_ms=600000\n");
    QVERIFY(hub.started());
    constexpr int kHalfOpen = 300;
    std::vector<std::unique_ptr<RawClient>> links;
    const QByteArray half = header_bytes(CTL_VERSION, 0, 8).left(10);
    for (int i = 0; i < kHalfOpen; ++i) {
        links.emplace_back(new RawClient);
        QVERIFY(links.back()->connect_to(hub.port()));
        QVERIFY(links.back()->greeted());
        QVERIFY(links.back()->send_bytes(half));
    }
    QVERIFY(serves_normal_clients(hub.port()));
    int open = 0;
    for (const auto &l : links)
        open += ended_now(*l) ? 0 : 1;
    QCOMPARE(open, kHalfOpen);
}

void TstHubLinks::requestBodyIsBounded_data()
{
    QTest::addColumn<uint32_t>("length");
    QTest::addColumn<bool>("answered");
    QTest::newRow("empty body") << 0u << true;
    QTest::newRow("at the bound") << wire::kMaxRequestBytes << true;
    QTest::newRow("one byte over") << wire::kMaxRequestBytes + 1 << false;
    QTest::newRow("63 MB") << 63u * 1024 * 1024 << false;
}

void TstHubLinks::requestBodyIsBounded()
{
    QFETCH(uint32_t, length);
    QFETCH(bool, answered);
    HubProcess hub;
    QVERIFY(hub.started());
    RawClient c;
    QVERIFY(c.connect_to(hub.port()));
    QVERIFY(c.greeted());
    // The body follows only when the server is to take it; past the bound it must not wait
    // for one.
    QVERIFY(c.send_request(CTL_VERSION, length, 8, answered ? QByteArray(int(length), 'b') : QByteArray()));
    if (answered) {
        wire::ServerHeader h;
        QVERIFY(c.read_frame(&h, nullptr, 30000));
        QCOMPARE(h.type, uint32_t(wire::FRAME_ANSWER));
        QCOMPARE(h.seq, c.seq);
    } else {
        QVERIFY(c.ended_by_server(30000));
    }
    // The server goes on serving.
    RawClient next;
    QVERIFY(next.connect_to(hub.port()));
    QVERIFY(next.greeted());
    QVERIFY(answers_version(next));
}

void TstHubLinks::everyRequestFitsTheBound()
{
    int count = 0;
    const CtlInfo *table = ctl_table(&count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(uint32_t(table[i].request_len) <= wire::kMaxRequestBytes, table[i].name);
    // The one request made of many records: the batch of the fractal views.
    QVERIFY(uint32_t(ZONGHE_CODES_MAX * sizeof(ZONGHE_ENTRY)) <= wire::kMaxRequestBytes);
}

void TstHubLinks::silentCrowdGivesWay()
{
    // A crowd half as large again as the places, as 600 links are to the default 512.
    constexpr int kPlaces = 16;
    constexpr int kCrowd = 24;
    HubProcess hub({}, "[server]\nmax_connections=16\n");
    QVERIFY(hub.started());
    Links crowd;
    QVERIFY(open_links(&crowd, kCrowd, hub.port()));
    // Each newcomer past the cap ended the oldest silent link.
    for (int i = 0; i < kCrowd - kPlaces; ++i)
        QVERIFY(crowd[i]->ended_by_server(30000));
    for (int i = kCrowd - kPlaces; i < kCrowd; ++i)
        QVERIFY(!ended_now(*crowd[i]));
    QVERIFY(serves_normal_clients(hub.port()));
}

enum Crowd { Silent, Churning, HalfRequests };
// Where alice's proven link is when another link re-announces her.
enum Proof { ProofLives, ProofEnded, ProofEndedPipelined };

void TstHubLinks::loggedInClientKeepsItsPlace_data()
{
    // How the links of the crowd behave, how long one may hold half a request before it gives
    // way, and whether a newcomer after the crowd finds a place.
    QTest::addColumn<int>("crowd");
    QTest::addColumn<int>("grace_ms");
    QTest::addColumn<bool>("placed");
    QTest::newRow("silent") << int(Silent) << 1000 << true;
    QTest::newRow("churning") << int(Churning) << 1000 << true;
    QTest::newRow("half requests within the grace") << int(HalfRequests) << 600000 << false;
    QTest::newRow("half requests past the grace") << int(HalfRequests) << 0 << true;
}

void TstHubLinks::loggedInClientKeepsItsPlace()
{
    QFETCH(int, crowd);
    QFETCH(int, grace_ms);
    QFETCH(bool, placed);
    constexpr int kPlaces = 8;
    HubProcess hub({}, accounts_ini() + "[server]\nmax_connections=8\nframe_ms=600000\nhalf_request_ms=" +
                           QByteArray::number(grace_ms) + "\n");
    QVERIFY(hub.started());
    RawClient client;
    QVERIFY(client.connect_to(hub.port()));
    QVERIFY(client.greeted());
    QVERIFY(logs_in(client));
    // its last answer is older than every link of the crowd
    QVERIFY(hub.command("settle"));
    const QByteArray half = header_bytes(CTL_VERSION, 0, 8).left(10);
    Links held;
    for (int round = 0; round < 3; ++round) {
        // twice as many links as there are places; those that find none are closed unanswered
        Links links;
        for (int i = 0; i < 2 * kPlaces; ++i) {
            links.emplace_back(new RawClient);
            QVERIFY(links.back()->connect_to(hub.port()));
            if (links.back()->greeted() && crowd == HalfRequests)
                QVERIFY(links.back()->send_bytes(half));
        }
        QVERIFY2(answers_version(client), qPrintable(QString("round %1").arg(round)));
        // a churning crowd leaves and comes again, the others stay
        if (crowd != Churning)
            std::move(links.begin(), links.end(), std::back_inserter(held));
    }
    if (crowd != HalfRequests)
        QVERIFY(hub.command("settle"));
    RawClient newcomer;
    QVERIFY(newcomer.connect_to(hub.port()));
    QCOMPARE(newcomer.greeted(), placed);
    QVERIFY(!ended_now(client));
    QVERIFY(answers_version(client));
}

void TstHubLinks::idlestGivesWay_data()
{
    // Four places taken by links 0..3, logged in (each as its own user) or not, in that order;
    // some of them ask, in the order given. A link that never logs in and asks now and then is
    // the updater downloading its package chunk by chunk.
    QTest::addColumn<bool>("logged_in");
    QTest::addColumn<QList<int>>("asks");
    QTest::addColumn<int>("gone");
    for (bool logged_in : {true, false}) {
        const QByteArray who = logged_in ? "logged in, " : "never logged in, ";
        QTest::newRow(who + "none asked: the first accepted") << logged_in << QList<int>{} << 0;
        QTest::newRow(who + "the first asked: the next one") << logged_in << QList<int>{0} << 1;
        QTest::newRow(who + "all asked: the one whose answer is oldest") << logged_in << QList<int>{2, 0, 3, 1} << 2;
        QTest::newRow(who + "asks now and then, yet idlest")
            << logged_in << QList<int>{1, 0, 1, 2, 1, 3, 1, 0, 2, 3} << 1;
    }
}

void TstHubLinks::idlestGivesWay()
{
    QFETCH(bool, logged_in);
    QFETCH(QList<int>, asks);
    QFETCH(int, gone);
    HubProcess hub({}, accounts_ini() + "[server]\nmax_connections=4\n");
    QVERIFY(hub.started());
    Links links;
    QVERIFY(open_links(&links, 4, hub.port()));
    for (int i = 0; i < 4 && logged_in; ++i)
        QVERIFY(logs_in(*links[i], i));
    for (int i : asks)
        QVERIFY(answers_version(*links[i]));
    // each link's thread has let go of its last request, however loaded the machine
    QVERIFY(hub.command("settle"));
    // the one idle longest gives way
    RawClient newcomer;
    QVERIFY(newcomer.connect_to(hub.port()));
    QVERIFY(newcomer.greeted());
    QVERIFY(links[gone]->ended_by_server(30000));
    for (int i = 0; i < 4; ++i) {
        if (i != gone) {
            QVERIFY(!ended_now(*links[i]));
            QVERIFY(answers_version(*links[i]));
        }
    }
    QVERIFY(answers_version(newcomer));
}

void TstHubLinks::reannounceIsNoProof_data()
{
    // Alice's proven link, the ids re-announced on another link in turn, what each gets
    // (1 taken, 0 refused, -1 the link ended instead), and whether that link may post then.
    QTest::addColumn<int>("alice");
    QTest::addColumn<QList<QByteArray>>("ids");
    QTest::addColumn<QList<int>>("got");
    QTest::addColumn<bool>("may_post");
    QTest::newRow("her id while her proven link lives: refused")
        << int(ProofLives) << QList<QByteArray>{"1001"} << QList<int>{0} << false;
    QTest::newRow("her id after her proven link ended: taken")
        << int(ProofEnded) << QList<QByteArray>{"1001"} << QList<int>{1} << true;
    QTest::newRow("her id again on the same link: still taken")
        << int(ProofEnded) << QList<QByteArray>{"1001", "1001"} << QList<int>{1, 1} << true;
    QTest::newRow("her id pipelined with the next request: refused")
        << int(ProofEndedPipelined) << QList<QByteArray>{"1001"} << QList<int>{0} << false;
    QTest::newRow("ids nobody logged in with and hers while it lives: refused alike, the link ended at the third")
        << int(ProofLives) << QList<QByteArray>{"7", "1001", "1002"} << QList<int>{0, 0, -1} << false;
}

void TstHubLinks::reannounceIsNoProof()
{
    QFETCH(int, alice);
    QFETCH(QList<QByteArray>, ids);
    QFETCH(QList<int>, got);
    QFETCH(bool, may_post);
    HubProcess hub({}, accounts_ini() + "[server]\nannounce_tries=3\n");
    QVERIFY(hub.started());
    auto proven = std::make_unique<RawClient>();
    QVERIFY(proven->connect_to(hub.port()) && proven->greeted() && logs_in(*proven));
    if (alice != ProofLives)
        proven.reset();
    RawClient c;
    QVERIFY(c.connect_to(hub.port()) && c.greeted());
    const QByteArray next = header_bytes(CTL_VERSION, 0, 8);
    const bool pipelined = alice == ProofEndedPipelined;
    QList<int> answers;
    for (const QByteArray &id : ids)
        answers << reannounces(c, id, pipelined ? next.left(1) : QByteArray());
    QCOMPARE(answers, got);
    if (got.last() < 0) {
        QVERIFY(c.ended_by_server(30000));
        return;
    }
    wire::ServerHeader h;
    if (pipelined)
        QVERIFY(c.send_bytes(next.mid(1)) && c.read_frame(&h, nullptr, 30000));
    QCOMPARE(posts(c), may_post);
}

namespace {

// A link of a crowd that always holds half a request: it sends the first byte of its next
// version request with the rest of the one before, and reads the answer only then.
struct HalfHolder {
    RawClient c;
    QByteArray held;  // the request it has begun

    // A place and the first request begun, after a re-announce of the id when one is given;
    // false when refused.
    bool join(int port, const QByteArray &id)
    {
        if (!c.connect_to(port) || !c.greeted(2000))
            return false;
        held = header_bytes(CTL_VERSION, 0, 8, ++c.seq);
        return id.isEmpty() ? c.send_bytes(held.left(1)) : reannounces(c, id, held.left(1)) >= 0;
    }
    // One request made whole and answered, the next begun; false when the link has ended.
    bool step()
    {
        const QByteArray rest = held.mid(1);
        held = header_bytes(CTL_VERSION, 0, 8, ++c.seq);
        wire::ServerHeader h;
        return c.send_bytes(rest + held.left(1)) && c.read_frame(&h, nullptr, 30000) &&
               h.type == wire::FRAME_ANSWER;
    }
};

using HalfHolders = std::vector<std::unique_ptr<HalfHolder>>;

// One round of the crowd: each link takes its step (those the server ended leave), and one
// more link tries for a place; true when it got one.
bool crowd_round(HalfHolders *crowd, int port, const QByteArray &id)
{
    for (auto it = crowd->begin(); it != crowd->end();)
        it = (*it)->step() ? it + 1 : crowd->erase(it);
    auto newcomer = std::make_unique<HalfHolder>();
    if (!newcomer->join(port, id))
        return false;
    crowd->push_back(std::move(newcomer));
    return true;
}

}  // namespace

void TstHubLinks::crowdsAtTheCap_data()
{
    // Whether the crowd re-announces alice's id on every link it gets.
    QTest::addColumn<QByteArray>("id");
    QTest::newRow("re-announcing her id, always half a request") << QByteArray("1001");
    QTest::newRow("never logged in, always half a request") << QByteArray();
}

void TstHubLinks::crowdsAtTheCap()
{
    QFETCH(QByteArray, id);
    constexpr int kPlaces = 8;
    constexpr qint64 kGraceMs = 200;
    HubProcess hub({}, accounts_ini() + "[server]\nmax_connections=8\nframe_ms=600000\nhalf_request_ms=" +
                           QByteArray::number(kGraceMs) + "\n");
    QVERIFY(hub.started());
    auto program = std::make_unique<RawClient>();
    QVERIFY(program->connect_to(hub.port()) && program->greeted() && logs_in(*program));
    HalfHolders crowd;
    for (int i = 1; i < kPlaces; ++i) {
        crowd.push_back(std::make_unique<HalfHolder>());
        QVERIFY(crowd.back()->join(hub.port(), id));
    }
    // Rounds for a while: the program keeps its place, and the crowd's links give theirs up to
    // newcomers once they have held half requests past the grace.
    auto run = [&](const char *phase) {
        QElapsedTimer t;
        t.start();
        int placed = 0;
        while (t.elapsed() < 6 * kGraceMs || (placed < 3 && t.elapsed() < 60000)) {
            placed += crowd_round(&crowd, hub.port(), id) ? 1 : 0;
            if (!answers_version(*program))
                return QString("%1: the program lost its place after %2 ms").arg(phase).arg(t.elapsed());
        }
        return placed >= 3 ? QString() : QString("%1: %2 newcomers placed").arg(phase).arg(placed);
    };
    QString failed = run("logged in");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    // A break: the program comes back, gets a place and re-announces itself, as its watch
    // thread does; then it keeps its place and acts for alice again.
    program.reset(new RawClient);
    QElapsedTimer t;
    t.start();
    bool placed = false;
    while (!placed && t.elapsed() < 60000) {
        placed = program->connect_to(hub.port()) && program->greeted(2000);
        if (!placed) {
            program.reset(new RawClient);
            crowd_round(&crowd, hub.port(), id);
        }
    }
    QVERIFY(placed);
    QCOMPARE(reannounces(*program, "1001"), 1);
    failed = run("after the break");
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(posts(*program));
}

void TstHubLinks::busyLinksKeepTheirPlaces_data()
{
    // A request and how much of it a busy link has sent while newcomers come.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("sent");
    const QByteArray version = header_bytes(CTL_VERSION, 0, 8);
    QTest::newRow("half a header") << version << 10;
    QTest::newRow("header without its body") << header_bytes(CTL_VERSION, 16, 8) + QByteArray(16, 'b')
                                             << wire::kHeaderBytes;
    QTest::newRow("answer not taken") << header_bytes(wire::kBenchFillCode, 0, 32u << 20) << wire::kHeaderBytes;
}

void TstHubLinks::busyLinksKeepTheirPlaces()
{
    QFETCH(QByteArray, request);
    QFETCH(int, sent);
    // Half requests are held far longer than the test runs, so they keep their places too.
    HubProcess hub({"--bench"},
                   "[server]\nmax_connections=3\nframe_ms=600000\nsend_wait_ms=600000\nhalf_request_ms=600000\n");
    QVERIFY(hub.started());
    Links links;
    QVERIFY(open_links(&links, 3, hub.port()));
    QVERIFY(links[0]->send_bytes(request.left(sent)));
    QVERIFY(links[2]->send_bytes(request.left(sent)));
    // The one idle link gives way, though the oldest link is older.
    RawClient first;
    QVERIFY(first.connect_to(hub.port()));
    QVERIFY(first.greeted());
    QVERIFY(links[1]->ended_by_server(30000));
    QVERIFY(!ended_now(*links[0]));
    QVERIFY(!ended_now(*links[2]));
    // Then the newest, being the only idle one.
    RawClient second;
    QVERIFY(second.connect_to(hub.port()));
    QVERIFY(second.greeted());
    QVERIFY(first.ended_by_server(30000));
    // With every link busy a newcomer is closed unanswered.
    QVERIFY(second.send_bytes(request.left(sent)));
    RawClient refused;
    QVERIFY(refused.connect_to(hub.port()));
    QVERIFY(!refused.greeted());
    QVERIFY(refused.ended_by_server(20000));
    // A place that becomes free is taken again.
    links[2].reset();
    bool greeted = false;
    for (int i = 0; i < 400 && !greeted; ++i) {
        RawClient next;
        greeted = next.connect_to(hub.port()) && next.greeted(2000);
        if (!greeted)
            QTest::qWait(50);
    }
    QVERIFY(greeted);
    // The busy links' requests go on as if nothing happened.
    QVERIFY(links[0]->send_bytes(request.mid(sent)));
    wire::ServerHeader h;
    QVERIFY(links[0]->read_frame(&h, nullptr, 60000));
    QCOMPARE(h.type, uint32_t(wire::FRAME_ANSWER));
    QCOMPARE(h.seq, 1u);
}

void TstHubLinks::sendQueueIsBounded_data()
{
    QTest::addColumn<uint32_t>("answer");
    QTest::newRow("larger than the send queue") << (32u << 20);
    QTest::newRow("within the send queue") << (256u << 10);
}

void TstHubLinks::sendQueueIsBounded()
{
    // A client that asks and reads nothing, its window kept small: what it is sent stays in the
    // server's send queue until the server ends the link, and no more than the queue's bound.
    QFETCH(uint32_t, answer);
    HubProcess hub({"--bench"}, "[server]\nsend_wait_ms=1000\n");
    QVERIFY(hub.started());
    RawClient c;
    QVERIFY(c.connect_to(hub.port(), 4096));
    QVERIFY(c.greeted());
    QVERIFY(c.send_request(wire::kBenchFillCode, 0, answer));
    qint64 unsent = 0;
    QVERIFY(server_ended(c, &unsent));
    // 256 KiB asked of the kernel, which doubles it.
    QVERIFY2(unsent > 0 && unsent <= 512 << 10, qPrintable(QString::number(unsent)));
}

void TstHubLinks::unreadAnswerHoldsItsRoom()
{
    // The unread answer fits in the link's send queue, so the server has handed all of it over.
    constexpr uint32_t kUnread = 256u << 10;
    constexpr uint32_t kLarge = 800u << 10;
    HubProcess hub({"--bench"}, "[server]\nanswer_budget_kib=1024\nframe_ms=300\n");
    QVERIFY(hub.started());
    RawClient a;
    QVERIFY(a.connect_to(hub.port(), 4096));
    QVERIFY(a.greeted());
    QVERIFY(a.send_request(wire::kBenchFillCode, 0, kUnread));
    QElapsedTimer t;
    t.start();
    int state = 0;
    qint64 unsent = 0;
    while (!(a.server_end(&state, &unsent) && unsent > 0) && t.elapsed() < 30000)
        QTest::qWait(20);
    QVERIFY(unsent > 0);
    // A's answer, handed to the kernel but not taken, leaves too little room for B's.
    RawClient b;
    QVERIFY(b.connect_to(hub.port()));
    QVERIFY(b.greeted());
    wire::ServerHeader h;
    QByteArray body;
    QVERIFY(b.send_request(wire::kBenchFillCode, 0, kLarge));
    QVERIFY(b.read_frame(&h, &body, 30000));
    QCOMPARE(h.status, int32_t(wire::STATUS_FAILED));
    // Once A has taken it, the room comes back.
    QVERIFY(a.read_frame(&h, &body, 30000));
    QCOMPARE(body.size(), int(kUnread));
    bool answered = false;
    for (int i = 0; i < 100 && !answered; ++i) {
        QVERIFY(b.send_request(wire::kBenchFillCode, 0, kLarge));
        QVERIFY(b.read_frame(&h, &body, 30000));
        answered = h.status == wire::STATUS_OK && body.size() == int(kLarge);
    }
    QVERIFY(answered);
}

QTEST_GUILESS_MAIN(TstHubLinks)
#include "tst_hub_links.moc"
