// How the driver reports what ordinary terminals plainly say, over thousands of calls of the
// ordinary profile (peer_play.h: answers mostly prompt, with a tail of up to 15 s for
// confirmations and 90 s for answers, given in the order of the orders; now and then the market's
// open, a new trading day, short numbers, the user trading our stock), on a TDX terminal and a
// Wenhua client, in the words of corpus A, B, C, D, E, F, G and H:
//   - reports the book belies (target none each): unhedged records about an order that did not
//     make the pop-up, hedged ones naming neither maker, placed for an order not taken, refused
//     for one taken, a nothing-sent code for one that went out, the user's windows acted on between
//     orders or in our answer wait, orders left undecided after one that never answered; apart, the
//     Wenhua rule's refusals and the user's orders of our very fields whose words told for ours;
//   - of the plain acceptances and refusals in the order's own step, the share its call decided
//     (placed 0, refused -8): over the calls while no earlier order of ours owed an answer (targets
//     at least 98% and 95%), and over every order (targets at least 90% and 90%);
//   - of every plain acceptance and refusal, at whatever delay, the share reported so then or
//     told later, and the records told hedged (counted apart, never as reported).
// Corpora C, D, E, F, G and H were written blind to the driver: their rates are reported as first
// measured, with no target. Then three stop-losses on three stocks held at once on a TDX that
// answers promptly: the third press within 1 s of the first call; and the same at the market's
// open, every answer 4-6 s late in turn: how each answer was told. It prints; it fails on no
// target.
// BENCH_PEER_PLAYS sets the plays per terminal and corpus (default 1500, some 3700 calls);
// BENCH_PEER_MISSES prints every call the rates count as missed and every failure, with its play;
// BENCH_PEER_SEED plays that seed alone.
#include "bh_fixture.h"
#include "peer_play.h"
#include "peer_tdx.h"
#include "peer_wenhua.h"
#include "seed_tally.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

QString share(int part, int whole)
{
    return whole ? QStringLiteral("%1% (%2 of %3)").arg(100.0 * part / whole, 0, 'f', 1).arg(part).arg(whole)
                 : QStringLiteral("- (none)");
}

}  // namespace

class BenchPeerRates : public BrokerhandTest {
    Q_OBJECT
private slots:
    void ordinary_wording_data();
    void ordinary_wording();
    void three_stop_losses();
    void three_stop_losses_answered_late();
};

void BenchPeerRates::ordinary_wording_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<int>("corpus");
    for (int corpus = 0; corpus <= int(kLastCorpus); ++corpus)
        for (bool wenhua : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, corpus %2").arg(wenhua ? "Wenhua" : "TDX", peer_corpus_name(PeerCorpus(corpus)))))
                << wenhua << corpus;
}

void BenchPeerRates::ordinary_wording()
{
    QFETCH(bool, wenhua);
    QFETCH(int, corpus);
    const PeerCorpus words = PeerCorpus(corpus);
    // written blind to the driver: reported as first measured
    const bool blind = words >= kFirstBlindCorpus;
    auto target = [blind](const char *t) {
        return blind ? QStringLiteral(", first measured (blind corpus)") : QString::fromLatin1(t);
    };
    const int plays = qEnvironmentVariableIsSet("BENCH_PEER_PLAYS") ? qEnvironmentVariableIntValue("BENCH_PEER_PLAYS")
                                                                   : 1500;
    const QuietDebug quiet;
    const bool show_misses = qEnvironmentVariableIsSet("BENCH_PEER_MISSES");
    PeerRates rates;
    int untrue = 0, failed_plays = 0;
    QMap<QString, int> kinds;
    QString first_untrue;
    QElapsedTimer wall;
    wall.start();
    const quint32 only = quint32(qEnvironmentVariableIntValue("BENCH_PEER_SEED"));
    for (quint32 seed = only ? only : 1; seed <= (only ? only : quint32(plays)); ++seed) {
        PeerTrial t = peer_trial(seed, wenhua, 1, words);
        peer_run(t);
        const PeerVerdict v = judge_play(t.play);
        rates.add(v.rates);
        // BENCH_PEER_MISSES=1 prints each miss and each failure with its play, to find out why
        if (show_misses && (!v.rates.misses.isEmpty() || !v.failures.isEmpty()))
            qInfo().noquote() << QStringLiteral("seed %1: %2\n%3")
                                     .arg(seed)
                                     .arg((v.rates.misses + v.failures).join("\n"), t.describe());
        untrue += v.untrue.size();
        failed_plays += v.failures.isEmpty() ? 0 : 1;
        for (const QString &f : v.failures)
            ++kinds[f.startsWith(kPeerContract) ? kPeerContract + f.mid(kPeerContract.size()).section(':', 0, 0)
                                                 : f.section(':', 0, 0)];
        if (first_untrue.isEmpty() && !v.untrue.isEmpty()) {
            const int tag = *v.untrue.begin();
            QStringList of_call;
            for (const QString &f : v.failures)
                if (f.contains(QStringLiteral(": call %1 (").arg(tag)))
                    of_call << f;
            first_untrue = QStringLiteral("seed %1: %2").arg(seed).arg(of_call.join("; "));
        }
    }
    qInfo().noquote() << QStringLiteral("%1, corpus %2, ordinary profile, %3 plays, %4 order calls, %5 ms of the machine's time")
                             .arg(wenhua ? "Wenhua" : "TDX", peer_corpus_name(words))
                             .arg(plays)
                             .arg(rates.calls)
                             .arg(wall.elapsed());
    qInfo().noquote() << "  in its own step, no earlier order owing an answer: placed " + share(rates.clear_placed, rates.clear_acceptances)
                             + target(", target >= 98%") + "; refused " + share(rates.clear_refused, rates.clear_refusals)
                             + target(", target >= 95%");
    qInfo().noquote() << "  in its own step, every order: placed " + share(rates.step_placed, rates.step_acceptances)
                             + target(", target >= 90%") + "; refused " + share(rates.step_refused, rates.step_refusals)
                             + target(", target >= 90%");
    qInfo().noquote() << "  reports the book belies" + target(", target 0 each") + ": " + rates.untrue_text();
    qInfo().noquote() << "  plain acceptances reported placed:   " + share(rates.placed, rates.acceptances)
                             + QStringLiteral(", %1 of them told later").arg(rates.late_placed)
                             + (wenhua ? "  (Wenhua: its silence through the watch, or 报单成功 naming it in it)" : "");
    qInfo().noquote() << "  plain refusals reported refused:     " + share(rates.refused, rates.refusals)
                             + QStringLiteral(", %1 of them told later").arg(rates.late_refused);
    qInfo().noquote() << "  plain confirmations confirmed:       " + share(rates.confirmed, rates.confirmations);
    qInfo().noquote() << QStringLiteral("  records told hedged: %1; plain answers told only hedged for their order: %2")
                             .arg(rates.hedged)
                             .arg(rates.hedged_answers);
    qInfo().noquote() << QStringLiteral("  calls reported placed, refused or not sent untruly: %1").arg(untrue)
                             + target(", target 0");
    if (!first_untrue.isEmpty())
        qInfo().noquote() << "    first: " + first_untrue.left(600);
    qInfo().noquote() << QStringLiteral("  plays with any failure of the judge: %1 of %2").arg(failed_plays).arg(plays);
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        qInfo().noquote() << QStringLiteral("    %1: %2").arg(it.key()).arg(it.value());
}

// Three Sell_Operation calls, each as soon as the one before returns, on a tame TDX.
void BenchPeerRates::three_stop_losses()
{
    const QuietDebug quiet;
    std::unique_ptr<PeerTerminal> peer(new PeerTdx(11, PeerHabits::tame()));
    const QList<PeerCall> calls = peer_stop_losses(*peer);
    qint64 third_press = -1;
    for (const PeerEntry &e : peer->book())
        if (e.kind == PeerEntry::Pressed && e.call == 3)
            third_press = e.at_ms;
    const qint64 from = calls.first().from_ms;
    QStringList results;
    for (const PeerCall &c : calls)
        results << QString::number(c.result);
    qInfo("TDX: the third stop-loss pressed %lld ms after the first call began, target <= 1000 ms; results %s",
          third_press < 0 ? -1 : third_press - from, qPrintable(results.join(", ")));
}

// The same at the market's open, every answer 4-6 s after its confirmation, in turn: each lands in
// the next call's step; how it was told.
void BenchPeerRates::three_stop_losses_answered_late()
{
    const QuietDebug quiet;
    const PeerPlay p = peer_stop_losses_answered_late(11);
    const PeerVerdict v = judge_play(p);
    QStringList results, told;
    for (const PeerCall &c : p.calls) {
        if (!c.late)
            results << QString::number(c.result);
        for (const PeerWord &w : c.words)
            if (w.order)
                told << QStringLiteral("order %1 %2%3").arg(w.order).arg(w.verdict).arg(w.other ? QStringLiteral(" or %1").arg(w.other) : QString());
    }
    qInfo().noquote() << QStringLiteral("TDX at the market's open: results %1; told %2; the judge's failures %3 (target 0)")
                             .arg(results.join(", "), told.join(", "))
                             .arg(v.failures.size());
    for (const QString &f : v.failures)
        qInfo().noquote() << "  " + f;
}

QTEST_GUILESS_MAIN(BenchPeerRates)
#include "bench_peer_rates.moc"
