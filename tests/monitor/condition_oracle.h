// A second evaluator of monitored conditions, written from their rules alone on plain UTF-8
// strings, that the tests hold the monitor's evaluator against. It shares no code with it.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace oracle {

// A quote as the wire gives it: prices scaled by 10000, time hhmmss * 1000 + ms, date yyyyMMdd.
struct Quote {
    uint32_t price = 0, open = 0, high = 0, low = 0, pre_close = 0, limit_up = 0;
    int32_t time = 0, date = 0;
    std::string code;
};

// The day before as a day line holds it: anything a float can be.
struct Prior {
    float open = 0, high = 0, low = 0, close = 0;
};

enum Verdict { NOT_HELD, HOLDS, UNREADABLE };

// The rule of a strategy text for a quote; shown is the price the row showed, d the one-minute
// direction.
Verdict rule(const std::string &text, const Quote &q, float shown, int d, const Prior &prior);

struct Row {
    int enabled = 1;
    std::string window, code, latest, strategy;
};

// One row's evaluation, with its own one-minute table.
class Evaluator {
public:
    // confirmed: today's fetch confirmed the day before; cached: what the day-line cache holds.
    int evaluate(const Row &row, const Quote &q, int32_t today, bool confirmed, const Prior &cached, Verdict *v);
    // The one-minute entry of a code as text, for a report.
    std::string minute_of(int32_t code) const;

private:
    struct Minute {
        float price;
        int minute;
        int direction;
    };
    std::map<int32_t, Minute> m_minutes;
};

}  // namespace oracle
