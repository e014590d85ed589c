// A real hubserver process for a test: started on an ephemeral port with optional extra
// arguments and settings INI text, driven through its stdin commands, stopped on destruction.
#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class HubProcess {
public:
    // Starts the server and waits for its listening line; check started() afterwards.
    explicit HubProcess(const QStringList &args = {}, const QByteArray &config_ini = {});
    ~HubProcess();
    HubProcess(const HubProcess &) = delete;
    HubProcess &operator=(const HubProcess &) = delete;

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    qint64 pid() const { return m_proc.processId(); }
    // Sends one command line (e.g. "drop", "delay 500") and waits for its "ok" line.
    bool command(const QString &line);
    // Codes of all requests the server received so far, in order.
    QList<int> requestLog();
    // Ends the server at once (SIGKILL), as a crash would.
    void kill();

private:
    QByteArray readLine(int timeout_ms);

    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};
