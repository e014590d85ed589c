// A sixth corpus, written apart from the other five and from the driver: what the terminals of
// credit and ordinary accounts, their counters and the exchange gateways return, often as fields,
// codes and several lines; same meanings and placeholders.
#pragma once
#include "peer_wording.h"

const QList<PeerWording> &peer_wordings_f();
