// Shared pieces of the connection tests: the accounts of the test servers and resetting the
// process-wide connection state between cases.
#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

// MD5 of a text's GBK bytes as lowercase hex, as the login sends it.
QByteArray md5_hex(const QString &text);

// Settings INI of a test server: [server] version and the accounts
//   alice / secret1 (id 1001), 13800138000 / phonepw (id 2002), noid / secret1 (no id),
//   and switch accounts s_m5, s_m4, s_p1 that answer the status -5, -4 and 1 for any password.
QByteArray accounts_ini(int version = 7);

// Points g_server_ip / g_server_port at 127.0.0.1 and the given ports (entries 0..n-1).
void set_server_ports(const QVector<int> &ports);

// Closes any connection and puts every value of the connection back to its start value.
void reset_connection_state();

// Opens a second client (its own handle) and logs an account in on it; 0 when accepted.
// The handle is returned in *handle for the caller to close.
struct ClientHandle;
int login_other_client(int port, const QString &user, const QString &password, ClientHandle **handle,
                       int32_t code);
