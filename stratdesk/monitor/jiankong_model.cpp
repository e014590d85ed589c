/*
 * Keeps the monitored rows in the order they were added, with the bookkeeping that decides whether
 * a row may order again. Row calls lock m_mutex and look the id up afresh, since an index goes
 * stale once a row is erased. Immediate orders and pressed orders have a mutex each, and no two of
 * the three are held together here. placed files an order's number under its row, and tell later
 * follows that number back to log the news and perhaps enable the row again.
 */
#include "jiankong_model.h"

// Takes no lock itself: the caller holds m_mutex, which is not recursive, and may use the index
// only until it lets go.
int JianKongModel::find(quint64 id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return int(i);
    return -1;
}

quint64 JianKongModel::add(JIANKONG_DATA row)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    // Ids start at 1 and are not reused, so 0 can stand for no row and late news of a deleted row
    // cannot hit a newer one.
    row.id = m_next_id++;
    m_rows.push_back(std::move(row));
    return m_rows.back().id;
}

bool JianKongModel::remove(quint64 id)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    const int i = find(id);
    if (i < 0)
        return false;
    m_rows.erase(m_rows.begin() + i);
    // The row's entry in m_placed stays; tell then finds no row for it and arms nothing.
    m_unreadable_told.remove(id);
    m_cancels.remove(id);
    return true;
}

void JianKongModel::clear()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    m_rows.clear();
    m_unreadable_told.clear();
    m_cancels.clear();
}

bool JianKongModel::set_enabled(quint64 id, bool enabled)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    const int i = find(id);
    if (i < 0)
        return false;
    m_rows[size_t(i)].enabled = enabled ? 1 : 0;
    return true;
}

void JianKongModel::set_all_enabled(bool enabled)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    for (JIANKONG_DATA &r : m_rows)
        r.enabled = enabled ? 1 : 0;
}

std::vector<quint64> JianKongModel::set_latest(const QString &code, const QString &text)
{
    std::vector<quint64> ids;
    std::lock_guard<std::mutex> lk(m_mutex);
    for (JIANKONG_DATA &r : m_rows)
        if (r.code == code) {
            r.latest = text;
            ids.push_back(r.id);
        }
    return ids;
}

int JianKongModel::size()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return int(m_rows.size());
}

std::vector<JIANKONG_DATA> JianKongModel::rows()
{
    std::lock_guard<std::mutex> lk(m_mutex);
    return m_rows;
}

void JianKongModel::read_jiankong_rows(JIANKONG_DATA *out, int *count)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    // Starts at the caller's *count: with 98 already there and 5 rows here, two are copied, to
    // out[98] and out[99], and the rest are left out.
    for (size_t n = 0; n < m_rows.size() && *count < JIANKONG_COPY_MAX; ++n, ++*count)
        out[*count] = m_rows[n];
}

bool JianKongModel::armed(quint64 id)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    const int i = find(id);
    return i >= 0 && m_rows[size_t(i)].enabled == 1;
}

bool JianKongModel::take_fired(quint64 id)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    const int i = find(id);
    // Test and reset share one lock, so of two calls for an enabled row only one gets true.
    if (i < 0 || m_rows[size_t(i)].enabled != 1)
        return false;
    m_rows[size_t(i)].enabled = 0;
    return true;
}

bool JianKongModel::take_unreadable(quint64 id)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    if (find(id) < 0 || m_unreadable_told.contains(id))
        return false;
    m_unreadable_told.insert(id);
    return true;
}

namespace {

// The side is part of the key, so B600000 and S600000 can be under way together.
QString immediate_key(const QString &code, bool buy) { return (buy ? QLatin1Char('B') : QLatin1Char('S')) + code; }

}  // namespace

bool JianKongModel::begin_immediate(const QString &code, bool buy)
{
    std::lock_guard<std::mutex> lk(m_immediate_mutex);
    const QString key = immediate_key(code, buy);
    if (m_immediate.contains(key))
        return false;
    m_immediate.insert(key);
    return true;
}

void JianKongModel::end_immediate(const QString &code, bool buy)
{
    std::lock_guard<std::mutex> lk(m_immediate_mutex);
    m_immediate.remove(immediate_key(code, buy));
}

void JianKongModel::placed(int order, quint64 row, const QString &naming, bool rearmable)
{
    if (order == 0)
        return;
    std::lock_guard<std::mutex> lk(m_orders_mutex);
    m_placed.insert(order, Placed{row, naming, rearmable});
}

int JianKongModel::count_cancel(quint64 id)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    // An id not yet counted starts from 0, so its first cancel returns 1.
    return ++m_cancels[id];
}

void JianKongModel::clear_cancels(quint64 id)
{
    std::lock_guard<std::mutex> lk(m_mutex);
    m_cancels.remove(id);
}

void JianKongModel::tell(const QVector<EarlierNews> &news)
{
    for (const EarlierNews &n : news) {
        Placed placed{0, QString(), false};
        QString other;
        {
            std::lock_guard<std::mutex> lk(m_orders_mutex);
            // An unknown number keeps the default row 0, which bars arming below. The entry is not
            // removed, so further news of the same order still finds its row.
            placed = m_placed.value(n.order, placed);
            other = m_placed.value(n.other).naming;
        }
        QString line = earlier_line(n, other);
        bool rearmed = false;
        if (n.verdict == BH_CANCELLED && n.other == 0 && placed.row != 0 && placed.rearmable) {
            // the driver proved that nothing went out for the row used up by a press without a
            // confirmation: it is armed again, unless its confirmations keep coming wrong (a row
            // the terminal asked about stays stopped; words that may be another order's prove nothing)
            std::lock_guard<std::mutex> lk(m_mutex);
            const int i = find(placed.row);
            // A row deleted or already enabled again meanwhile is left alone, and this cancel is
            // not counted.
            if (i >= 0 && m_rows[size_t(i)].enabled == 0) {
                // The same counter as count_cancel, so cancels during and after the order call add
                // up. The row is armed while the count is below CANCELS_BEFORE_STOP; on reaching
                // it, the row stays disabled.
                const int cancels = ++m_cancels[placed.row];
                rearmed = cancels < CANCELS_BEFORE_STOP;
                if (rearmed)
                    m_rows[size_t(i)].enabled = 1;
                line += rearmed ? QStringLiteral(",恢复监控")
                                : QStringLiteral(",确认窗口连续%1次被取消,已停止监控").arg(cancels);
            }
        }
        // out of the rows' lock: a receiver on this thread takes it
        if (rearmed)
            emit row_rearmed(placed.row);
        emit add_strMeg(line);
    }
}
