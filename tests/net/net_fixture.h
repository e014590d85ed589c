// Shared pieces of the connection tests: the accounts of the test servers, resetting the
// process-wide connection state between cases, and the base classes that do it around every case.
#pragma once
#include "temp_app_dir.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

// Settings INI of a test server: [server] version and the accounts
//   alice / secret1 (id 1001), 13800138000 / phonepw (id 2002), noid / secret1 (no id),
//   and switch accounts s_m5, s_m4, s_p1 that answer the status -5, -4 and 1 for any password.
QByteArray accounts_ini(int version = 7);

// Points g_server_ip / g_server_port at 127.0.0.1 and the given ports (entries 0..n-1).
void set_server_ports(const QVector<int> &ports);

// Closes any connection and puts every value of the connection back to its start value.
void reset_connection_state();

// Base of the connection test classes: the network library for the whole run, with timeouts
// short enough for killed servers, and the connection state put back before and after each case.
class NetTest : public QObject {
    Q_OBJECT
protected slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
};

// A NetTest whose cases each run in a program folder of their own, with no servers listed.
class NetDirTest : public NetTest {
    Q_OBJECT
protected slots:
    void init();
    void cleanup();

protected:
    std::unique_ptr<TempAppDir> m_dir;  // the case's program folder
};

// Opens a second client (its own handle) and logs an account in on it; 0 when accepted.
// The handle is returned in *handle for the caller to close.
struct ClientHandle;
int login_other_client(int port, const QString &user, const QString &password, ClientHandle **handle,
                       int32_t code);
