// The monitored rows as plain data: what the monitor page shows and what the monitor thread
// copies each cycle. Guarded by one mutex; the page's widgets mirror it on the GUI thread. A row
// is known by its id, given when it is added, never by its texts.
#pragma once
#include "late_notice_watch.h"
#include "order_functions.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>
#include <cstdint>
#include <mutex>
#include <vector>

constexpr int JIANKONG_COPY_MAX = 100;

// One monitored row: the enabled flag and the texts of the columns 交易时间 .. 交易策略.
struct JIANKONG_DATA {
    int32_t enabled = 0;
    QString jiaoyi_shijian;  // 交易时间 "H:mm:ss-H:mm:ss"
    QString code;            // 证券代码
    QString name;            // 证券名称
    QString count;           // 数量
    QString side;            // 买卖
    QString time;            // 时间 hhmmss
    QString date;            // 日期 yyyyMMdd
    QString latest;          // 最新
    QString strategy;        // 交易策略
    quint64 id = 0;
};

class JianKongModel : public QObject {
    Q_OBJECT
public:
    explicit JianKongModel(QObject *parent = nullptr) : QObject(parent) {}

    // The rows' lock. No other lock of the program is taken while it is held.
    std::mutex m_mutex;

    // GUI thread, each under the lock. add returns the new row's id.
    quint64 add(JIANKONG_DATA row);
    bool remove(quint64 id);
    void clear();
    bool set_enabled(quint64 id, bool enabled);
    void set_all_enabled(bool enabled);
    // Sets 最新 of every row of the code; returns the ids changed.
    std::vector<quint64> set_latest(const QString &code, const QString &text);

    // Any thread, under the lock.
    int size();
    std::vector<JIANKONG_DATA> rows();
    // Monitor thread: appends the rows to out (room for JIANKONG_COPY_MAX) at out[*count], counting
    // them in *count, until it reaches JIANKONG_COPY_MAX.
    void read_jiankong_rows(JIANKONG_DATA *out, int *count);
    // Monitor thread: whether the row is still there and enabled.
    bool armed(quint64 id);
    // Monitor thread: disables a row whose order was pressed; true only when it was enabled, so
    // a condition orders once however often it is seen holding.
    bool take_fired(quint64 id);
    // Monitor thread: true only the first time for a row, so a row whose strategy text cannot be
    // read is logged once and not every cycle.
    bool take_unreadable(quint64 id);

    // Any thread: the immediate orders under way, one per code and side. begin_immediate is false
    // when that code and side already has one; end_immediate ends what it began.
    bool begin_immediate(const QString &code, bool buy);
    void end_immediate(const QString &code, bool buy);

    // When the monitor thread asks for the terminal's late words: told of every order pressed,
    // by it or by an immediate order.
    LateNoticeWatch &late_watch() { return m_late; }

    // Any thread: an order whose button was pressed, by the driver's number (Get_LastOrder): the
    // row it was for (0 for an immediate order) and its naming ("卖出600000,price=10.50,count=500").
    void placed(int order, quint64 row, const QString &naming, bool rearmable);
    // Monitor thread: counts a cancelled confirmation of the row's order; how many came in a row.
    int count_cancel(quint64 id);
    // Monitor thread: the row's order met something other than a cancelled confirmation.
    void clear_cancels(quint64 id);
    // Any thread: logs a line for each thing the terminal said of earlier orders (the history
    // file gets them through the page). A row whose order's late confirmation the driver
    // cancelled is armed again, for nothing went out for it, unless that was its
    // CANCELS_BEFORE_STOP-th cancel in a row.
    void tell(const QVector<EarlierNews> &news);

signals:
    // A line for the monitor's log (any thread; the page receives it queued).
    void add_strMeg(QString line);
    // A row used up by its order was armed again: nothing went out for it (any thread).
    void row_rearmed(quint64 id);

private:
    int find(quint64 id) const;
    std::vector<JIANKONG_DATA> m_rows;
    quint64 m_next_id = 1;
    QSet<quint64> m_unreadable_told;
    std::mutex m_immediate_mutex;
    QSet<QString> m_immediate;  // side letter and code
    LateNoticeWatch m_late;
    struct Placed {
        quint64 row;
        QString naming;
        bool rearmable;   // used up by a press that drew no confirmation
    };
    std::mutex m_orders_mutex;
    QHash<int, Placed> m_placed;    // by the driver's order number
    QHash<quint64, int> m_cancels;  // cancelled confirmations in a row, by row id
};
