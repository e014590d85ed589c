/*
 * Starts hubserver as a child process, takes its port from the first output line and then
 * exchanges text lines with it over stdin and stdout. Replies come through readLine(), where an
 * empty result stands for a time-out or an ended process. If the start fails, m_port stays 0.
 */
#include "hub_process.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>

namespace {
constexpr int kWaitMs = 20000;  // generous: sanitizer builds start slowly
}

HubProcess::HubProcess(const QStringList &args, const QByteArray &config_ini)
{
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    QStringList all = {QStringLiteral("--port"), QStringLiteral("0"),
                       QStringLiteral("--quit-on-eof")};
    if (!config_ini.isEmpty()) {
        QString ini = m_dir.filePath(QStringLiteral("hubserver.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(config_ini);
        all << QStringLiteral("--config") << ini;
    }
    all << args;
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start(QStringLiteral(HUBSERVER_PATH), all);
    if (!m_proc.waitForStarted(kWaitMs)) {
        qWarning() << "HubProcess::HubProcess cannot start" << HUBSERVER_PATH;
        return;
    }
    const QByteArray prefix = "hubserver listening on 127.0.0.1:";
    QByteArray line = readLine(kWaitMs);
    if (!line.startsWith(prefix)) {
        qWarning() << "HubProcess::HubProcess unexpected first line" << line;
        return;
    }
    // A line ending in ":40123" gives 40123; text that is no number gives 0, which counts as not
    // started.
    m_port = line.mid(prefix.size()).toInt();
}

HubProcess::~HubProcess()
{
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.closeWriteChannel();  // --quit-on-eof
        if (!m_proc.waitForFinished(5000)) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
}

QByteArray HubProcess::readLine(int timeout_ms)
{
    QElapsedTimer t;
    t.start();
    while (!m_proc.canReadLine()) {
        // Data may arrive in pieces without a full line, so each round waits only for the time
        // left.
        int left = timeout_ms - int(t.elapsed());
        if (left <= 0 || m_proc.state() == QProcess::NotRunning)
            return QByteArray();
        m_proc.waitForReadyRead(left);
    }
    return m_proc.readLine().trimmed();
}

bool HubProcess::command(const QString &line)
{
    m_proc.write(line.toUtf8() + '\n');
    m_proc.waitForBytesWritten(kWaitMs);
    // "drop" is answered by "ok drop"; other lines are skipped until that or an error comes.
    const QByteArray want = "ok " + line.toUtf8();
    for (;;) {
        QByteArray got = readLine(kWaitMs);
        if (got.isEmpty())
            return false;
        if (got == want)
            return true;
        if (got.startsWith("error "))
            return false;
    }
}

QList<int> HubProcess::requestLog()
{
    m_proc.write("log\n");
    m_proc.waitForBytesWritten(kWaitMs);
    QList<int> codes;
    for (;;) {
        QByteArray got = readLine(kWaitMs);
        if (got.isEmpty())
            return codes;
        // "log 5 7" gives 5 and 7, a bare "log" an empty list.
        if (got == "log" || got.startsWith("log ")) {
            const QList<QByteArray> words = got.split(' ');
            for (int i = 1; i < words.size(); ++i)
                codes << words[i].toInt();
            return codes;
        }
    }
}

void HubProcess::kill()
{
    m_proc.kill();
    m_proc.waitForFinished(kWaitMs);
}
