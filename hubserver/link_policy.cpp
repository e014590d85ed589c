/*
 * Decides which client links deserve a place and which may be ended to free one. PartialDebt
 * measures the time a link has kept requests half-arrived; that figure reaches the functions below
 * as partial_us, where holds_up() compares it with the grace time. links_to_give_way() builds on
 * links_with_place(), and both work on a snapshot without changing any link.
 */
#include "link_policy.h"

#include <QHash>
#include <QSet>
#include <algorithm>

// at() must run first, since it settles the time passed under the old m_since and m_partial.
void PartialDebt::begin(int64_t now)
{
    m_debt = at(now);
    m_since = now;
    m_partial = true;
}

void PartialDebt::whole(int64_t now)
{
    m_debt = at(now);
    m_since = now;
    m_partial = false;
}

// Debt grows while a request is partial and shrinks at the same rate otherwise. Partial for 3 s,
// whole for 1 s, then partial for 2 s makes 4 s, so splitting a delay over several requests does
// not reset it.
int64_t PartialDebt::at(int64_t now) const
{
    const int64_t passed = std::max<int64_t>(0, now - m_since);
    return m_partial ? m_debt + passed : std::max<int64_t>(0, m_debt - passed);
}

bool holds_up(const LinkState &link, int64_t grace_us)
{
    return link.partial_us > grace_us;
}

namespace {

// How long the link has done nothing the server needs to wait for.
int64_t idle_for(const LinkState &link)
{
    return std::max(link.activity == LinkActivity::Idle ? link.idle_us : 0, link.partial_us);
}

}  // namespace

QVector<bool> links_with_place(const QVector<LinkState> &links, int64_t grace_us)
{
    auto counts = [&](const LinkState &l) { return !l.ended && !holds_up(l, grace_us); };
    QSet<QString> proven;       // users a live link proved
    QHash<QString, int> claim;  // user -> its earliest claim that counts (of two at once, the older link's)
    for (int i = 0; i < links.size(); ++i) {
        const LinkState &l = links[i];
        // A proven link counts here even while it holds up, so a mere claim cannot take over its
        // user's place.
        if (!l.ended && l.proof == LinkProof::Proven)
            proven.insert(l.user);
        if (l.proof != LinkProof::Claimed || !counts(l))
            continue;
        auto it = claim.find(l.user);
        if (it == claim.end())
            claim.insert(l.user, i);
        else if (l.claimed_us < links[*it].claimed_us)
            *it = i;
    }
    QVector<bool> place(links.size(), false);
    for (int i = 0; i < links.size(); ++i) {
        const LinkState &l = links[i];
        if (l.proof == LinkProof::Proven)
            place[i] = counts(l);
        else if (l.proof == LinkProof::Claimed)
            place[i] = !proven.contains(l.user) && claim.value(l.user, -1) == i;
    }
    return place;
}

QVector<int> links_to_give_way(const QVector<LinkState> &links, int64_t grace_us)
{
    const QVector<bool> place = links_with_place(links, grace_us);
    bool any_without = false;
    for (int i = 0; i < links.size(); ++i)
        any_without = any_without || (!links[i].ended && !place[i]);
    QVector<int> ended;
    QVector<int> others;
    for (int i = 0; i < links.size(); ++i) {
        const LinkState &l = links[i];
        if (l.ended) {
            ended.append(i);
            continue;
        }
        // Links with a place are spared only while some live link has none; otherwise idle ones
        // among them are offered too.
        if (any_without && place[i])
            continue;
        if (l.activity == LinkActivity::Idle ||
            (l.activity == LinkActivity::Partial && holds_up(l, grace_us)))
            others.append(i);
    }
    // Longest idle first; the stable sort keeps list order between equals.
    std::stable_sort(others.begin(), others.end(),
                     [&](int a, int b) { return idle_for(links[a]) > idle_for(links[b]); });
    return ended + others;
}
