// A fourth corpus, written apart from the other three and from the driver: what terminals, their
// counters and the exchange gateways say after a press, in many counters' styles; same meanings
// and placeholders.
#pragma once
#include "peer_wording.h"

const QList<PeerWording> &peer_wordings_d();
