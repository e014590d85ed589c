// The updater's log, ErrInfo.txt in its own folder: one time-stamped line per event, opened
// and closed for every line, emptied at start once it has grown past MAX_ERR_INFO_BYTES.
#pragma once
#include <QDateTime>
#include <QString>

constexpr qint64 MAX_ERR_INFO_BYTES = 102400;

void TrimErrInfo();
void AppendErrInfo(const QString &text);

// One line as it is stored: "yyyyMMdd-hh:mm:ss-zzz    text\r\n" in UTF-8.
QByteArray err_info_line(const QDateTime &when, const QString &text);
