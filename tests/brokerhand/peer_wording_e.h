// A fifth corpus, written apart from the other four and from the driver: what terminals, their
// counters and the exchange gateways say after a press, and around it; same meanings and
// placeholders.
#pragma once
#include "peer_wording.h"

const QList<PeerWording> &peer_wordings_e();
