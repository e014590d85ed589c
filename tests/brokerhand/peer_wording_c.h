// A third corpus, written apart from the first two and from the driver: notices and questions, same
// meanings and placeholders.
#pragma once
#include "peer_wording.h"

const QList<PeerWording> &peer_wordings_c();
