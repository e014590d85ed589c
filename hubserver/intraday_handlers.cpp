// The single-code chart answers: the intraday records of today and the day before (1102, 1103,
// 1106, keyed by the number of the 6-digit code), one day line (156) and one fractal record
// (162), the last two keyed by the number of the 8-character market key.
#include "ctl_codes.h"
#include "hub_handler.h"
#include "intraday.h"

#include <cstring>

namespace {

QByteArray bytes_of(const void *p, size_t n) { return QByteArray(static_cast<const char *>(p), int(n)); }

bool read_int(const HubRequest &request, int at, int32_t *v)
{
    if (request.data.size() < at + 4)
        return false;
    std::memcpy(v, request.data.constData() + at, 4);
    return true;
}

// The security a 4-byte request names by the number of its 6-digit code, or -1.
int code_number_request(const HubRequest &request)
{
    int32_t number = 0;
    if (request.data.size() != 4 || !read_int(request, 0, &number))
        return -1;
    return index_of_code_number(hub_market(), number);
}

}  // namespace

HUB_HANDLER(CTL_FENSHI_Y)
{
    const int i = code_number_request(request);
    if (i < 0)
        return HubAnswer::fail();
    const FENSHI_DATA rec = intraday_day(hub_market(), i, 1, INTRADAY_SLOTS);
    return HubAnswer::ok(bytes_of(&rec, sizeof rec));
}

HUB_HANDLER(CTL_FENSHI_YN)
{
    const int i = code_number_request(request);
    if (i < 0)
        return HubAnswer::fail();
    const Market &m = hub_market();
    const FENSHI_DATA recs[2] = {intraday_day(m, i, 1, INTRADAY_SLOTS), intraday_day(m, i, 0, intraday_minutes_today(m))};
    return HubAnswer::ok(bytes_of(recs, sizeof recs));
}

// The request carries the code text and the date and point count the client holds. Within the
// same day the answer's points begin with the last point held (the client replaces it, since
// that minute may have moved on); for a new day or an empty cache, with point 0.
HUB_HANDLER(CTL_FENSHI_N)
{
    if (request.data.size() != int(sizeof(FENSHI_N_REQUEST)))
        return HubAnswer::fail();
    FENSHI_N_REQUEST req;
    std::memcpy(&req, request.data.constData(), sizeof req);
    const Market &m = hub_market();
    const int i = m.index_of_code(QByteArray(req.code, int(strnlen(req.code, sizeof req.code))));
    if (i < 0)
        return HubAnswer::fail();
    return HubAnswer::ok(fenshi_n_answer(m, i, req.date, req.count));
}

HUB_HANDLER(CTL_DAYLINE)
{
    int32_t key = 0;
    if (request.data.size() != int(sizeof(DAYLINE_REQUEST)) || !read_int(request, 0, &key))
        return HubAnswer::fail();
    const int i = index_of_key_number(hub_market(), key);
    if (i < 0)
        return HubAnswer::fail();
    const DAYLINE_BLOCK block = dayline_block(hub_market(), i);
    return HubAnswer::ok(bytes_of(&block, sizeof block));
}

// The fractal record: the key, then two values the client sends back (the date and minute count
// of the record), the rest zero.
HUB_HANDLER(CTL_FENXING)
{
    int32_t key = 0;
    if (request.data.size() != FENXING_REQUEST_BYTES || !read_int(request, 0, &key))
        return HubAnswer::fail();
    const Market &m = hub_market();
    const int i = index_of_key_number(m, key);
    if (i < 0)
        return HubAnswer::fail();
    FENXING_DATA rec;
    std::memset(&rec, 0, sizeof rec);
    rec.code = key;
    rec.stamp[0] = m.today_int();
    rec.stamp[1] = intraday_minutes_today(m);
    return HubAnswer::ok(bytes_of(&rec, sizeof rec));
}
