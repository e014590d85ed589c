// A seventh corpus, written apart from the others and from the driver: the plain words of older
// desktop clients and of simple web- or phone-style message boxes, short answers, the order
// repeated around them, numbers in brackets or after a dash, polite refusals; same meanings and
// placeholders.
#pragma once
#include "peer_wording.h"

const QList<PeerWording> &peer_wordings_g();
