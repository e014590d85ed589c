/*
 * Moves values between three INI files and the global variables. The single-key helpers build a
 * new QSettings for each call, while the bulk functions keep one object for many keys.
 * load_settings() fills the server list, then the proxy record, then the other para.ini values,
 * and takes the last user from userinfo.ini. Functions that write end in finish_write(), which
 * puts the change on disk before it touches the file's permissions.
 */
#include "settings.h"

#include "app_dir.h"
#include "fixed_text.h"
#include "globals.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>

QString ini_path(IniFile file)
{
    switch (file) {
    case IniFile::Para: return app_path(QStringLiteral("para.ini"));
    case IniFile::ServerIP: return app_path(QStringLiteral("serverIP.ini"));
    case IniFile::UserInfo: return app_path(QStringLiteral("userinfo.ini"));
    }
    // Each enumerator returns above, so this is reached only with a value cast from outside the
    // enum.
    return QString();
}

QVariant ini_value(IniFile file, const QString &key)
{
    QSettings s(ini_path(file), QSettings::IniFormat);
    return s.value(key);
}

int ini_int(IniFile file, const QString &key) { return ini_value(file, key).toInt(); }

QString ini_text(IniFile file, const QString &key) { return ini_value(file, key).toString(); }

static void finish_write(IniFile file, QSettings &s)
{
    // Without sync() the change could stay pending until s is destroyed, which is after the
    // permissions are set; on a first write there might then be no file to restrict.
    s.sync();
    if (file == IniFile::Para)
        QFile::setPermissions(ini_path(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ini_write(IniFile file, const QString &key, const QVariant &value)
{
    QSettings s(ini_path(file), QSettings::IniFormat);
    s.setValue(key, value);
    finish_write(file, s);
}

void ini_remove(IniFile file, const QString &key)
{
    QSettings s(ini_path(file), QSettings::IniFormat);
    s.remove(key);
    finish_write(file, s);
}

void read_server_list()
{
    QSettings s(ini_path(IniFile::ServerIP), QSettings::IniFormat);
    // The second bound protects the arrays: a count of 3 reads SERVER0 to SERVER2, and a count of
    // 40 stops after SERVER29. Slots past the count keep their old contents.
    for (int i = 0; i < g_server_count && i < SERVER_SLOTS; ++i) {
        g_server_ip[i] = s.value(QStringLiteral("/SERVER%1/IP").arg(i)).toString();
        g_server_port[i] = s.value(QStringLiteral("/SERVER%1/PORT").arg(i)).toString();
        // The first arg() fills both %1 marks with the slot number. The two texts go in through
        // one call, so a percent mark inside the address is not taken for a placeholder.
        qDebug().noquote() << QStringLiteral("read_server_list() ip%1=%2    port%1=%3")
                                  .arg(i).arg(g_server_ip[i], g_server_port[i]);
    }
}

void read_proxy_settings()
{
    // Starts zeroed and later replaces the whole record, so a text rejected below ends up as an
    // empty field and not as the previous setting.
    ProxyRecord proxy{};
    QSettings s(ini_path(IniFile::Para), QSettings::IniFormat);
    proxy.nqiyong = s.value(QStringLiteral("/PROXY/nqiyong")).toInt();
    proxy.ntype = s.value(QStringLiteral("/PROXY/ntype")).toInt();
    proxy.nport = s.value(QStringLiteral("/PROXY/nport")).toInt();
    // A text that does not fit its field with the terminator is not taken at all.
    const QByteArray ip = s.value(QStringLiteral("/PROXY/ip")).toString().toLatin1();
    // The strict comparison keeps one byte for the terminator: a field of N bytes takes at most N
    // - 1.
    if (ip.size() < int(sizeof proxy.ip))
        set_fixed_bytes(proxy.ip, ip);
    // The length is checked after encoding because a Chinese character takes two bytes in GBK;
    // counting the characters of the QString would let too long a text through.
    const QByteArray user = to_gbk(s.value(QStringLiteral("/PROXY/user")).toString());
    if (user.size() < int(sizeof proxy.user))
        set_fixed_bytes(proxy.user, user);
    const QByteArray pass = to_gbk(s.value(QStringLiteral("/PROXY/passwd")).toString());
    if (pass.size() < int(sizeof proxy.passwd))
        set_fixed_bytes(proxy.passwd, pass);
    // Published in one step once complete, so a thread opening a connection cannot pair a new
    // address with an old port.
    set_proxy_record(proxy);
    g_select_index = s.value(QStringLiteral("/SELECT_SERVER/NINDEX")).toInt();
    g_select_auto = s.value(QStringLiteral("/SELECT_SERVER/AUTO")).toInt();
}

void save_proxy_settings()
{
    // Works on a copy, so g_proxy_mutex is not held during the file access.
    const ProxyRecord proxy = proxy_snapshot();
    QSettings s(ini_path(IniFile::Para), QSettings::IniFormat);
    s.setValue(QStringLiteral("/PROXY/nqiyong"), QString::number(proxy.nqiyong));
    s.setValue(QStringLiteral("/PROXY/ntype"), QString::number(proxy.ntype));
    s.setValue(QStringLiteral("/PROXY/nport"), QString::number(proxy.nport));
    // The texts go back through the same encodings that read_proxy_settings() uses, Latin-1 for
    // the address and GBK for user and password, so a saved record reads back the same.
    s.setValue(QStringLiteral("/PROXY/ip"), QString::fromLatin1(fixed_bytes(proxy.ip)));
    s.setValue(QStringLiteral("/PROXY/user"), from_gbk(fixed_bytes(proxy.user)));
    s.setValue(QStringLiteral("/PROXY/passwd"), from_gbk(fixed_bytes(proxy.passwd)));
    s.setValue(QStringLiteral("/SELECT_SERVER/NINDEX"), QString::number(g_select_index));
    s.setValue(QStringLiteral("/SELECT_SERVER/AUTO"), QString::number(g_select_auto));
    finish_write(IniFile::Para, s);
}

void load_settings()
{
    read_server_list();
    read_proxy_settings();
    {
        QSettings s(ini_path(IniFile::Para), QSettings::IniFormat);
        // Neither lambda passes a default, so a missing key stores an empty text or 0 over the
        // initial value from globals.cpp. Settings that need another fallback get it further down.
        auto text = [&s](const char *key) { return s.value(QLatin1String(key)).toString(); };
        auto num = [&s](const char *key) { return s.value(QLatin1String(key)).toInt(); };
        {
            // One lock covers all three assignments, so chosen_server() on another thread cannot
            // return the new address with the old port.
            std::lock_guard<std::mutex> lock(g_server_mutex);
            g_serverip1 = text("/SERVERIP/SERVERIP1");
            g_serverip2 = text("/SERVERIP/SERVERIP2");
            g_port = text("/PORT/PORT");
        }
        g_version = num("/VERSION/VERSION");
        g_strDefaultCode1 = text("/FENXING/DEFAULT1");
        g_strDefaultCode2 = text("/FENXING/DEFAULT2");
        g_fenxing_bs_biaozhi = num("/FENXING/BS_BIAOZHI");
        g_fenxing_liangjunjia = num("/FENXING/LIANGJUNJIA");
        g_fenxing_zhuanjiao = num("/FENXING/ZHUANJIAO");
        g_fenxing_xianhao1 = num("/FENXING/BUYSELLDIAN_XIANHAO1");
        g_fenxing_xianhao2 = num("/FENXING/BUYSELLDIAN_XIANHAO2");
        g_login_mode = num("/LOGIN_JIEMIAN/nIndex");
        g_update_time_fenxing = num("/MODULE/fenxing");
        g_update_time_module = num("/MODULE/module");
        // Zero, which is also what a missing or non-numeric entry gives, selects 1000. Other
        // values below 300 are raised to it: 250 and -5 both become 300, while 300 stays.
        if (g_update_time_fenxing == 0)
            g_update_time_fenxing = 1000;
        else if (g_update_time_fenxing < 300)
            g_update_time_fenxing = 300;
        // Here a missing entry needs no case of its own, since 0 is raised to 60 like any other
        // low value.
        if (g_update_time_module < 60)
            g_update_time_module = 60;
        qDebug().noquote() << QStringLiteral("load_settings() g_update_time_fenxing=%1  g_update_time_module=%2")
                                  .arg(g_update_time_fenxing).arg(g_update_time_module);
        g_fenxing_zuori = num("/FENXING/ZUORI");
        // Read as text first to tell a missing key from a stored zero: missing gives 1, "0" gives
        // 0.
        const QString jinri = text("/FENXING/JINRI");
        g_fenxing_jinri = jinri.isEmpty() ? 1 : jinri.toInt();
        g_fenxing_jinri_qushi = num("/FENXING/JINRI_QUSHI");
        g_fenxing_mingri = num("/FENXING/MINGRI");
        g_out_debug = num("/LOG/OUT_DEBUG");
    }
    g_strLastUser = ini_text(IniFile::UserInfo, QStringLiteral("/USERID/USERID"));
    g_strGongGaoSoundPath = app_path(QStringLiteral("sound/iPhone.wav"));
}

int make_app_dir(const QString &name)
{
    // The name is appended with no separator between the two parts. mkpath() also creates missing
    // parent folders, and the result is 0 whatever happens.
    const QString path = app_dir() + name;
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return 0;
}
