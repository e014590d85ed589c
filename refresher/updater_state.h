// The updater's process-wide state: what the settings say, what the server said, and the
// flags the dialog and the worker share.
#pragma once
#include "wirehub.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

// Flags shared by the dialog's thread and the worker.
extern std::atomic<int32_t> g_bRunning;   // the worker has started
extern std::atomic<int32_t> g_bFinished;  // the worker has ended
extern std::atomic<int32_t> g_bExit;      // the dialog is closing
extern std::atomic<int32_t> g_bUpdateOk;  // installed, or nothing to install

// The program the dialog starts when it closes after g_bUpdateOk; empty when none.
QString restart_path();
void set_restart_path(const QString &path);

// The open connection, or null.
extern std::atomic<ClientHandle *> g_hClient;

// Written on the dialog's thread before the worker starts, then the worker's alone.
extern char g_szServerIp[64];
extern int32_t g_nServerPort;
extern ProxyRecord g_proxy;
extern int32_t g_nLocalVersion;
extern std::atomic<int32_t> g_nLatestVersion;
constexpr int SERVER_INI_COUNT = 30;
extern QString g_strServerIp[SERVER_INI_COUNT];
extern QString g_strServerPort[SERVER_INI_COUNT];
extern QString g_strErrInfoPath;

// The download buffer; released by the dialog after the worker ended, or by the next attempt.
extern QByteArray g_pZipBuffer;

// Back to the values before start-up (tests run several updates in one process).
void reset_updater_state();

// U: the updater's own folder (the program folder of this process), with one trailing slash.
QString updater_dir();
// M: U without its trailing slashes, cut at its last slash; no trailing slash.
QString main_dir();
