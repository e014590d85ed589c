// hubserver's links against crafted clients: a request that has begun must be whole within the
// frame time, hundreds of half-open links leave room for a normal client, and a request body
// longer than the protocol's bound ends the link before the server takes it.
#include "ctl_codes.h"
#include "hub_process.h"
#include "raw_client.h"
#include "records/fenxing_zonghe.h"
#include "wire_frame.h"
#include "wirehub.h"

#include <QtEndian>
#include <QtTest>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

namespace {

QByteArray header_bytes(int32_t code, uint32_t length, uint32_t capacity)
{
    wire::RequestHeader rh;
    rh.code = code;
    rh.seq = 1;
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
    ClientHandle *h = nullptr;
    QCOMPARE(ir_open_not_init(&h, "127.0.0.1", hub.port(), 2, nullptr, 0), int(WH_OK));
    char answer[8] = {};
    QCOMPARE(user_ctl(h, CTL_VERSION, nullptr, 0, answer, sizeof answer), int(WH_OK));
    QVERIFY(qFromLittleEndian<qint32>(answer) > 0);
    QCOMPARE(ir_close_not_unint(h), int(WH_OK));
    RawClient normal;
    QVERIFY(normal.connect_to(hub.port()));
    QVERIFY(normal.greeted());
    QVERIFY(answers_version(normal));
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

QTEST_GUILESS_MAIN(TstHubLinks)
#include "tst_hub_links.moc"
