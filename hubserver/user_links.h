// Which links hold each user. A login that proves the user's secret (a password, an SMS code)
// makes its link the user's own and takes the user from every other link. A re-announce after a
// reconnect (an id and nothing else) only claims the user, and only once the user's proven link
// has ended; which claim inherits a place is the link policy's (link_policy.h).
#pragma once
#include <QString>

class HubSession;

enum class UserKind { Account, Phone };

// Whether a live link other than this one proved the user.
bool hub_user_proven_elsewhere(const HubSession &session, UserKind kind, const QString &name);

// The user's secret was proved on this link: the link holds the user, and every other link that
// held or claimed the user loses it and is told that the user logged in elsewhere.
void hub_user_proven(HubSession &session, UserKind kind, const QString &name);

// A re-announce of the user on this link. False when a live link proved the user, when this
// link holds another user, or when the next request follows on its heels, as a crowd's does and
// the program's never does.
bool hub_user_claim(HubSession &session, UserKind kind, const QString &name);

// The user this link acts for: proved on it, or claimed with a place; empty otherwise.
QString hub_link_user(const HubSession &session);
