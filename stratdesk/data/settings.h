// Reading and writing the program's INI files: para.ini, serverIP.ini and userinfo.ini in the
// program folder. Keys are written "/SECTION/key"; a missing key reads as 0 or empty.
#pragma once
#include <QString>
#include <QVariant>

enum class IniFile { Para, ServerIP, UserInfo };

QString ini_path(IniFile file);
// One key, read afresh from the file, without a default.
QVariant ini_value(IniFile file, const QString &key);
int ini_int(IniFile file, const QString &key);
QString ini_text(IniFile file, const QString &key);
// Writes one key. para.ini stays readable by its owner only (it holds the proxy password).
void ini_write(IniFile file, const QString &key, const QVariant &value);
void ini_remove(IniFile file, const QString &key);

void load_settings();
void read_server_list();
void read_proxy_settings();
void save_proxy_settings();
int make_app_dir(const QString &name);
