/*
 * Finds a hardware address by joining three tables: the default route gives an interface index,
 * the index gives an IPv4 address, and the adapter that lists this address gives the result. The
 * selection works on plain rows, which the readers at the end fill from the system. The generated
 * address comes into play only when the selection is empty, and it is built in buffers shared by
 * the whole process.
 */
#include "hw_address.h"

#include <QDebug>
#include <QFile>
#include <QNetworkInterface>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The digits of the last made-up address and the address itself, written in place.
char mac_digits[12];
// The dashes fix the layout. The other places number twelve, exactly the size of mac_digits, and
// the two must stay in step.
char mac_template[] = "00-00-00-00-00-00";

// An empty text also gives true, because no character speaks against it.
bool is_all_zero(const QString &hw)
{
    for (QChar c : hw)
        if (c != QLatin1Char('0') && c != QLatin1Char(':') && c != QLatin1Char('-'))
            return false;
    return true;
}

bool usable(const IfaceRow &iface) { return !iface.loopback && !iface.hw.isEmpty() && !is_all_zero(iface.hw); }

}  // namespace

int default_route_interface(const QVector<RouteRow> &routes)
{
    int index = 0;
    bool found = false;
    uint32_t best = 0;
    for (const RouteRow &r : routes) {
        if (r.destination != 0 || r.mask != 0)
            continue;
        // best starts at 0, which no unsigned metric can undercut, so found is needed to let the
        // first default route in. With metrics 600, 100, 100 the second row is kept.
        if (!found || r.metric < best) {
            found = true;
            best = r.metric;
            index = r.if_index;
        }
    }
    return index;
}

QString local_address_of(int if_index, const QVector<AddrRow> &addrs)
{
    // Index 0 stands for no default route or an unknown interface name, so it must not be looked
    // up as a real interface.
    if (if_index == 0)
        return QString();
    for (const AddrRow &a : addrs)
        if (a.if_index == if_index)
            return a.ip;
    return QString();
}

QString choose_hw_address(const QVector<RouteRow> &routes, const QVector<AddrRow> &addrs,
                          const QVector<IfaceRow> &ifaces)
{
    const QString local = local_address_of(default_route_interface(routes), addrs);
    qDebug().noquote() << "find_local_mac() ip: " + local;
    QString result;
    QStringList str_mac_list;
    for (const IfaceRow &iface : ifaces) {
        qDebug().noquote() << QStringLiteral("find_local_mac() HardwareAddress:%1 %2").arg(iface.hw).arg(iface.hw.size());
        if (!usable(iface))
            continue;
        // Collected before the address test, so the fallback below has candidates even when there
        // is no default route or no adapter lists the local address.
        str_mac_list.append(iface.hw);
        if (local.isEmpty())
            continue;
        for (const QString &ip : iface.ips)
            if (ip == local)
                result = iface.hw;  // the last match wins
    }
    qDebug().noquote() << "find_local_mac() MAC: " + result;
    if (result.isEmpty()) {
        for (const QString &hw : str_mac_list) {
            qDebug().noquote() << "find_local_mac() str_mac_list:" + hw;
            // Six two-digit pairs and five separators make 17 characters. Adapters with longer or
            // shorter addresses are passed over here, whereas a match by IP address above is taken
            // at any length.
            if (hw.size() == 17) {
                result = hw;
                qDebug().noquote() << "find_local_mac() MAC2: " + result;
                break;
            }
        }
    }
    return result;
}

QString getMAC()
{
    static const char hex[] = "0123456789ABCDEF";
    // srand restarts the sequence for the whole process, so other users of rand() are reset by
    // this call as well.
    srand(unsigned(getpid()));
    for (char &d : mac_digits)
        d = hex[rand() % 16];
    int k = 0;
    for (char &c : mac_template) {
        if (c == '\0')
            break;
        // Testing for the dash and not for '0' lets the function run again: after the first call
        // the template holds the earlier digits.
        if (c != '-')
            c = mac_digits[k++];
    }
    return QString::fromLatin1(mac_template);
}

QString find_local_mac()
{
    QString result = choose_hw_address(read_routes(), read_addresses(), read_interfaces());
    if (result.isEmpty()) {
        result = getMAC();
        qDebug().noquote() << "find_local_mac() MAC: getMAC:" + result;
    }
    return result;
}

QVector<RouteRow> parse_proc_net_route(const QByteArray &text,
                                      const std::function<int(const QString &)> &name_to_index)
{
    QVector<RouteRow> rows;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 1; i < lines.size(); ++i) {  // the first line names the columns
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // The mask is field 7, so a usable row needs eight fields. This also drops the empty piece
        // after the final newline.
        if (f.size() < 8)
            continue;
        bool ok_dest = false, ok_flags = false, ok_metric = false, ok_mask = false;
        // Addresses are the kernel's network-order words printed as host numbers.
        const uint32_t dest = qFromBigEndian<quint32>(f[1].toUInt(&ok_dest, 16));
        const uint32_t flags = f[3].toUInt(&ok_flags, 16);
        const uint32_t metric = f[6].toUInt(&ok_metric, 10);
        const uint32_t mask = qFromBigEndian<quint32>(f[7].toUInt(&ok_mask, 16));
        if (!ok_dest || !ok_flags || !ok_metric || !ok_mask || !(flags & 0x1))  // RTF_UP
            continue;
        RouteRow r;
        r.destination = dest;
        r.mask = mask;
        r.metric = metric;
        r.if_index = name_to_index(QString::fromLatin1(f[0]));
        rows.append(r);
    }
    return rows;
}

QVector<RouteRow> read_routes()
{
    QFile f(QStringLiteral("/proc/net/route"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size: read until the end.
    return parse_proc_net_route(f.readAll(), [](const QString &name) {
        return QNetworkInterface::interfaceIndexFromName(name);
    });
}

QVector<AddrRow> read_addresses()
{
    QVector<AddrRow> rows;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &e : iface.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                rows.append({e.ip().toString(), iface.index()});
    return rows;
}

QVector<IfaceRow> read_interfaces()
{
    QVector<IfaceRow> rows;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        IfaceRow row;
        row.hw = iface.hardwareAddress();
        row.loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        // read_addresses uses the same toString() form, which is what lets choose_hw_address
        // compare addresses as plain text.
        for (const QNetworkAddressEntry &e : iface.addressEntries())
            row.ips.append(e.ip().toString());
        rows.append(row);
    }
    return rows;
}
