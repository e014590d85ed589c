/*
 * Builds a throwaway installation and an update package on disk, then runs the update worker
 * against them and collects its signals. The installation writes the public half of its signing
 * key into the client folder and signs packages with the same key, so the two belong together.
 * Settings travel through para.ini and serverIP.ini, which a run reads into the updater's globals
 * before it starts the thread. Because those globals are shared by the process, the installation
 * resets them when it is made and again when it goes.
 */
#include "update_fixture.h"

#include "app_dir.h"
#include "package_signature.h"
#include "update_thread.h"
#include "updater_config.h"
#include "updater_state.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// Looks the program up on the PATH and writes its bytes to the new place with mode 0755. When the
// lookup finds nothing it returns false and writes no file.
bool copy_program(const QString &program, const QString &to)
{
    const QString path = QStandardPaths::findExecutable(program);
    return !path.isEmpty() && write_file(to, read_file(path), 0755);
}

Installation::Installation(int local_version)
{
    QDir().mkpath(client());
    set_app_dir(client());
    reset_updater_state();
    // The address is the local machine with port 1; a test with a server of its own calls
    // set_update_server again, which overwrites these values.
    set_update_server("127.0.0.1", 1, local_version);
    write_file(file("client/") + UPDATE_PUBLIC_KEY_FILE, m_key.public_pem());
    copy_program("sleep", file("stratdesk"));
    write_file(file("readme.txt"), "old readme");
}

Installation::~Installation()
{
    // The process runs a file inside the temporary folder, so it is ended and waited for before
    // the members, and with them the folder, are destroyed.
    if (m_running.state() != QProcess::NotRunning) {
        m_running.kill();
        m_running.waitForFinished();
    }
    reset_updater_state();
}

void Installation::set_update_server(const QString &ip, int port, int version)
{
    // The values reach the disk when this object is destroyed at the end of the function, so the
    // file is complete once the call returns.
    QSettings s(file("para.ini"), QSettings::IniFormat);
    s.setValue("/update/ip", ip);
    s.setValue("/update/port", QString::number(port));
    s.setValue("/VERSION/VERSION", version);
}

void Installation::set_alternatives(const QList<QPair<QString, int>> &servers)
{
    QSettings s(file("serverIP.ini"), QSettings::IniFormat);
    for (int i = 0; i < servers.size(); ++i) {
        // Numbering starts at 0, so the first pair goes to SERVER0. Sections left by an earlier,
        // longer list are not removed.
        s.setValue(QString("/SERVER%1/IP").arg(i), servers[i].first);
        s.setValue(QString("/SERVER%1/PORT").arg(i), QString::number(servers[i].second));
    }
}

int Installation::installed_version() const
{
    return QSettings(file("para.ini"), QSettings::IniFormat).value("/VERSION/VERSION").toInt();
}

bool Installation::start_main_program()
{
    // The copied sleep takes 600 as seconds, so the process outlasts a test unless it is stopped.
    m_running.start(file("stratdesk"), {"600"});
    return m_running.waitForStarted(10000);
}

QMap<QString, QByteArray> Installation::snapshot() const
{
    QMap<QString, QByteArray> files;
    const QStringList names = QDir(main()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &n : names)
        files.insert(n, n == "para.ini" ? QByteArray::number(installed_version()) : read_file(file(n)));
    return files;
}

QString Installation::make_package(int data_bytes, bool sign)
{
    const QString dir = m_pkg.path();
    copy_program("true", dir + "/stratdesk");
    write_file(dir + "/readme.txt", "new readme");
    QByteArray data(data_bytes, '\0');
    // The fixed seed gives the same data bytes on every run.
    QRandomGenerator rng(7);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(rng.generate());
    write_file(dir + "/data.bin", data);
    m_key.sign_file(dir + "/readme.txt");
    m_key.sign_file(dir + "/data.bin");
    // The readme and the data are signed in either case, so with sign false the main program is
    // the one file left without a signature.
    if (sign)
        m_key.sign_file(dir + "/stratdesk");
    return dir;
}

QByteArray package_settings(const QString &package, int version, const QByteArray &extra)
{
    // The extra text follows directly after the keys of [update], so its lines belong to that
    // section until it opens another.
    return "[update]\npackage=" + package.toUtf8() + "\nversion=" + QByteArray::number(version) +
           "\nsname=stratdesk\n" + extra;
}

WorkerRun::WorkerRun() : thread(new UpdateThread)
{
    // The spies are connected before run() can start the thread, so they miss none of its signals.
    status.reset(new QSignalSpy(thread.get(), &UpdateThread::statusChanged));
    log.reset(new QSignalSpy(thread.get(), &UpdateThread::logAdded));
    progress_spy.reset(new QSignalSpy(thread.get(), &UpdateThread::progressChanged));
    close.reset(new QSignalSpy(thread.get(), &UpdateThread::closeRequested));
}

WorkerRun::~WorkerRun() { thread->join(); }

bool WorkerRun::run(int timeout_ms)
{
    ReadParaIni();
    ReadServerIni();
    thread->start();
    // The result is false on a timeout as well as when the worker ends without setting g_bFinished
    // to 1. The flag is read only after a successful join, not while the worker may still change
    // it.
    return thread->join(ulong(timeout_ms)) && g_bFinished == 1;
}

static QStringList texts(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString();
    return out;
}

QStringList WorkerRun::statuses() const { return texts(*status); }
QStringList WorkerRun::logs() const { return texts(*log); }
QString WorkerRun::last_status() const { return status->isEmpty() ? QString() : status->last().at(0).toString(); }

QList<int> WorkerRun::progress() const
{
    QList<int> out;
    for (const QList<QVariant> &args : *progress_spy)
        out << args.at(0).toInt();
    return out;
}
