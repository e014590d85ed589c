// The program folder: where the INI files, dat/, the database and client/ live.
#pragma once
#include <QString>

// applicationDirPath() unless a test pointed it elsewhere.
QString app_dir();
void set_app_dir(const QString &dir);
// app_dir() joined with a relative name ("para.ini", "dat/module_sid.dat").
QString app_path(const QString &name);
