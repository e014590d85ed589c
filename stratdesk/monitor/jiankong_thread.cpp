#include "jiankong_thread.h"

#include "condition_eval.h"
#include "globals.h"
#include "net_ctl.h"
#include "order_functions.h"
#include "quote_table.h"
#include "step_clock.h"

#include <QDebug>
#include <cstring>

namespace {

const int kIndexCode = 999999;

}  // namespace

jiankongThread::jiankongThread(JianKongModel *model, QObject *parent)
    : JoinableThread(parent), m_pModel(model), m_rows(new JIANKONG_DATA[JIANKONG_COPY_MAX]),
      m_answer(new NEW_DATA[NEW_DATA_LIST_COUNT]), m_order(&place_order), m_late(&late_words)
{
    qRegisterMetaType<NEW_DATA>("NEW_DATA");
    m_prevDays.set_missing([this](const QString &code6) { return report_missing_prior_day(code6); });
    m_prevDays.set_adjusted([this](const QString &code6, float close, float pre_close) {
        emit m_pModel->add_strMeg(QStringLiteral("%1 昨日行情按除权折算:日线收盘%2,前收盘%3,昨开/昨高/昨低/昨收乘以%4")
                                      .arg(code6)
                                      .arg(double(close), 0, 'f', 3)
                                      .arg(double(pre_close), 0, 'f', 3)
                                      .arg(double(pre_close) / double(close), 0, 'f', 4));
    });
}

jiankongThread::~jiankongThread() = default;

bool jiankongThread::pause(int ms)
{
    const int step = 20;
    for (int slept = 0; slept < ms && !m_bStop; slept += step)
        step_clock()->sleep_ms(step);
    return !m_bStop;
}

void jiankongThread::work()
{
    if (m_nBuyNow == 1)
        order_now(true);
    if (m_nSellNow == 1)
        order_now(false);
    // told from the body, not by QThread::finished, which is sent after the join's handshake
    if (m_nBuyNow == 1 || m_nSellNow == 1)
        emit immediate_done();
    if (m_nJianKong != 1)
        return;
    if (!pause(1000))
        return;
    while (!m_bStop) {
        run_cycle();
        if (m_bStop || !pause(1000))
            return;
    }
}

bool jiankongThread::report_missing_prior_day(const QString &code6)
{
    // told only where a row waits for it
    const int32_t code = code6.toInt();
    for (int r = 0; r < m_nRows; ++r)
        if (m_rows[r].code.toInt() == code && reads_prior_day(m_rows[r].strategy)) {
            emit m_pModel->add_strMeg(
                QStringLiteral("%1 前一交易日行情未能取得,含昨开/昨高/昨低/昨收的条件暂不成立").arg(code6));
            return true;
        }
    return false;
}

void jiankongThread::order_now(bool buy)
{
    const QString code = order_code(m_strCode);
    const QString word = buy ? QStringLiteral("立即买入") : QStringLiteral("立即卖出");
    // a second order while the first is still typed would be one order too many
    if (!m_pModel->begin_immediate(code, buy)) {
        OrderOutcome refused;
        refused.result = ORDER_UNDER_WAY;
        log_outcome(word, refused);
        return;
    }
    const OrderOutcome o = order(buy, code, m_strCount.toInt(), nullptr, 0);
    m_pModel->end_immediate(code, buy);
    log_outcome(word, o);
}

OrderOutcome jiankongThread::order(bool buy, const QString &code, int count, const NEW_DATA *quote, quint64 row)
{
    const OrderOutcome o = m_order(buy, code, count, quote);
    // Any press may draw words after the call, even one the driver says sent nothing: a TDX
    // confirmation that comes late is cancelled only when the driver reads it between orders.
    if (o.order != 0) {
        m_pModel->placed(o.order, row, (buy ? QStringLiteral("买入") : QStringLiteral("卖出")) + o.text,
                         o.result == ORDER_NO_CONFIRMATION);
        m_pModel->late_watch().pressed(step_clock()->now_ms());
    }
    return o;
}

void jiankongThread::log_outcome(const QString &word, const OrderOutcome &o, const QString &tail)
{
    emit m_pModel->add_strMeg(word + order_outcome_text(o) + tail);
    // an earlier order's answer is that order's news, on a line of its own
    m_pModel->tell(o.earlier);
}

void jiankongThread::forget_waits()
{
    // a row disabled or deleted since is armed afresh when it comes back: its wait is news again
    if (m_held.isEmpty())
        return;
    QHash<quint64, Held> kept;
    for (int r = 0; r < m_nRows; ++r) {
        const auto held = m_held.constFind(m_rows[r].id);
        if (m_rows[r].enabled == 1 && held != m_held.cend())
            kept.insert(held.key(), held.value());
    }
    m_held.swap(kept);
}

void jiankongThread::run_cycle()
{
    int rows = 0;
    m_pModel->read_jiankong_rows(m_rows.get(), &rows);
    m_nRows = rows;
    forget_waits();

    // the index first, then each stock once, enabled or not
    int32_t codes[NEW_DATA_LIST_COUNT];
    int n = 0;
    codes[n++] = kIndexCode;
    for (int r = 0; r < rows && n < NEW_DATA_LIST_COUNT; ++r) {
        const int32_t code = m_rows[r].code.toInt();
        bool held = false;
        for (int k = 0; k < n && !held; ++k)
            held = codes[k] == code;
        if (!held)
            codes[n++] = code;
    }
    // the day before of every monitored stock, for the rules that read it; its requests take
    // time, so the quote that decides is taken after them
    m_prevDays.run(codes, n, step_clock_today(), step_clock()->now_ms(), m_bStop);

    NEW_DATA_REQ request[NEW_DATA_LIST_COUNT];
    std::memset(request, 0, sizeof request);
    for (int k = 0; k < n; ++k) {
        request[k].code = codes[k];
        NEW_DATA held;
        if (find_new_data(codes[k], &held)) {
            request[k].time = held.time / 1000;
            request[k].date = held.date;
        }
    }
    std::memset(m_answer.get(), 0, sizeof(NEW_DATA) * NEW_DATA_LIST_COUNT);
    const int rc = net_ctl(g_pclient_handle, CTL_NEW_DATA_LIST, request, NEW_DATA_LIST_REQ_BYTES, m_answer.get(),
                           NEW_DATA_LIST_ANSWER_BYTES);
    m_brought.clear();
    if (rc == NET_ERR_NO_CONNECTION) {
        // nothing was sent: the rows are evaluated against the quotes held from before
    } else if (rc < 0) {
        qDebug() << "jiankongThread::run_cycle CTL_NEW_DATA_LIST failed" << rc;
        clear_new_data_list();
    } else {
        for (int k = 0; k < NEW_DATA_LIST_COUNT && new_data_code(m_answer[k]) != 0; ++k) {
            save_new_data(&m_answer[k]);
            m_brought.insert(new_data_code(m_answer[k]));
        }
    }

    NEW_DATA quote;
    find_new_data(kIndexCode, &quote);
    emit update_dapan(quote);
    for (int r = 0; r < rows && !m_bStop; ++r) {
        if (!find_new_data(m_rows[r].code.toInt(), &quote))
            continue;
        emit update_new_price(quote);
        check_jiankong_condition(&m_rows[r], &quote);
    }
    // words that came after an order call ended are told when they come, not with the next order
    if (!m_bStop && m_pModel->late_watch().due(step_clock()->now_ms()))
        m_pModel->tell(m_late());
}

int jiankongThread::check_jiankong_condition(const JIANKONG_DATA *row, const NEW_DATA *quote)
{
    bool holds = false;
    bool unreadable = false;
    const int result = evaluate_row(*row, *quote, step_clock_today(), g_minute_bar, m_prevDays, &holds, &unreadable);
    if (unreadable && m_pModel->take_unreadable(row->id))
        emit m_pModel->add_strMeg(QStringLiteral("%1 交易策略无法识别:%2").arg(row->code, row->strategy));
    if (holds)
        fire(*row, *quote);
    return result;
}

void jiankongThread::fire(const JIANKONG_DATA &row, const NEW_DATA &quote)
{
    const bool buy = row.side == QStringLiteral("买入");
    if (!buy && row.side != QStringLiteral("卖出")) {
        if (m_pModel->take_fired(row.id))
            emit update_check(row.id);
        return;
    }
    // the user may have disabled or deleted it since the copy
    if (!m_pModel->armed(row.id))
        return;
    // A row that waits is tried again at most every RETRY_MS, and only at a quote of its stock
    // that this cycle's batch brought (never one held from an earlier cycle or from before the
    // link went): a request of its own every second and the terminal typed into every second
    // would be one for each waiting row.
    const auto held = m_held.constFind(row.id);
    const bool retry = held != m_held.cend();
    if (retry && (step_clock()->now_ms() < held->retry_at || !m_brought.contains(new_data_code(quote))))
        return;
    const int held_for = retry ? held->result : 0;

    const QString word = buy ? QStringLiteral("条件买入") : QStringLiteral("条件卖出");
    const QString fired = QStringLiteral("%1,%2,%3,最新价:%4  ")
                              .arg(row.code, row.count, row.strategy,
                                   QString::number(double(quote_values(quote).latest), 'g', 6)) +
                          word;
    // The time of firing is logged before the order, which may take seconds. A row that waits
    // was logged when it began to: whether this retry waits again is known only after the call,
    // so a retry's firing line, when it is news, comes right before its outcome.
    if (!retry)
        emit m_pModel->add_strMeg(fired);
    // the first firing takes a fresh five-level quote
    const OrderOutcome o = order(buy, row.code, row.count.toInt(), retry ? &quote : nullptr, row.id);
    OrderFate fate = order_fate(o);
    QString stopped = QStringLiteral(",已停止监控");
    if (o.result == ORDER_CANCELLED) {
        // a terminal that keeps showing another order than the one typed is not typed into forever
        const int cancels = m_pModel->count_cancel(row.id);
        if (cancels >= CANCELS_BEFORE_STOP) {
            fate = FATE_DROP;
            stopped = QStringLiteral(",确认窗口连续%1次被取消").arg(cancels) + stopped;
        }
    } else if (o.result != ORDER_NO_CONFIRMATION) {
        // a confirmation that shows late is cancelled after the call: the count goes on then
        m_pModel->clear_cancels(row.id);
    }
    if (fate == FATE_WAIT) {
        // nothing went out: the row stays armed and is tried again while its rule holds; the
        // wait is logged once per reason, not at every try
        m_held.insert(row.id, Held{o.result, step_clock()->now_ms() + RETRY_MS});
        if (retry && held_for == o.result) {
            m_pModel->tell(o.earlier);
            return;
        }
        if (retry)
            emit m_pModel->add_strMeg(fired);
        log_outcome(word, o, QStringLiteral(",条件仍成立时重试"));
        return;
    }
    // Used up by the press, whatever became of the order, or stopped by what another try would
    // meet again: disabled under the rows' lock, so a later cycle never sees it enabled again,
    // however long the GUI thread takes to follow. Only the driver's word that a late
    // confirmation was cancelled arms it again (JianKongModel::tell).
    m_held.remove(row.id);
    if (m_pModel->take_fired(row.id))
        emit update_check(row.id);
    if (retry)
        emit m_pModel->add_strMeg(fired);
    log_outcome(word, o, fate == FATE_DROP ? stopped : QString());
}
