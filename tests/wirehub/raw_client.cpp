/*
 * Drives a blocking TCP socket by hand: connect, take the greeting, then send requests and read
 * frames. Frame reads go through recv_exact, which holds partial receives to one deadline. Two
 * helpers read /proc instead, to see a process's memory and the server's side of the link from
 * outside.
 */
#include "raw_client.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <algorithm>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawClient::~RawClient()
{
    if (fd >= 0)
        ::close(fd);
}

bool RawClient::connect_to(int port, int rcvbuf)
{
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && rcvbuf > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
}

bool RawClient::send_bytes(const QByteArray &bytes)
{
    // MSG_NOSIGNAL turns a link the server has closed into a false here, where SIGPIPE would kill
    // the test.
    return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

bool recv_exact(int fd, void *buf, size_t len, int ms)
{
    QElapsedTimer t;
    t.start();
    auto *p = static_cast<uint8_t *>(buf);
    while (len > 0) {
        pollfd pfd{fd, POLLIN, 0};
        // Each wait gets what is left of the time: with ms 1000 and 400 gone, poll waits 600. At 0
        // it still takes bytes that have already arrived.
        if (poll(&pfd, 1, ms < 0 ? -1 : std::max<int>(0, ms - int(t.elapsed()))) <= 0)
            return false;
        ssize_t n = recv(fd, p, len, 0);
        if (n <= 0)
            return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

bool RawClient::read(void *buf, size_t len, int ms) { return recv_exact(fd, buf, len, ms); }

bool RawClient::read_frame(wire::ServerHeader *h, QByteArray *body, int ms)
{
    // The body is read even when the caller wants none, so the next read starts at a frame
    // boundary. Header and body each get the full ms, so a frame may take up to twice that.
    uint8_t raw[wire::kHeaderBytes];
    if (!read(raw, sizeof raw, ms) || !wire::decode(raw, h))
        return false;
    QByteArray data(int(h->length), '\0');
    if (!read(data.data(), size_t(data.size()), ms))
        return false;
    if (body)
        *body = data;
    return true;
}

bool RawClient::greeted(int ms)
{
    wire::ServerHeader h;
    return read_frame(&h, nullptr, ms) && h.type == wire::FRAME_HELLO;
}

bool RawClient::send_request(int32_t code, uint32_t length, uint32_t capacity, const QByteArray &body)
{
    wire::RequestHeader rh;
    rh.code = code;
    // Raised before sending: the first request carries 1, and seq then equals the number its
    // answer should bear.
    rh.seq = ++seq;
    rh.length = length;
    rh.capacity = capacity;
    QByteArray out(wire::kHeaderBytes, '\0');
    wire::encode(rh, reinterpret_cast<uint8_t *>(out.data()));
    return send_bytes(out + body);
}

bool RawClient::ended_by_server(int ms)
{
    QElapsedTimer t;
    t.start();
    char buf[64 * 1024];
    while (t.elapsed() < ms) {
        pollfd pfd{fd, POLLIN, 0};
        // Short waits let the loop check the clock again; it may overrun ms by about 100.
        if (poll(&pfd, 1, 100) <= 0)
            continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return true;
    }
    return false;
}

qint64 proc_status_kib(qint64 pid, const char *field)
{
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // With the colon the name must match whole. "VmRSS:   1234 kB" leaves "1234 kB" after the
    // trim, and its first word gives 1234.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool RawClient::server_end(int *state, qint64 *unsent) const
{
    // Seen from the server the ends swap: our peer's port is its local one, ours its remote one.
    // That tells its row from this client's own.
    sockaddr_in mine{}, peer{};
    socklen_t len = sizeof mine;
    if (getsockname(fd, reinterpret_cast<sockaddr *>(&mine), &len) != 0)
        return false;
    len = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &len) != 0)
        return false;
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Columns: sl local rem st tx_queue:rx_queue ...; addresses as hex IP:port, ports in host order.
    const QByteArray local = QByteArray::number(ntohs(peer.sin_port), 16).rightJustified(4, '0').toUpper();
    // Four upper-case digits, as the table prints them: port 80 is 0050, 8080 is 1F90.
    const QByteArray remote = QByteArray::number(ntohs(mine.sin_port), 16).rightJustified(4, '0').toUpper();
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        if (cols.size() < 5 || !cols[1].endsWith(':' + local) || !cols[2].endsWith(':' + remote))
            continue;
        // Both figures are hex: state 01 gives 1, and queues 00001000:00000000 give 4096 unsent
        // bytes.
        bool ok = false;
        *state = cols[3].toInt(&ok, 16);
        *unsent = cols[4].split(':').value(0).toLongLong(nullptr, 16);
        return ok;
    }
    return false;
}
