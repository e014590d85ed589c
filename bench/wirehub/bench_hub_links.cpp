// What hostile clients cost hubserver: how soon a normal client is answered while hundreds of
// half-open links are held or more silent links than the server has places, the server's
// resident peak when clients send huge request bodies or ask for the largest answers and read
// none of them, and its resident memory while one client pipelines a million requests.
//   bench_hub_links [half-open links] [silent links]
#include "ctl_codes.h"
#include "fixed_text.h"
#include "hub_process.h"
#include "raw_client.h"
#include "records/gonggao.h"
#include "records/login.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Clients = std::vector<std::unique_ptr<RawClient>>;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

const QByteArray kAccountIni = "[accounts]\nnames=bench\n[account_bench]\npassword_md5=" + md5_hex_gbk("bench1") +
                               "\nuser_id=1001\n";

bool connect_all(Clients &clients, int n, int port)
{
    for (int i = 0; i < n; ++i) {
        clients.emplace_back(new RawClient);
        if (!clients.back()->connect_to(port) || !clients.back()->greeted())
            return false;
    }
    return true;
}

bool ask(RawClient &c, int32_t code, const QByteArray &body, uint32_t capacity, QByteArray *answer = nullptr)
{
    wire::ServerHeader h;
    return c.send_request(code, uint32_t(body.size()), capacity, body) && c.read_frame(&h, answer, 30000) &&
           h.type == wire::FRAME_ANSWER && h.status == wire::STATUS_OK;
}

void report_peak(const char *what, const HubProcess &hub, qint64 before_kib)
{
    std::printf("%s: resident %lld MiB before, peak %lld MiB (target < 256 MiB)\n", what,
                before_kib / 1024, proc_status_kib(hub.pid(), "VmHWM") / 1024);
}

// A normal client's connect, greeting and version answer, timed 20 times.
void time_normal_client(const char *what, int held, int port)
{
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
        const Clock::time_point t0 = Clock::now();
        RawClient c;
        if (!c.connect_to(port) || !c.greeted() || !ask(c, CTL_VERSION, {}, 8)) {
            std::printf("%s: a normal client was not answered\n", what);
            return;
        }
        ms.push_back(ms_since(t0));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %d held; a normal client answered in %.2f ms median, %.2f ms at most "
                "(target < 1000 ms)\n", what, held, ms[ms.size() / 2], ms.back());
}

// ... while `held` links sit half-open.
void half_open_links(int held)
{
    HubProcess hub({}, "[server]\nframe_ms=600000\n");
    Clients links;
    if (!hub.started() || !connect_all(links, held, hub.port())) {
        std::printf("half-open links: set-up failed\n");
        return;
    }
    for (auto &l : links)
        l->send_bytes(QByteArray(10, 'W'));
    time_normal_client("half-open links", held, hub.port());
}

// ... while `held` links that send nothing were greeted, past the server's default cap.
void silent_links(int held)
{
    HubProcess hub;
    Clients links;
    if (!hub.started() || !connect_all(links, held, hub.port())) {
        std::printf("silent links: set-up failed\n");
        return;
    }
    time_normal_client("silent links", held, hub.port());
}

// Sixteen clients that each announce a 63 MB body and go on sending it until the link ends.
void huge_bodies()
{
    HubProcess hub;
    Clients clients;
    if (!hub.started() || !connect_all(clients, 16, hub.port())) {
        std::printf("huge bodies: set-up failed\n");
        return;
    }
    const qint64 before = proc_status_kib(hub.pid(), "VmRSS");
    const QByteArray chunk(1 << 20, 'b');
    long long sent = 0;
    for (auto &c : clients) {
        c->send_request(CTL_VERSION, 63u << 20, 8);
        for (int k = 0; k < 63; ++k) {
            const ssize_t n = ::send(c->fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
    }
    int ended = 0;
    for (auto &c : clients)
        ended += c->ended_by_server(30000) ? 1 : 0;
    std::printf("huge bodies: 16 x 63 MiB announced, %lld MiB got out before the links ended (%d of 16 ended)\n",
                sent >> 20, ended);
    report_peak("huge bodies", hub, before);
}

// The announcement lists filled, then `n` clients that each ask for all of them (20 MB) and
// read nothing.
void unread_answers(int n)
{
    HubProcess hub({}, kAccountIni);
    RawClient poster;
    if (!hub.started() || !poster.connect_to(hub.port()) || !poster.greeted()) {
        std::printf("unread answers: set-up failed\n");
        return;
    }
    const LOGIN_REQUEST login = make_login_request("bench", "bench1");
    if (!ask(poster, CTL_LOGIN, QByteArray(reinterpret_cast<const char *>(&login), sizeof login),
             sizeof(LOGIN_ANSWER))) {
        std::printf("unread answers: login failed\n");
        return;
    }
    GONGGAO_DATA rec{};
    std::memset(rec.text, 'x', GONGGAO_MAX_SEND_BYTES);
    const QByteArray post(reinterpret_cast<const char *>(&rec), sizeof rec);
    for (int i = 0; i < GONGGAO_SLOTS; ++i) {
        if (!ask(poster, CTL_ADD_GONGGAO, post, sizeof rec)) {
            std::printf("unread answers: post %d failed\n", i);
            return;
        }
    }
    const qint64 before = proc_status_kib(hub.pid(), "VmRSS");
    Clients clients;
    if (!connect_all(clients, n, hub.port())) {
        std::printf("unread answers: %d clients could not connect\n", n);
        return;
    }
    const GONGGAO_KEY key{0, 0};
    const QByteArray body(reinterpret_cast<const char *>(&key), sizeof key);
    const Clock::time_point t0 = Clock::now();
    for (auto &c : clients)
        c->send_request(CTL_GONGGAO_LANCHUAN1, sizeof key, GONGGAO_ANSWER_BYTES, body);
    // Past the time a client gets to take its answer and the time a request waits for room.
    qint64 highest = 0;
    while (ms_since(t0) < 15000) {
        highest = std::max(highest, proc_status_kib(hub.pid(), "VmRSS"));
        QThread::msleep(50);
    }
    std::printf("unread answers: %d x %d-byte answers asked and not read; resident %lld MiB at most while "
                "sampled\n", n, GONGGAO_ANSWER_BYTES, highest / 1024);
    report_peak("unread answers", hub, before);
}

// One client that pipelines a million version requests, a hundred at a time: the server's
// resident memory after the first thousand and after the million.
void many_requests()
{
    HubProcess hub;
    RawClient c;
    if (!hub.started() || !c.connect_to(hub.port()) || !c.greeted()) {
        std::printf("many requests: set-up failed\n");
        return;
    }
    constexpr int kBatch = 100;
    constexpr int kRequests = 1000000;
    qint64 after_thousand = -1;
    const Clock::time_point t0 = Clock::now();
    for (int done = 0; done < kRequests; done += kBatch) {
        for (int i = 0; i < kBatch; ++i)
            c.send_request(CTL_VERSION, 0, 8);
        for (int i = 0; i < kBatch; ++i) {
            wire::ServerHeader h;
            if (!c.read_frame(&h) || h.status != wire::STATUS_OK) {
                std::printf("many requests: request %d was not answered\n", done + i + 1);
                return;
            }
        }
        if (done + kBatch == 1000)
            after_thousand = proc_status_kib(hub.pid(), "VmRSS");
    }
    std::printf("many requests: %d pipelined in %.1f s; resident %lld KiB after 1000 requests, %lld KiB after "
                "%d (target: the same)\n",
                kRequests, ms_since(t0) / 1000, after_thousand, proc_status_kib(hub.pid(), "VmRSS"), kRequests);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int held = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    half_open_links(held);
    silent_links(argc > 2 ? std::max(1, atoi(argv[2])) : 600);
    huge_bodies();
    unread_answers(held);
    many_requests();
    return 0;
}
