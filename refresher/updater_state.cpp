/*
 * Holds the globals through which the settings, the worker and the dialog exchange data, and
 * derives both program folders from app_dir(). The flags and the handle are atomic and the restart
 * path has a mutex; the plain globals have no lock and depend on being used by one thread at a
 * time.
 */
#include "updater_state.h"

#include "app_dir.h"

#include <cstring>
#include <mutex>

std::atomic<int32_t> g_bRunning{0};
std::atomic<int32_t> g_bFinished{0};
std::atomic<int32_t> g_bExit{0};
std::atomic<int32_t> g_bUpdateOk{0};
std::atomic<ClientHandle *> g_hClient{nullptr};

char g_szServerIp[64];
int32_t g_nServerPort = 0;
ProxyRecord g_proxy;
int32_t g_nLocalVersion = 0;
std::atomic<int32_t> g_nLatestVersion{0};
QString g_strServerIp[SERVER_INI_COUNT];
QString g_strServerPort[SERVER_INI_COUNT];
QString g_strErrInfoPath;
QByteArray g_pZipBuffer;

namespace {
std::mutex g_restart_mutex;
QString g_szRestartPath;
}

QString restart_path()
{
    std::lock_guard<std::mutex> lock(g_restart_mutex);
    return g_szRestartPath;
}

void set_restart_path(const QString &path)
{
    std::lock_guard<std::mutex> lock(g_restart_mutex);
    g_szRestartPath = path;
}

void reset_updater_state()
{
    g_bRunning = 0;
    g_bFinished = 0;
    g_bExit = 0;
    g_bUpdateOk = 0;
    // Only forgets the handle without closing it, so the worker must have ended before a reset.
    g_hClient = nullptr;
    std::memset(g_szServerIp, 0, sizeof g_szServerIp);
    g_nServerPort = 0;
    std::memset(&g_proxy, 0, sizeof g_proxy);
    g_nLocalVersion = 0;
    g_nLatestVersion = 0;
    for (int i = 0; i < SERVER_INI_COUNT; ++i) {
        g_strServerIp[i].clear();
        g_strServerPort[i].clear();
    }
    g_strErrInfoPath.clear();
    g_pZipBuffer = QByteArray();
    set_restart_path(QString());
}

QString updater_dir()
{
    QString u = app_dir();
    while (u.endsWith(QLatin1Char('/')))
        u.chop(1);
    return u + QLatin1Char('/');
}

QString main_dir()
{
    QString u = updater_dir();
    while (u.endsWith(QLatin1Char('/')))
        u.chop(1);
    // "/opt/app/refresher" gives "/opt/app"; for "/refresher" the last slash is at 0, so the root
    // itself is returned.
    int cut = u.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0)
        return QStringLiteral("/");
    return u.left(cut);
}
