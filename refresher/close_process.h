// Stopping a running main program before its files are replaced: every process whose
// executable is the given file is terminated, and waited for.
#pragma once
#include <QString>
#include <QList>
#include <sys/types.h>

// Processes whose /proc/<pid>/exe is program (an absolute path), this process excepted.
QList<pid_t> processes_running(const QString &program);

// Terminates every process running folder/name and waits until each has ended (SIGTERM,
// then SIGKILL for one that does not end in time). 0 when none is left, -1 for an empty
// name, -2 when /proc cannot be read, -3 when a process would not end.
int Closeprocess(const QString &name, const QString &folder);
