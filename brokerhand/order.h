// One order as typed into the terminal, and the two terminals the driver knows.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

enum class Side { Buy, Sell };
enum class Path { Tdx, Wenhua };

struct Order {
    Side side = Side::Buy;
    QByteArray code, price, amount;   // ASCII, exactly as typed
    // "600000 卖出 10.50 500": how lines about the order name it
    QString naming() const;
};
inline bool operator==(const Order &a, const Order &b)
{
    return a.side == b.side && a.code == b.code && a.price == b.price && a.amount == b.amount;
}
inline uint qHash(const Order &o, uint seed = 0)
{
    return qHash(o.code, seed) ^ qHash(o.price) * 31 ^ qHash(o.amount) * 17 ^ uint(o.side);
}
