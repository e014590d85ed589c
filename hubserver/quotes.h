// Live quotes of the synthetic market (CTL_NEW_DATA, CTL_NEW_DATA_LIST): each security walks
// from its open through the day's low and high to its close over the trading session, so prices
// move through the day. Tests pin a price with the stdin command "price CODE VALUE|up|down|off"
// and misroute a code's single quote with "answer CODE OTHER|off".
#pragma once
#include "records/new_data.h"

#include <QByteArray>
#include <QDateTime>

// The quote of a 6-digit code at the given local time; false (and a zero record) when the market
// has no such security.
bool hub_quote(const QByteArray &code6, const QDateTime &now, NEW_DATA *out);

// Pins a code's latest price (value > 0), seals it at its limit-up ("up") or limit-down
// ("down") price, or lets it move again ("off"). False for an unknown code or word.
bool hub_pin_quote(const QByteArray &code6, const QByteArray &what);

// Makes CTL_NEW_DATA for code6 answer with the quote of other6 (a misrouted answer), or ends that
// with "off". The batch request is not affected. False for an unknown code.
bool hub_answer_as(const QByteArray &code6, const QByteArray &other6);
