// The machine's time one order's step costs per pop-up read, on a quiet day (no order kept) and
// on a busy one (500 orders kept, a few still owing): the step reads each pop-up again whenever
// one opens, so its pop-ups are read about n²/2 times. Target: a busy day costs no more per pop-up
// than a quiet one (a quarter more allowed for the machine's noise).
#include "order_reading.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

Popup popup(const char *caption, const char *text, std::initializer_list<const char *> buttons)
{
    Popup p{u(caption), u(text).split('|'), {}};
    for (const char *b : buttons)
        p.buttons << u(b);
    return p;
}

// A step as the call's loop reads it: each pop-up as it opens, acted on at once.
int step(const Day &kept, const Earlier &placing)
{
    const std::vector<Popup> shown{
        popup("卖出交易确认", "证券代码：600000|委托价格：10.50|委托数量：500股", {"确认", "取消"}),
        popup("提示", "该股票为风险警示股票，请注意投资风险", {"确定"}),
        popup("提示", "检测到新版本，是否立即升级？", {"是", "否"}),
        popup("提示", "600036 委托失败：可用资金不足", {"确定"}),
        popup("提示", "委托已提交，合同号：88120", {"确定"}),
    };
    std::vector<Seen> seen;
    int reads = 0;
    for (const Popup &p : shown) {
        seen.push_back({p, qint64(seen.size()) * 50});
        for (Reading r = decide(Path::Tdx, &placing, kept, seen, seen.back().at_ms); r.act_on >= 0;
             r = decide(Path::Tdx, &placing, kept, seen, seen.back().at_ms)) {
            seen[size_t(r.act_on)].act = r.act;
            reads += int(seen.size());
        }
        reads += int(seen.size());
    }
    return reads;
}

std::vector<Earlier> busy_day()
{
    const char *codes[] = {"600036", "000001", "510050", "159915", "601318", "300750", "000858"};
    std::vector<Earlier> kept;
    for (int n = 1; n <= 500; ++n) {
        Earlier e;
        e.id = n;
        e.order = Order{n % 2 ? Side::Buy : Side::Sell, codes[n % 7], QByteArray::number(5 + n % 40) + ".10",
                        QByteArray::number(100 * (1 + n % 30))};
        e.owes = n % 50 ? Owes::Nothing : Owes::Answer;
        e.contract = n % 50 ? QString::number(70000 + n) : QString();
        kept.push_back(e);
    }
    return kept;
}

} // namespace

class BenchReadingDay : public QObject {
    Q_OBJECT
private slots:
    void per_popup();
};

void BenchReadingDay::per_popup()
{
    Earlier placing;
    placing.id = 501;
    placing.order = Order{Side::Sell, "600000", "10.50", "500"};
    const std::vector<Earlier> none, orders = busy_day();
    const Day quiet(none), busy(orders);   // as the driver keeps them through a step
    // the two days take turns, and each keeps its fastest round: the machine's other work and its
    // clock changes weigh on neither alone
    double per_read[2] = {1e9, 1e9};
    for (int round = 0; round < 10; ++round)
        for (int day = 0; day < 2; ++day) {
            const Day &kept = day ? busy : quiet;
            QElapsedTimer timer;
            timer.start();
            qint64 reads = 0;
            for (int n = 0; n < 50; ++n)
                reads += step(kept, placing);
            per_read[day] = std::min(per_read[day], double(timer.nsecsElapsed()) / 1e6 / double(reads));
        }
    qInfo().noquote() << QStringLiteral("per pop-up read: quiet day %1 ms, busy day (500 orders kept) %2 ms, %3 times; "
                                        "target <= 1.25 times")
                             .arg(per_read[0], 0, 'f', 4)
                             .arg(per_read[1], 0, 'f', 4)
                             .arg(per_read[1] / per_read[0], 0, 'f', 2);
    QVERIFY(per_read[1] <= 1.25 * per_read[0]);
}

QTEST_GUILESS_MAIN(BenchReadingDay)
#include "bench_reading_day.moc"
