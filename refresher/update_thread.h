// The updater's worker: asks the update server (then the alternatives of serverIP.ini) for the
// latest version, downloads the package in chunks, unpacks, checks and installs it. It needs
// no window: it reports through signals that the dialog shows.
#pragma once
#include "joinable_thread.h"

#include <QString>
#include <cstdint>

// The only program the updater stops and starts again.
extern const char *const MAIN_PROGRAM_NAME;
// Folder inside the updater's folder where a package is unpacked before it is checked.
extern const char *const UNPACK_FOLDER;

class UpdateThread : public JoinableThread {
    Q_OBJECT
public:
    using JoinableThread::JoinableThread;

    // The whole worker; returns 1.
    int UpdateThreadProc();
    // 0 when a connection to g_szServerIp:g_nServerPort is open, else -1.
    int ConnectServer();
    // One attempt against the connected server.
    void DoUpdate();
    // Installs g_pZipBuffer; empty text on success, else the status text of the failure.
    QString InstallUpdate(const QString &sname, int32_t length);
    // A line for the log file and the dialog's list.
    void AddLog(const QString &text);

    // The main program's file name as the server announced it: a plain file name that is the
    // main program's own.
    static bool acceptable_program_name(const QString &sname);

signals:
    void statusChanged(const QString &text);
    void progressChanged(int percent);
    void logAdded(const QString &text);
    // The update is installed or not needed: the dialog closes and restarts the main program.
    void closeRequested();

protected:
    void work() override;

private:
    void setStatus(const QString &text) { emit statusChanged(text); }
    QString versions() const;
};
