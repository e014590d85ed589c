// How the driver reports what ordinary terminals plainly say, over thousands of calls of the
// ordinary profile (peer_play.h: answers mostly prompt, with a tail of up to 15 s for
// confirmations and 90 s for answers, given in the order of the orders), on a TDX terminal and a
// Wenhua client, in the words of corpus A, B and C: of the plain acceptances of the order the share
// reported placed, then or by a verdict told later for it on words naming it (target at least
// 98%), of the plain refusals the share reported refused (target at least 95%), the records told
// hedged (counted apart, never as reported), and the calls reported placed, refused or not sent
// untruly, then or later (target none). Corpus C was written blind to the driver: its rates are
// reported as first measured, with no target. Then three stop-losses on three stocks held at once
// on a TDX: the third press within 1 s of the first call. It prints; it fails on no target.
// BENCH_PEER_PLAYS sets the plays per terminal and corpus (default 1500, some 3700 calls);
// BENCH_PEER_MISSES prints every call the rates count as missed and every failure, with its play.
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
};

void BenchPeerRates::ordinary_wording_data()
{
    QTest::addColumn<bool>("wenhua");
    QTest::addColumn<int>("corpus");
    for (PeerCorpus corpus : {PeerCorpus::A, PeerCorpus::B, PeerCorpus::C})
        for (bool wenhua : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, corpus %2").arg(wenhua ? "Wenhua" : "TDX", peer_corpus_name(corpus))))
                << wenhua << int(corpus);
}

void BenchPeerRates::ordinary_wording()
{
    QFETCH(bool, wenhua);
    QFETCH(int, corpus);
    const PeerCorpus words = PeerCorpus(corpus);
    // written blind to the driver: reported as first measured
    const bool blind = words == PeerCorpus::C;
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
    for (quint32 seed = 1; seed <= quint32(plays); ++seed) {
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
    qInfo().noquote() << "  plain acceptances reported placed:   " + share(rates.placed, rates.acceptances)
                             + QStringLiteral(", %1 of them told later").arg(rates.late_placed)
                             + (wenhua ? "  (Wenhua: its silence through the watch, or 报单成功 naming it in it)" : "")
                             + target(", target >= 98%");
    qInfo().noquote() << "  plain refusals reported refused:     " + share(rates.refused, rates.refusals)
                             + QStringLiteral(", %1 of them told later").arg(rates.late_refused) + target(", target >= 95%");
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

QTEST_GUILESS_MAIN(BenchPeerRates)
#include "bench_peer_rates.moc"
