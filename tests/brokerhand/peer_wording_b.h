#pragma once
#include "peer_wording.h"

// A second corpus, written apart from the first: notices and questions, same meanings and placeholders.
const QList<PeerWording> &peer_wordings_b();

// Order confirmations as terminals lay them out before they send.
struct PeerConfirmationWording {
    bool wenhua;        // worded as the Wenhua client's "操作确认" (else a TDX "买入交易确认"/"卖出交易确认" body)
    bool shows_typed;   // every field of the order it shows has the value typed; false: it shows another
                        // value of a field (code, side, price, amount) or a price type other than the typed limit price
    bool full;          // it shows the code, the price and the amount (all three)
    bool plain;
    const char *text;   // lines separated by "\n" (each line a separate text control); placeholders as above plus
                        // {lots} the amount in 手 (amount/100), {price2} another price, {amount2} another amount,
                        // {side2} the side the order is not
};
const QList<PeerConfirmationWording> &peer_confirmations_b();
