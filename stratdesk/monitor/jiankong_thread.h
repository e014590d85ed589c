// jiankongThread: the order monitor's worker. Monitor mode runs a one-second cycle (copy the
// rows, fetch the day lines due, one batch of quotes for the index and the rows' stocks, store
// them, evaluate every row, and for two minutes after an order was pressed ask every 10 s for
// the terminal's late words); buy-now and sell-now modes place one order, log it and end.
#pragma once
#include "jiankong_model.h"
#include "joinable_thread.h"
#include "order_functions.h"
#include "prev_day_fetch.h"
#include "records/new_data.h"

#include <QHash>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(NEW_DATA)

class jiankongThread : public JoinableThread {
    Q_OBJECT
public:
    // model: the rows to watch and where log lines go; it outlives the thread.
    jiankongThread(JianKongModel *model, QObject *parent = nullptr);
    ~jiankongThread() override;

    // A row whose order could not go out for a reason that passes is tried again no sooner.
    static constexpr qint64 RETRY_MS = 10000;

    void stop() { m_bStop = true; }

    // One cycle of the monitor (public for the benchmark).
    void run_cycle();
    // Evaluates one row against its stock's quote and fires it when its rule holds.
    int check_jiankong_condition(const JIANKONG_DATA *row, const NEW_DATA *quote);
    // The day lines the cycle fetches (set its source before the thread starts).
    PrevDayFetches &prev_day_fetches() { return m_prevDays; }
    // How an order is placed (place_order unless replaced before the thread starts).
    using OrderCall = std::function<OrderOutcome(bool buy, const QString &code, int count, const NEW_DATA *quote)>;
    void set_order_call(OrderCall call) { m_order = std::move(call); }
    // How the terminal's late words are read (late_words unless replaced before the thread starts).
    using LateCall = std::function<QVector<EarlierNews>()>;
    void set_late_call(LateCall call) { m_late = std::move(call); }

    int m_nBuyNow = 0;
    int m_nSellNow = 0;
    int m_nJianKong = 0;
    QString m_strCode;
    QString m_strCount;
    std::atomic<bool> m_bStop{false};

signals:
    // Quotes travel by value: the table they came from changes with the next cycle.
    void update_dapan(NEW_DATA quote);
    void update_new_price(NEW_DATA quote);
    // A row the monitor disabled in the model: its order was pressed, or it cannot go as it is.
    void update_check(quint64 id);
    // The immediate orders of this thread have ended and been logged.
    void immediate_done();

protected:
    void work() override;

private:
    // Sleeps up to ms in short steps; false when the stop flag was set meanwhile.
    bool pause(int ms);
    // One immediate order of m_strCode; refused while the same code and side has one under way.
    void order_now(bool buy);
    // Logs that the day before of a code cannot be had when a row of it reads that day.
    bool report_missing_prior_day(const QString &code6);
    // Runs an order call for a row (0: an immediate order); a press starts the watch for late
    // words and keeps the order's number for them.
    OrderOutcome order(bool buy, const QString &code, int count, const NEW_DATA *quote, quint64 row);
    // Orders for a row whose rule holds; an order that was pressed uses the row up, one that
    // cannot go out as it is stops it, one that waits for the terminal or a quote keeps it.
    void fire(const JIANKONG_DATA &row, const NEW_DATA &quote);
    // Drops the waits of rows no longer enabled in this cycle's copy.
    void forget_waits();
    // Logs an order's outcome after its word (and tail), then the answers of earlier orders.
    void log_outcome(const QString &word, const OrderOutcome &o, const QString &tail = QString());

    JianKongModel *m_pModel;
    std::unique_ptr<JIANKONG_DATA[]> m_rows;
    int m_nRows = 0;  // copied this cycle
    std::unique_ptr<NEW_DATA[]> m_answer;
    PrevDayFetches m_prevDays;
    OrderCall m_order;
    LateCall m_late;
    // rows whose order could not go out for a reason that passes, by id
    struct Held {
        int result;        // the ORDER_ result they wait on
        qint64 retry_at;   // on the step clock
    };
    QHash<quint64, Held> m_held;
    // the codes whose quote this cycle's batch request brought
    QSet<int32_t> m_brought;
};
