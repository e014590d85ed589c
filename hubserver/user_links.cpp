/*
 * Keeps the rule that a user is proven on at most one live link. The state lies in each session's
 * LinkUser; proofs and claims change it under one mutex, so the check and the change are a single
 * step. A proof clears the other links first and notifies them afterwards, while a claim gives way
 * to a live proof.
 */
#include "user_links.h"

#include "hub_handler.h"

#include <QVector>
#include <mutex>

namespace {

// Proofs and claims one after the other, so two logins of one user cannot both keep it.
std::mutex g_user_mutex;

QString key_of(UserKind kind, const QString &name)
{
    // The prefix keeps an account and a phone number with the same digits apart.
    return (kind == UserKind::Account ? QStringLiteral("account:") : QStringLiteral("phone:")) + name;
}

// The caller must hold g_user_mutex, which is not recursive.
bool proven_elsewhere(const HubSession &session, const QString &key)
{
    bool found = false;
    hub_for_each_session([&](HubSession &s) {
        if (&s == &session || found)
            return;
        const LinkUser u = s.link_user();
        found = u.proof == LinkProof::Proven && u.key == key && !s.ended();
    });
    return found;
}

}  // namespace

bool hub_user_proven_elsewhere(const HubSession &session, UserKind kind, const QString &name)
{
    std::lock_guard<std::mutex> lk(g_user_mutex);
    return proven_elsewhere(session, key_of(kind, name));
}

void hub_user_proven(HubSession &session, UserKind kind, const QString &name)
{
    const QString key = key_of(kind, name);
    QVector<int> others;
    {
        std::lock_guard<std::mutex> lk(g_user_mutex);
        hub_for_each_session([&](HubSession &s) {
            // Only the key is compared, so mere claims are cleared too.
            if (&s != &session && s.link_user().key == key) {
                s.set_link_user(LinkUser());
                others.append(s.id());
            }
        });
        session.set_link_user(LinkUser{LinkProof::Proven, key, name, 0});
    }
    if (others.isEmpty())
        return;
    // Sent after the mutex is released; ids are kept, not pointers, since a session may be gone by
    // now.
    hub_for_each_session([&](HubSession &s) {
        if (others.contains(s.id()))
            hub_send_elsewhere(s);
    });
}

bool hub_user_claim(HubSession &session, UserKind kind, const QString &name)
{
    const QString key = key_of(kind, name);
    std::lock_guard<std::mutex> lk(g_user_mutex);
    const LinkUser held = session.link_user();
    // Repeating a claim succeeds but keeps its first time stamp.
    if (held.proof != LinkProof::None)
        return held.key == key;
    if (session.pipelining() || proven_elsewhere(session, key))
        return false;
    session.set_link_user(LinkUser{LinkProof::Claimed, key, name, hub_now_us()});
    return true;
}

QString hub_link_user(const HubSession &session)
{
    const LinkUser u = session.link_user();
    if (u.proof == LinkProof::Proven || (u.proof == LinkProof::Claimed && hub_link_has_place(session)))
        return u.name;
    return QString();
}
