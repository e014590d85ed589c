/*
 * Finds the processes that run a given executable by reading /proc, sends them SIGTERM, and
 * follows with SIGKILL if some remain. Closeprocess takes one list of pids from processes_running
 * and uses it for both signals and both waits; has_ended decides when a pid no longer counts.
 */
#include "close_process.h"

#include "step_clock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int WAIT_STEP_MS = 10;
constexpr int TERM_STEPS = 300;  // 3 s for a clean exit before the forced one
constexpr int KILL_STEPS = 500;

// A process is gone when its /proc entry is gone or it is a zombie waiting for its parent.
bool has_ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The process name in brackets may itself hold spaces and brackets, so the state is read after
    // the last ')': in "42 (a) b) S 1" that is S. A line without that field counts as ended.
    const int close = line.lastIndexOf(')');
    return close < 0 || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

bool wait_all_ended(const QList<pid_t> &pids, int steps)
{
    for (int i = 0; i <= steps; ++i) {
        bool all = true;
        for (pid_t p : pids)
            all = all && has_ended(p);
        if (all)
            return true;
        step_clock()->sleep_ms(WAIT_STEP_MS);
    }
    return false;
}

}  // namespace

QList<pid_t> processes_running(const QString &program)
{
    QList<pid_t> found;
    // The exe link shows a resolved path, so program is resolved too. canonicalFilePath() is empty
    // for a file that does not exist; the absolute path then stands in.
    const QString wanted = QFileInfo(program).canonicalFilePath().isEmpty()
                               ? QFileInfo(program).absoluteFilePath()
                               : QFileInfo(program).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(e.toInt(&numeric));
        if (!numeric || pid == getpid())
            continue;
        // Empty when the link cannot be read, as for a kernel thread; such a pid is passed over
        // below.
        QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        // A program whose file was replaced shows its old path with this suffix.
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        if (!exe.isEmpty() && exe == wanted && !has_ended(pid))
            found << pid;
    }
    return found;
}

int Closeprocess(const QString &name, const QString &folder)
{
    qDebug() << "Closeprocess()";
    if (name.isEmpty())
        return -1;
    // Without /proc the search would find nothing and pass for success.
    if (!QFileInfo(QStringLiteral("/proc/self")).exists()) {
        qDebug() << "Closeprocess()  /proc unreadable";
        return -2;
    }
    const QList<pid_t> pids = processes_running(folder + QLatin1Char('/') + name);
    if (pids.isEmpty())
        return 0;
    // All are signalled before the wait, so they share the 3 s.
    for (pid_t p : pids)
        ::kill(p, SIGTERM);
    if (wait_all_ended(pids, TERM_STEPS))
        return 0;
    for (pid_t p : pids)
        ::kill(p, SIGKILL);
    if (wait_all_ended(pids, KILL_STEPS))
        return 0;
    qDebug() << "Closeprocess()  still running:" << pids;
    return -3;
}
