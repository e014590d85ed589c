// Merging fetched batches into a message store and choosing the records a dock shows next.
#include "dat_files.h"
#include "gonggao_store.h"

#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The parts of a record that decide a merge. Records are ordered by date, then time; a user id
// below 1 makes a record be passed over.
struct Rec {
    int uid;
    int date;
    int time;
};
using Recs = std::vector<Rec>;

// A date written as yyyymmdd. It lies in mid-month, so D + 1 and D + 2 are real dates too.
constexpr int D = 20261214;

// Builds records of one user with times counting up by one: run(10, 3) has the times 10, 11 and
// 12. The times only have to increase; they need not be valid clock times.
Recs run(int first_time, int count, int date = D)
{
    Recs r;
    for (int i = 0; i < count; ++i)
        r.push_back({7, date, first_time + i});
    return r;
}

void fill(GONGGAO_DATA *out, const Rec &r)
{
    std::memset(out, 0, sizeof *out);
    out->user_id = r.uid;
    out->date = r.date;
    out->time = r.time;
    // The text repeats the key, for example "20261214:10", so merge() can tell whether a text
    // stayed with its record. The field was cleared above, so the copy needs no terminator of its
    // own.
    const QByteArray text = QByteArray::number(r.date) + ':' + QByteArray::number(r.time);
    std::memcpy(out->text, text.constData(), size_t(text.size()));
}

}  // namespace

Q_DECLARE_METATYPE(Recs)

class TstGonggaoStore : public QObject {
    Q_OBJECT
private slots:
    // Both buffers are allocated once and used again by all tests, so each test sets the count and
    // the slots it reads.
    void initTestCase()
    {
        m_store.reset(new GONGGAO_STORE);
        m_batch.reset(new GONGGAO_DATA[GONGGAO_SLOTS]);
    }

    void merge_data()
    {
        QTest::addColumn<Recs>("stored");
        QTest::addColumn<Recs>("batch");
        QTest::addColumn<int>("appended");
        QTest::addColumn<Recs>("expected");  // the whole store afterwards

        QTest::newRow("empty store takes the batch") << Recs{} << run(10, 3) << 3 << run(10, 3);
        QTest::newRow("empty store, empty answer") << Recs{} << Recs{} << 0 << Recs{};
        QTest::newRow("empty store takes a full answer") << Recs{} << run(1, 1000) << 1000 << run(1, 1000);
        // The newest stored time is 11, so 5 and 11 are passed over and 12 and 13 are appended,
        // leaving 10 to 13.
        QTest::newRow("older records first: only the newer ones")
            << run(10, 2) << (Recs{{7, D, 5}, {7, D, 11}, {7, D, 12}, {7, D, 13}}) << 2 << run(10, 4);
        QTest::newRow("same date and time is not appended") << run(10, 2) << run(11, 1) << 0 << run(10, 2);
        QTest::newRow("everything older changes nothing") << run(10, 2) << run(1, 5) << 0 << run(10, 2);
        QTest::newRow("a later date with an earlier time is newer")
            << (Recs{{7, D, 235959}}) << (Recs{{7, D + 1, 1}}) << 1 << (Recs{{7, D, 235959}, {7, D + 1, 1}});
        QTest::newRow("990 plus 10 fills the store") << run(1, 990) << run(991, 10) << 10 << run(1, 1000);
        // 995 + 10 = 1005 records are five too many, so the times 1 to 5 go and 6 to 1005 stay.
        // The result still counts all 10 as appended.
        QTest::newRow("a batch that overflows a nearly full store keeps the newest 1000")
            << run(1, 995) << run(996, 10) << 10 << run(6, 1000);
        QTest::newRow("a full store drops its oldest") << run(1, 1000) << run(1001, 3) << 3 << run(4, 1000);
        // The records with ids 0 and -3 are left out one by one and the scan goes on, so 11 and 14
        // are both appended.
        QTest::newRow("a user id below 1 does not hide the records behind it")
            << run(10, 1) << (Recs{{7, D, 11}, {0, D, 12}, {-3, D, 13}, {7, D, 14}}) << 2
            << (Recs{{7, D, 10}, {7, D, 11}, {7, D, 14}});
        // Unlike a record that merely has a bad user id, a slot that is zero throughout stops the
        // scan: 11 is taken and 14 is never reached.
        QTest::newRow("a cleared slot ends the answer")
            << run(10, 1) << (Recs{{7, D, 11}, {0, 0, 0}, {7, D, 14}}) << 1 << run(10, 2);
    }

    void merge()
    {
        QFETCH(Recs, stored);
        QFETCH(Recs, batch);
        QFETCH(int, appended);
        QFETCH(Recs, expected);

        GONGGAO_STORE *s = m_store.get();
        s->count = int32_t(stored.size());
        for (size_t i = 0; i < stored.size(); ++i)
            fill(&s->rec[i], stored[i]);
        // The merge is offered all the slots, so records left from an earlier row would be taken
        // for part of this answer if they were not cleared.
        std::memset(m_batch.get(), 0, sizeof(GONGGAO_DATA) * GONGGAO_SLOTS);
        for (size_t i = 0; i < batch.size(); ++i)
            fill(&m_batch[i], batch[i]);

        QCOMPARE(merge_gonggao_batch(s, m_batch.get(), GONGGAO_SLOTS), appended);
        QCOMPARE(s->count, int32_t(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const GONGGAO_DATA &r = s->rec[i];
            QCOMPARE(r.date, expected[i].date);
            QCOMPARE(r.time, expected[i].time);
            // The text travelled with its record.
            QCOMPARE(gonggao_text(r), QStringLiteral("%1:%2").arg(expected[i].date).arg(expected[i].time));
        }
    }

    // map_all_dat_files maps the three stores through this family's own mappers.
    void stores_plug_into_the_data_files()
    {
        QVERIFY(dat_family_registered("gonggao"));
        QVERIFY(dat_family_registered("gonggao_lanchuan"));
        QCOMPARE(dat_file_size("gonggao_lanchuan1.dat"), uint32_t(sizeof(GONGGAO_STORE)));
    }

    // The count is limited to the range from 0 to GONGGAO_SLOTS, so a loop over it stays inside
    // the record array whatever the stored number says. A null store counts as empty.
    void damaged_count_is_clamped()
    {
        GONGGAO_STORE *s = m_store.get();
        s->count = 5000;
        QCOMPARE(gonggao_count(s), GONGGAO_SLOTS);
        s->count = -4;
        QCOMPARE(gonggao_count(s), 0);
        QCOMPARE(gonggao_count(nullptr), 0);
    }

    // The result is the index of the first record newer than the one last shown, or -1 if there is
    // none. After (D, 20) that is index 2. After (D, 30) it is index 3, although 5 is less than
    // 30, because the date is compared first.
    void first_to_show_data()
    {
        QTest::addColumn<int>("shown_date");
        QTest::addColumn<int>("shown_time");
        QTest::addColumn<int>("first");
        // Store: (D, 10) (D, 20) (D, 30) (D + 1, 5)
        QTest::newRow("first showing after start: everything") << 0 << 0 << 0;
        QTest::newRow("same date, later times are shown") << D << 20 << 2;
        QTest::newRow("between two records") << D << 25 << 2;
        QTest::newRow("a later date with a smaller time") << D << 30 << 3;
        QTest::newRow("newest already shown: nothing") << D + 1 << 5 << -1;
        QTest::newRow("shown key past the newest: nothing") << D + 2 << 0 << -1;
    }

    void first_to_show()
    {
        QFETCH(int, shown_date);
        QFETCH(int, shown_time);
        QFETCH(int, first);
        GONGGAO_STORE *s = m_store.get();
        const Recs recs{{7, D, 10}, {7, D, 20}, {7, D, 30}, {7, D + 1, 5}};
        s->count = int32_t(recs.size());
        for (size_t i = 0; i < recs.size(); ++i)
            fill(&s->rec[i], recs[i]);
        // The time is passed before the date, the reverse of the column order above; both are
        // ints, so the compiler would not notice a swap.
        QCOMPARE(gonggao_first_to_show(s, shown_time, shown_date), first);
    }

    void time_line_and_text()
    {
        GONGGAO_DATA &r = m_batch[0];
        std::memset(&r, 0, sizeof r);
        r.date = 20260305;
        // As a number the time has no leading zero: 90407 has to be padded to 09:04:07.
        r.time = 90407;
        QCOMPARE(gonggao_time_line(r), QStringLiteral("2026-03-05 09:04:07"));
        // A text that fills its whole field without a terminator is read up to the field's end.
        std::memset(r.text, 'a', sizeof r.text);
        QCOMPARE(gonggao_text(r).size(), GONGGAO_TEXT_BYTES);
    }

private:
    std::unique_ptr<GONGGAO_STORE> m_store;
    std::unique_ptr<GONGGAO_DATA[]> m_batch;
};

QTEST_GUILESS_MAIN(TstGonggaoStore)
#include "tst_gonggao_store.moc"
