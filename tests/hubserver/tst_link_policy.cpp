// Who may stay when every place of hubserver is taken, from tables of link states: the links
// that hold a place of their own, the order in which the others give way, and the partial time
// that makes a link that always holds half a request give way however it splits its bytes.
#include "link_policy.h"

#include <QtTest>

// Lets QVariant carry a QVector of LinkState, which the test table's columns need. It has to stand
// before the first use of that type in addColumn.
Q_DECLARE_METATYPE(LinkState)

namespace {

// Times in microseconds, as the policy takes them; only their order against the grace counts.
constexpr int64_t kGrace = 1000;

// A row of the table, written as the link behaves.
struct Link : LinkState {
    // The builders return copies and can be chained, as in Link::idle(5000).proven("alice"). Link
    // adds no fields, so nothing is lost when it is stored as a plain LinkState. The partial time
    // given here is what remains from earlier requests.
    static Link idle(int64_t ms, int64_t partial = 0)
    {
        Link l;
        l.idle_us = ms;
        l.partial_us = partial;
        return l;
    }
    // Leaves idle_us at its default: the time that counts for a link in the middle of a request is
    // the partial time.
    static Link half(int64_t partial)
    {
        Link l;
        l.activity = LinkActivity::Partial;
        l.partial_us = partial;
        return l;
    }
    static Link busy()
    {
        Link l;
        l.activity = LinkActivity::Busy;
        return l;
    }
    Link proven(const char *who) const
    {
        Link l = *this;
        l.proof = LinkProof::Proven;
        l.user = QLatin1String(who);
        return l;
    }
    // The time of the claim decides between several claims of one user, so it is set apart from
    // the idle time.
    Link claims(const char *who, int64_t at) const
    {
        Link l = *this;
        l.proof = LinkProof::Claimed;
        l.user = QLatin1String(who);
        l.claimed_us = at;
        return l;
    }
    // Sets the ended flag and keeps activity, proof and user, so a row can show that ending
    // outweighs them.
    Link gone() const
    {
        Link l = *this;
        l.ended = true;
        return l;
    }
};

using Links = QVector<LinkState>;

}  // namespace

class TstLinkPolicy : public QObject {
    Q_OBJECT
private slots:
    void atTheCap_data();
    void atTheCap();
    void partialTime_data();
    void partialTime();
};

// In each row place runs parallel to links, while give_way holds indexes into links. A link
// missing from give_way may not be closed at all.
void TstLinkPolicy::atTheCap_data()
{
    QTest::addColumn<Links>("links");  // in the order they were accepted
    QTest::addColumn<QVector<bool>>("place");
    QTest::addColumn<QVector<int>>("give_way");  // first to go first; empty: the newcomer is refused
    const bool y = true, n = false;

    QTest::newRow("silent links: the one idle longest first")
        << Links{Link::idle(300), Link::idle(900), Link::idle(100)} << QVector<bool>{n, n, n}
        << QVector<int>{1, 0, 2};
    // Index 0 was accepted first but has been idle for just 2, so it comes after 500 and 400: the
    // order follows idle time, not age.
    QTest::newRow("a download between two chunks goes last, though it is the oldest")
        << Links{Link::idle(2), Link::idle(500), Link::idle(400)} << QVector<bool>{n, n, n}
        << QVector<int>{1, 2, 0};
    // With a grace of 1000, the link at 900 is left out of the list, while the one at 1100 counts
    // as idle for 1100 and goes before the one idle for 50.
    QTest::newRow("half a request within the grace stays, past it goes as idle for as long")
        << Links{Link::half(900), Link::half(1100), Link::idle(50)} << QVector<bool>{n, n, n}
        << QVector<int>{1, 2};
    // The first link has been idle for just 5, but its partial time of 1200 is past the grace and
    // outranks the other's 300.
    QTest::newRow("between two partial requests the partial time still counts")
        << Links{Link::idle(5, 1200), Link::idle(300)} << QVector<bool>{n, n} << QVector<int>{0, 1};
    QTest::newRow("a whole request being answered never goes")
        << Links{Link::busy(), Link::idle(10)} << QVector<bool>{n, n} << QVector<int>{1};
    QTest::newRow("all busy: refused") << Links{Link::busy(), Link::half(10)} << QVector<bool>{n, n}
                                       << QVector<int>{};
    QTest::newRow("a proven link stays while any link has no place")
        << Links{Link::idle(5000).proven("alice"), Link::half(500), Link::idle(10)} << QVector<bool>{y, n, n}
        << QVector<int>{2};
    QTest::newRow("a proven link stays though no other may go")
        << Links{Link::idle(5000).proven("alice"), Link::half(500)} << QVector<bool>{y, n} << QVector<int>{};
    // When every link has a place, places no longer protect: 300 goes before 100. The busy link is
    // still spared.
    QTest::newRow("every link with a place: the one idle longest")
        << Links{Link::idle(100).proven("alice"), Link::idle(300).proven("bob"), Link::busy().proven("carol")}
        << QVector<bool>{y, y, y} << QVector<int>{1, 0};
    // A partial time of 5000 is past the grace and costs alice her place in spite of the proof, so
    // hers is the link that goes while bob stays.
    QTest::newRow("a proven link that holds up has no place")
        << Links{Link::half(5000).proven("alice"), Link::idle(10).proven("bob")} << QVector<bool>{n, y}
        << QVector<int>{0};
    QTest::newRow("ended links first, whatever they proved")
        << Links{Link::idle(10), Link::busy().proven("alice").gone()} << QVector<bool>{n, n} << QVector<int>{1, 0};
    QTest::newRow("a claim while the user's proven link lives has no place")
        << Links{Link::idle(10).proven("alice"), Link::idle(2000).claims("alice", 5)} << QVector<bool>{y, n}
        << QVector<int>{1};
    // The ended link goes first. The claim then keeps its link although it has been idle for 4000,
    // and the link idle for just 20 goes instead.
    QTest::newRow("a claim after the proven link ended inherits its place")
        << Links{Link::idle(10).proven("alice").gone(), Link::idle(4000).claims("alice", 30), Link::idle(20)}
        << QVector<bool>{n, y, n} << QVector<int>{0, 2};
    // The claim made at 10 beats the one at 20, so index 1 stays despite its 3000 idle. Of the
    // others, 100 goes before 50.
    QTest::newRow("of the claims of one user the earliest holds the place")
        << Links{Link::idle(100).claims("alice", 20), Link::idle(3000).claims("alice", 10), Link::idle(50)}
        << QVector<bool>{n, y, n} << QVector<int>{0, 2};
    // Both claims carry the time 10, so the lower index, the link accepted earlier, wins the
    // place.
    QTest::newRow("claims made at once: the older link's")
        << Links{Link::idle(100).claims("alice", 10), Link::idle(3000).claims("alice", 10)}
        << QVector<bool>{y, n} << QVector<int>{1};
    // The claim at 10 is the earlier, but its link has held half a request for 1500, past the
    // grace, so the place passes to the claim at 20.
    QTest::newRow("an earlier claim that holds up passes the place on")
        << Links{Link::half(1500).claims("alice", 10), Link::idle(5000).claims("alice", 20), Link::idle(10)}
        << QVector<bool>{n, y, n} << QVector<int>{0, 2};
    QTest::newRow("claims of two users hold a place each")
        << Links{Link::idle(4000).claims("alice", 1), Link::idle(3000).claims("bob", 2), Link::idle(10)}
        << QVector<bool>{y, y, n} << QVector<int>{2};
}

// Checks both functions on the same links, so each row ties the places to the order that follows
// from them.
void TstLinkPolicy::atTheCap()
{
    QFETCH(Links, links);
    QFETCH(QVector<bool>, place);
    QFETCH(QVector<int>, give_way);
    QCOMPARE(links_with_place(links, kGrace), place);
    QCOMPARE(links_to_give_way(links, kGrace), give_way);
}

void TstLinkPolicy::partialTime_data()
{
    // Times at which requests begin and become whole, in turn; then the time asked about.
    QTest::addColumn<QVector<qint64>>("turns");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<qint64>("partial");
    // The numbers are wrapped in qint64 because a value's type must be exactly that of its column;
    // a plain int would not be accepted.
    QTest::newRow("nothing yet") << QVector<qint64>{} << qint64(500) << qint64(0);
    QTest::newRow("still half a request") << QVector<qint64>{100} << qint64(600) << qint64(500);
    QTest::newRow("whole requests leave nothing") << QVector<qint64>{0, 0, 100, 100} << qint64(200) << qint64(0);
    QTest::newRow("held 700, then 300 without") << QVector<qint64>{0, 700} << qint64(1000) << qint64(400);
    // The first 100 are used up during the 900 without a request and stop at zero, so just the
    // last 50 count. Without that floor the long pause would build up credit.
    QTest::newRow("time without never goes below nothing")
        << QVector<qint64>{0, 100, 1000, 1050} << qint64(1050) << qint64(50);
    QTest::newRow("always half a request, each begun with the rest of the last")
        << QVector<qint64>{0, 300, 300, 600, 600} << qint64(1000) << qint64(1000);
    // Held 300, less 1, plus 299, less 1, plus 399 up to the time asked about: 996. Pauses of 1
    // barely reduce the sum.
    QTest::newRow("always half a request, each begun just after the answer")
        << QVector<qint64>{0, 300, 301, 600, 601} << qint64(1000) << qint64(996);
    // Each request takes 900 or 895, below the grace, but the sum does not start afresh: 900 - 5 +
    // 895 - 5 + 895 = 2680.
    QTest::newRow("trickled a byte at a time, the request whole within the grace")
        << QVector<qint64>{0, 900, 905, 1800, 1805, 2700} << qint64(2700) << qint64(2680);
}

// Replays the turns into one PartialDebt: even positions begin a request and odd ones complete it.
// An odd number of turns leaves the last request open when the time is asked for.
void TstLinkPolicy::partialTime()
{
    QFETCH(QVector<qint64>, turns);
    QFETCH(qint64, at);
    QFETCH(qint64, partial);
    PartialDebt debt;
    for (int i = 0; i < turns.size(); ++i) {
        if (i % 2 == 0)
            debt.begin(turns[i]);
        else
            debt.whole(turns[i]);
    }
    QCOMPARE(debt.at(at), partial);
}

// The policy needs no widgets, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TstLinkPolicy)
#include "tst_link_policy.moc"
