// Daily text files beside the program: one file of log lines per day, <folder>/<yyyyMMdd>.txt
// in the program folder (the order monitor writes its log into "history").
#pragma once
#include <QString>

// Appends line and a line end to the file of today's local date (the step clock's date), creating
// the folder (one level) and the file when missing. False when the line was not written whole
// (the file could not be opened, written or flushed); then *why, when given, holds the file and
// the reason ("<file>:<reason>"), which the debug output also shows.
bool append_history_txt(const QString &line, const QString &folder, QString *why = nullptr);

// Path of the file append_history_txt writes for the given date text ("yyyyMMdd").
QString history_txt_path(const QString &folder, const QString &date);
