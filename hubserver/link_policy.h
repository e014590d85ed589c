// Who may stay when every place is taken: a pure decision over a table of the links' states.
//
// A place of its own is earned by a link that proved a secret on it (a good password or SMS
// code). A link that only re-announces a user (an id and nothing else) claims the user, and a
// claim counts only while no live link of that user proved it; of the claims of one user only
// the earliest counts, so one link per user inherits a place. A link that holds up the server
// has no place of its own, whatever it proved.
//
// A link holds up the server once it has held partial requests for longer than the grace,
// counted as the time it held them less the time it held none: a client that keeps half a
// request open all the time runs this up however it splits its bytes, one whose requests
// arrive whole never does.
//
// When a newcomer finds every place taken, a link may give way when it is idle or holds up the
// server, never while a whole request of it is being answered. Links that have ended go first,
// then links without a place of their own, the one idle longest first (holding up counts as
// idle for as long as it has held up); links with a place give way, the one idle longest, only
// when every link has one. No link that may give way: the newcomer is refused.
#pragma once
#include <QString>
#include <QVector>
#include <cstdint>

enum class LinkProof { None, Claimed, Proven };
enum class LinkActivity { Idle, Partial, Busy };

// Times in microseconds.
struct LinkState {
    bool ended = false;  // closed by either side, or dropped
    LinkProof proof = LinkProof::None;
    QString user;            // the user proved or claimed; empty for none
    int64_t claimed_us = 0;  // when the claim was made
    LinkActivity activity = LinkActivity::Idle;  // Partial: a request has begun and is not whole
    int64_t idle_us = 0;     // time since its last answer (or since it was accepted)
    int64_t partial_us = 0;  // time it held partial requests less the time it held none
};

// The partial time of one link, kept as its requests begin and become whole. Times in any one
// unit, which the result keeps.
class PartialDebt {
public:
    void begin(int64_t now);  // the first byte of a request has come
    void whole(int64_t now);  // the request is whole
    int64_t at(int64_t now) const;

private:
    bool m_partial = false;
    int64_t m_debt = 0;
    int64_t m_since = 0;
};

bool holds_up(const LinkState &link, int64_t grace_us);

// For each link, whether it holds a place of its own.
QVector<bool> links_with_place(const QVector<LinkState> &links, int64_t grace_us);

// The links that may give way to a newcomer, the first to go first; empty when none may.
QVector<int> links_to_give_way(const QVector<LinkState> &links, int64_t grace_us);
