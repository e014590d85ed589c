// A temporary installation (program folder M with para.ini, serverIP.ini and the old main
// program; client/ with the updater's key) and an update package served by a real hubserver.
#pragma once
#include "hub_process.h"
#include "package_fixture.h"
#include "temp_app_dir.h"

#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <memory>

class UpdateThread;

class Installation {
public:
    explicit Installation(int local_version = 1);
    ~Installation();

    QString main() const { return m_dir.path(); }
    QString client() const { return m_dir.file("client"); }
    QString file(const QString &name) const { return m_dir.file(name); }
    const SigningKey &key() const { return m_key; }

    // para.ini as the main program writes it: the update server and the installed version.
    void set_update_server(const QString &ip, int port, int version);
    // serverIP.ini entries SERVER0.. as the main program reads them (IP, PORT).
    void set_alternatives(const QList<QPair<QString, int>> &servers);
    int installed_version() const;

    // Starts M/stratdesk (a copy of sleep) as the running main program.
    bool start_main_program();
    QProcess &main_program() { return m_running; }

    // Top-level files of M with their bytes, and para.ini's version.
    QMap<QString, QByteArray> snapshot() const;

    // A package folder: a new main program (signed unless sign is false), a readme and
    // data_bytes of random data (both signed).
    QString make_package(int data_bytes = 1200 * 1024, bool sign = true);

private:
    TempAppDir m_dir;
    QTemporaryDir m_pkg;
    SigningKey m_key;
    QProcess m_running;
};

// The hubserver settings that serve a package.
QByteArray package_settings(const QString &package, int version, const QByteArray &extra = {});

// Runs the worker on its thread until it ends; the spies see everything it reported.
struct WorkerRun {
    WorkerRun();
    ~WorkerRun();
    bool run(int timeout_ms = 60000);
    QStringList statuses() const;
    QStringList logs() const;
    QString last_status() const;
    QList<int> progress() const;

    std::unique_ptr<UpdateThread> thread;
    std::unique_ptr<QSignalSpy> status, log, progress_spy, close;
};

// A copy of a system program under another name, made executable.
bool copy_program(const QString &program, const QString &to);
