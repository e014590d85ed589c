// Throughput of large answers through wirehub and hubserver against the same bytes over a plain
// loopback socket, and the round trip of a small request.
//   bench_wirehub [rounds]
#include "ctl_codes.h"
#include "hub_process.h"
#include "wire_frame.h"
#include "wirehub.h"

#include <QCoreApplication>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A plain server: for every 4-byte size it reads, it writes that many bytes back. It runs in a
// process of its own, as hubserver does, so both links cross the same process boundary.
class PlainServer {
public:
    // The port in addr stays 0, so the kernel picks a free one and getsockname reads it back.
    // Listening starts before the fork: the child inherits the socket, and a client can connect
    // even before the child reaches accept.
    PlainServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        listen(m_listen, 1);
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_pid = fork();
        if (m_pid == 0) {
            serve();
            // _exit ends the child without running the exit handlers and destructors it inherited
            // from the parent.
            _exit(0);
        }
    }
    ~PlainServer()
    {
        // A failed fork leaves -1 here, and waitpid(-1) would wait for any child of this process
        // instead.
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        close(m_listen);
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        int fd = accept(m_listen, nullptr, nullptr);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::vector<char> data;
        uint32_t size;
        // MSG_WAITALL holds recv until all 4 bytes are in. A zero size, a closed connection or an
        // error ends the loop. The size travels in host byte order, as both ends run on one
        // machine.
        while (recv(fd, &size, sizeof size, MSG_WAITALL) == sizeof size && size > 0) {
            // The pattern is built only when the size changes, so repeated rounds of one size time
            // the transfer, not the fill.
            if (data.size() != size) {
                data.resize(size);
                for (size_t i = 0; i < size; ++i)
                    data[i] = char(i * 31 + 7);
            }
            size_t sent = 0;
            while (sent < size) {
                // send may take only part of the data, so the loop goes on from the offset
                // reached.
                ssize_t n = send(fd, data.data() + sent, size - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
        }
        close(fd);
    }
    int m_listen;
    int m_port;
    pid_t m_pid = -1;
};

int plain_connect(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    int one = 1;
    // Without TCP_NODELAY, small requests could be held back to be merged with later ones, which
    // would distort the round trips.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// MB/s of `rounds` fetches of `size` bytes over the plain socket.
double plain_rate(int fd, uint32_t size, int rounds, std::vector<char> &buf)
{
    auto t0 = Clock::now();
    // Each round waits for its whole answer before the next request, so the rate includes one
    // round trip per answer. buf must hold at least size bytes.
    for (int r = 0; r < rounds; ++r) {
        send(fd, &size, sizeof size, MSG_NOSIGNAL);
        if (recv(fd, buf.data(), size, MSG_WAITALL) != ssize_t(size))
            return 0;
    }
    return double(size) * rounds / seconds_since(t0) / 1e6;
}

// Same one-at-a-time pattern as plain_rate, through user_ctl. A failed call makes the whole run
// count as 0, which the best-of comparison in main then ignores.
double wirehub_rate(ClientHandle *h, uint32_t size, int rounds, std::vector<char> &buf)
{
    auto t0 = Clock::now();
    for (int r = 0; r < rounds; ++r)
        if (user_ctl(h, wire::kBenchFillCode, nullptr, 0, buf.data(), int32_t(size)) != WH_OK)
            return 0;
    return double(size) * rounds / seconds_since(t0) / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is no number reads as 0 and becomes 1. The value is only a lower bound for the
    // rounds of each measurement.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    init_wirehub();
    HubProcess hub({"--bench"}, "[server]\nversion=1\n");
    if (!hub.started()) {
        std::fprintf(stderr, "bench_wirehub: hubserver did not start\n");
        return 1;
    }
    ClientHandle *h = nullptr;
    if (ir_open_not_init(&h, "127.0.0.1", hub.port(), 2, nullptr, 0) != WH_OK) {
        std::fprintf(stderr, "bench_wirehub: cannot connect\n");
        return 1;
    }
    PlainServer plain;
    int pfd = plain_connect(plain.port());

    bool pass = true;
    std::vector<char> buf(20032000);
    for (uint32_t size : {476000u, 20032000u}) {
        // 476000 bytes give 840 rounds and 20032000 bytes give 19, unless the argument asks for
        // more.
        int n = std::max(rounds, int(400000000u / size));  // about 400 MB per measurement
        // Warm up both paths (server fill caches, socket buffers), then alternate, best of 7: the
        // machine may be busy with other work.
        plain_rate(pfd, size, 2, buf);
        wirehub_rate(h, size, 2, buf);
        double best_plain = 0, best_wire = 0;
        for (int i = 0; i < 7; ++i) {
            best_plain = std::max(best_plain, plain_rate(pfd, size, n, buf));
            best_wire = std::max(best_wire, wirehub_rate(h, size, n, buf));
        }
        // With no successful plain run the ratio is 0, which avoids a division by zero and misses
        // the target.
        double ratio = best_plain > 0 ? best_wire / best_plain : 0;
        pass = pass && ratio >= 0.70;
        std::printf("answer %9u bytes: wirehub %8.0f MB/s, plain socket %8.0f MB/s, ratio %.2f "
                    "(target >= 0.70)\n",
                    size, best_wire, best_plain, ratio);
    }

    char answer[8];
    std::vector<double> us;
    for (int i = 0; i < 20000; ++i) {
        auto t0 = Clock::now();
        if (user_ctl(h, CTL_VERSION, nullptr, 0, answer, sizeof answer) != WH_OK)
            return 1;
        us.push_back(seconds_since(t0) * 1e6);
    }
    std::sort(us.begin(), us.end());
    // Of 20000 sorted samples this takes index 10000; the p99 below takes index 19800.
    double median = us[us.size() / 2];
    pass = pass && median < 100;
    std::printf("CTL_VERSION round trip: median %.1f us, p99 %.1f us (target < 100 us)\n", median,
                us[us.size() * 99 / 100]);
    // The same 8-byte exchange over the plain socket, for scale.
    std::vector<double> plain_us;
    for (int i = 0; i < 20000; ++i) {
        auto t0 = Clock::now();
        // The rate serves only as a success check here; the time is taken around the call.
        if (plain_rate(pfd, 8, 1, buf) <= 0)
            return 1;
        plain_us.push_back(seconds_since(t0) * 1e6);
    }
    std::sort(plain_us.begin(), plain_us.end());
    std::printf("plain socket 8-byte round trip: median %.1f us\n", plain_us[plain_us.size() / 2]);

    // The zero size ends the child's loop. It has to go out before main returns, because plain's
    // destructor waits for the child to exit.
    uint32_t stop = 0;
    send(pfd, &stop, sizeof stop, MSG_NOSIGNAL);
    close(pfd);
    ir_close_not_unint(h);
    uninit_wirehub();
    std::printf("%s\n", pass ? "targets met" : "targets NOT met");
    // A missed target gives exit status 1, as a failed start does, so a script can tell from the
    // status alone.
    return pass ? 0 : 1;
}
