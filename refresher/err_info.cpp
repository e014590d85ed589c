/*
 * Keeps the updater's text log. AppendErrInfo formats a line with err_info_line and adds it to the
 * file, while TrimErrInfo empties a file that has grown too large; both hold g_log_mutex while the
 * file is open, and a failure to open goes only to the debug output.
 */
#include "err_info.h"

#include "step_clock.h"
#include "updater_state.h"

#include <QDebug>
#include <QFile>
#include <mutex>

namespace {
// Both threads write lines; one at a time keeps lines whole.
std::mutex g_log_mutex;
}

QByteArray err_info_line(const QDateTime &when, const QString &text)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const QString stamp = QString::asprintf("%04d%02d%02d-%02d:%02d:%02d-%03d", d.year(), d.month(), d.day(),
                                            t.hour(), t.minute(), t.second(), t.msec());
    // The text is joined on after formatting, so a '%' in it is stored as it is.
    return (stamp + QStringLiteral("    ") + text).toUtf8() + "\r\n";
}

void TrimErrInfo()
{
    std::lock_guard<std::mutex> lock(g_log_mutex);
    QFile f(g_strErrInfoPath);
    // ReadWrite creates a missing file, so a first run is no error.
    if (!f.open(QIODevice::ReadWrite)) {
        qDebug().noquote() << QStringLiteral("TrimErrInfo()  打开ErrInfo.txt文件出错！---%1").arg(int(f.error()));
        return;
    }
    // A file of exactly 102400 bytes is kept; one byte more empties it whole.
    if (f.size() > MAX_ERR_INFO_BYTES) {
        f.close();
        if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate))
            qDebug().noquote() << QStringLiteral("TrimErrInfo()  打开ErrInfo.txt文件出错2！---%1").arg(int(f.error()));
    }
    f.close();
}

void AppendErrInfo(const QString &text)
{
    // Stamped before the lock is taken, so time spent waiting for the other thread does not shift
    // it.
    const QByteArray line = err_info_line(step_clock()->now(), text);
    std::lock_guard<std::mutex> lock(g_log_mutex);
    QFile f(g_strErrInfoPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qDebug().noquote() << QStringLiteral("AppendErrInfo()  打开ErrInfo.txt文件出错！---%1").arg(int(f.error()));
        return;
    }
    f.write(line);
    f.close();
}
