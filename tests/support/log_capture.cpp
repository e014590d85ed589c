/*
 * Records Qt log messages with their step clock time while a LogCapture lives, for tests to search
 * by text. The message handler and category filter are global to the process, so the earlier ones
 * are kept and put back at the end. A mutex guards the lines, since messages may come from several
 * threads.
 */
#include "log_capture.h"

#include "step_clock.h"

#include <QLoggingCategory>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<LogCapture *> g_capture{nullptr};
QtMessageHandler g_previous_handler = nullptr;
QLoggingCategory::CategoryFilter g_previous_filter = nullptr;

void enable_default_debug(QLoggingCategory *category)
{
    if (g_previous_filter)
        g_previous_filter(category);
    // Comes after the earlier filter, which could otherwise turn debug output off again.
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}
}  // namespace

LogCapture::LogCapture()
{
    // Set before the handler is installed, so that its first message is already recorded.
    g_capture = this;
    g_previous_handler = qInstallMessageHandler(&LogCapture::handler);
    g_previous_filter = QLoggingCategory::installFilter(&enable_default_debug);
}

LogCapture::~LogCapture()
{
    QLoggingCategory::installFilter(g_previous_filter);
    qInstallMessageHandler(g_previous_handler);
    g_capture = nullptr;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    LogCapture *self = g_capture.load();
    if (self) {
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_lines.append({step_clock()->now_ms(), msg});
    }
    // Debug messages are recorded but not passed on; the other types also reach the earlier
    // handler or stderr.
    if (type == QtDebugMsg)
        return;
    if (g_previous_handler)
        g_previous_handler(type, context, msg);
    else
        fprintf(stderr, "%s\n", qPrintable(msg));
}

int LogCapture::count(const QString &part) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Line &l : m_lines)
        n += l.text.contains(part) ? 1 : 0;
    return n;
}

qint64 LogCapture::time_of(const QString &part) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Line &l : m_lines)
        if (l.text.contains(part))
            return l.ms;
    // -1 means no match; otherwise the first matching line counts.
    return -1;
}

QVector<qint64> LogCapture::times(const QString &part) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QVector<qint64> out;
    for (const Line &l : m_lines)
        if (l.text.contains(part))
            out.append(l.ms);
    return out;
}

QString LogCapture::all() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QString out;
    for (const Line &l : m_lines)
        out += QString::number(l.ms) + QLatin1Char(' ') + l.text + QLatin1Char('\n');
    return out;
}
