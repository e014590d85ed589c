// Captures the program's debug lines while it lives (also when QT_LOGGING_RULES turns debug
// output off), each with the step clock's time in ms, so a test can ask what was logged and when.
#pragma once
#include <QString>
#include <QVector>
#include <mutex>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    int count(const QString &part) const;
    bool contains(const QString &part) const { return count(part) > 0; }
    // Step-clock time of the first line holding part; -1 when none.
    qint64 time_of(const QString &part) const;
    // Step-clock times of every line holding part, in order.
    QVector<qint64> times(const QString &part) const;
    QString all() const;

private:
    struct Line {
        qint64 ms;
        QString text;
    };
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    // A pthread mutex: its locking is visible to ThreadSanitizer, Qt's futex-based one is not.
    mutable std::mutex m_mutex;
    QVector<Line> m_lines;
};
