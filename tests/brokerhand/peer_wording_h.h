// An eighth corpus, written apart from the others and from the driver: terminals that do not speak
// simplified Chinese, an English edition of a client or a counter's English gateway, a
// traditional-character edition, and those that mix English labels and status words with Chinese
// and full-width letters and digits; same meanings and placeholders.
#pragma once
#include "peer_wording.h"

const QList<PeerWording> &peer_wordings_h();
