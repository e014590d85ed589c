// One order as typed into the terminal, and the two terminals the driver knows.
#pragma once
#include <QByteArray>
#include <QString>

enum class Side { Buy, Sell };
enum class Path { Tdx, Wenhua };

struct Order {
    Side side = Side::Buy;
    QByteArray code, price, amount;   // ASCII, exactly as typed
    // "600000 卖出 10.50 500": how lines about the order name it
    QString naming() const;
};
