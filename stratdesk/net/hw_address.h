// The hardware address that the phone login sends with every request: the adapter that carries
// the default route, else the first adapter with a usual 17-character address, else an address
// made up for the run. The choice is a pure function of the three tables; the readers fill them
// from the system.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

// One IPv4 route: destination and mask in host order, the interface, the first metric.
struct RouteRow {
    uint32_t destination = 0;
    uint32_t mask = 0;
    int if_index = 0;
    uint32_t metric = 0;
};

// One IPv4 address of an interface, as dotted text.
struct AddrRow {
    QString ip;
    int if_index = 0;
};

// One adapter as Qt lists it: its hardware address text and its addresses as text (IPv4 and
// IPv6 alike).
struct IfaceRow {
    QString hw;
    QStringList ips;
    bool loopback = false;
};

// Interface index of the default route with the smallest metric (the earliest row of equal
// ones); 0 when there is none.
int default_route_interface(const QVector<RouteRow> &routes);

// The local address of the interface: the first address row with its index; empty when none.
QString local_address_of(int if_index, const QVector<AddrRow> &addrs);

// The choice without its random fallback: empty when no adapter qualifies. Loopback adapters and
// all-zero addresses never count.
QString choose_hw_address(const QVector<RouteRow> &routes, const QVector<AddrRow> &addrs,
                          const QVector<IfaceRow> &ifaces);

// Six random pairs of upper-case hex digits joined by "-", seeded with the process id, so two
// calls in one run give the same address.
QString getMAC();

// The address for the requests: choose_hw_address over the system's tables, else getMAC().
// Never empty.
QString find_local_mac();

// Readers of the system's tables (Linux: /proc/net/route and Qt's interface list).
// Parses the text of /proc/net/route (rows that are up); interface names become indexes through name_to_index
// (a name it does not know gives index 0, which never matches).
QVector<RouteRow> parse_proc_net_route(const QByteArray &text,
                                      const std::function<int(const QString &)> &name_to_index);
QVector<RouteRow> read_routes();
QVector<AddrRow> read_addresses();
QVector<IfaceRow> read_interfaces();
