// The phone login apart from its window: where a press on the background picture lands, the
// remembered phone number, the version check of the three servers, and the CTL_SHOUJI_LOGIN
// requests (SMS code and login) on a connection opened to the chosen server.
#pragma once
#include "records/shouji_login.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Areas of the background picture that act like buttons.
enum class HitArea { None, Close, Settings, Register };
HitArea hit_area(const QPoint &pos);

// /LOGIN_SHOUJI/ in para.ini.
struct ShoujiSettings {
    int save = 0;
    QString number;
};
ShoujiSettings read_shouji_settings();
// Stores the flag; with the flag set and a non-empty number, the number too. A cleared flag
// removes a stored number: the user asked not to keep it.
void save_shouji_settings(int save, const QString &number);

// True when all three servers report one version above 0 and above the local one.
bool version_check_accepts(const int32_t versions[3], int32_t local_version);

// Results of the requests, as the dialog's buttons see them.
enum PhoneLoginResult : int {
    PHONE_OK = 0,
    PHONE_NO_CONNECTION = -1,  // no connection, or the request failed in the gateway
    PHONE_CODE_NOT_SENT = -2,
    PHONE_ALREADY_LOGGED_IN = -3,
    PHONE_REFUSED = -4,
    PHONE_OPEN_FAILED = -100,
};

// The dialog's texts for the request.
struct PhoneRequest {
    QString phone;
    QString code;  // the SMS code (login only)
    QString mac;
};

SHOUJI_LOGIN_REQUEST build_shouji_request(const PhoneRequest &request, int32_t mode);

// The server's message, decoded with its bound.
QString shouji_message(const SHOUJI_LOGIN_RESPONSE &answer);

// What an answer means: the result, the texts to show in order (the last one stays visible).
struct ShoujiOutcome {
    int result = PHONE_NO_CONNECTION;
    QStringList messages;
};
ShoujiOutcome evaluate_code_answer(const SHOUJI_LOGIN_RESPONSE &answer);
ShoujiOutcome evaluate_login_answer(const SHOUJI_LOGIN_RESPONSE &answer);

using ShowMessage = std::function<void(const QString &)>;

// Opens the logged-in connection (client kind 9) to g_serverip unless one is open, and records
// the server in /update/ for the updater. 0, or PHONE_OPEN_FAILED.
int open_phone_connection();

// Sends one CTL_SHOUJI_LOGIN on the open connection and evaluates the answer. A successful login
// leaves the server version in g_userInfo and the phone number in g_strUserID.
int send_shouji_request(int32_t mode, const PhoneRequest &request, const ShowMessage &show);

// Points the connection at the chosen server, opens it and sends the request: 0, -100 when the
// connection did not open (the message is shown), -2 for every other failure.
int request_chosen_server(int32_t mode, const PhoneRequest &request, const ShowMessage &show);

// Closes the logged-in connection when one is open; logs the reason.
void close_phone_connection(const char *why);
