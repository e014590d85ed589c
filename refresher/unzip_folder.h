// Unpacking the update package (a zip archive) into a folder. Every entry lands inside the
// folder: a leading slash, a drive or a ".." segment in a stored name is dropped from the path.
#pragma once
#include <QString>
#include <QStringList>

struct UnzipReport {
    int extracted = 0;        // entries written
    QStringList unsafe_names; // stored names that had to be rewritten to stay inside
};

// 1 when every entry was extracted, else 0 (diagnostics go to the debug output).
int UnzipToFolder(const QString &folder, const QString &package, UnzipReport *report = nullptr);
bool FolderExists(const QString &folder);
// Creates the folder and every missing parent, outermost first; true when the folder itself
// was created by this call.
bool CreateFolderChain(const QString &folder);

// The path an entry is written under, relative to the destination; empty when nothing is left.
// unsafe is set when the stored name pointed outside (drive, leading slash, "..").
QString safe_entry_path(const QString &stored, bool *unsafe);
