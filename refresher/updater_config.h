// The updater's own reader of para.ini and serverIP.ini (in the main program's folder) and its
// one writer, the installed version. Section and key names match without regard to case.
#pragma once
#include <QString>
#include <cstdint>

// Update server and proxy address when para.ini names none.
extern const char *const DEFAULT_UPDATE_SERVER;

// Reads /VERSION/VERSION, /update/ip, /update/port and the PROXY section; sets the log path.
// Returns 1.
int ReadParaIni();
// Reads SERVER0..SERVER29 ip and port of serverIP.ini. Returns 1.
int ReadServerIni();
// Writes the version into /VERSION/VERSION of para.ini. Returns 0.
int WriteVersion(int32_t version);

// A decimal text as its leading digits (optional blanks and sign first); anything else is 0.
int32_t leading_decimal(const QString &text);
