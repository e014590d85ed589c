/*
 * Turns para.ini and serverIP.ini into the globals the worker uses, and writes the installed
 * version back. IniKeys loads a file once into a hash, from which the two readers pick values with
 * defaults; numbers pass through leading_decimal, which yields a number for any text. WriteVersion
 * works on QSettings directly, because it needs the key as the file spells it.
 */
#include "updater_config.h"

#include "fixed_text.h"
#include "updater_state.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <climits>
#include <cstring>

const char *const DEFAULT_UPDATE_SERVER = "127.0.0.1";

namespace {

// One less than the 64 bytes of g_szServerIp, which leaves room for its terminating zero.
constexpr int MAX_TEXT = 63;

// Every key of an INI file, by its lower-case "section/key", as the text stored.
class IniKeys {
public:
    explicit IniKeys(const QString &path)
    {
        QSettings s(path, QSettings::IniFormat);
        const QStringList keys = s.allKeys();
        for (const QString &k : keys) {
            const QVariant v = s.value(k);
            // QSettings reads an unquoted value containing commas as a list. Joining makes it one
            // text again, though with uniform spacing: a,b becomes "a, b".
            QString text = v.type() == QVariant::StringList ? v.toStringList().join(QStringLiteral(", "))
                                                            : v.toString();
            const QString lower = k.toLower();
            // Of keys that differ only in case, the first in allKeys() order wins; WriteVersion
            // relies on the same order.
            if (!m_values.contains(lower))
                m_values.insert(lower, text);
        }
    }
    // At most 63 characters of the key, or def when it is missing.
    QString text(const QString &section, const QString &key, const QString &def) const
    {
        auto it = m_values.constFind(section.toLower() + QLatin1Char('/') + key.toLower());
        // def stands in only for a missing key. A key present with an empty value gives empty
        // text, so an empty port is read as 0, not as 7719.
        return (it == m_values.constEnd() ? def : it.value()).left(MAX_TEXT);
    }
    int32_t number(const QString &section, const QString &key, const QString &def) const
    {
        return leading_decimal(text(section, key, def));
    }

private:
    QHash<QString, QString> m_values;
};

QString para_ini() { return main_dir() + QStringLiteral("/para.ini"); }
QString server_ini() { return main_dir() + QStringLiteral("/serverIP.ini"); }

}  // namespace

int32_t leading_decimal(const QString &text)
{
    // For example, "  -12abc" gives -12, "+7719" gives 7719 and "abc" gives 0.
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Capping after each digit keeps the qint64 from overflowing however long the text is. The
        // cap is INT_MAX + 1 so that "-2147483648" stays exact; a positive value at the cap is
        // lowered to INT_MAX below.
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return int32_t(value);
}

int ReadParaIni()
{
    g_strErrInfoPath = updater_dir() + QStringLiteral("ErrInfo.txt");
    const IniKeys ini(para_ini());
    const QString def = QString::fromLatin1(DEFAULT_UPDATE_SERVER);

    g_nLocalVersion = ini.number(QStringLiteral("VERSION"), QStringLiteral("VERSION"), QStringLiteral("0"));
    set_fixed_bytes(g_szServerIp, ini.text(QStringLiteral("update"), QStringLiteral("ip"), def).toLatin1());
    g_nServerPort = ini.number(QStringLiteral("update"), QStringLiteral("port"), QStringLiteral("7719"));

    std::memset(&g_proxy, 0, sizeof g_proxy);
    const QString px = QStringLiteral("PROXY");
    g_proxy.nqiyong = ini.number(px, QStringLiteral("nqiyong"), QStringLiteral("0"));
    g_proxy.ntype = ini.number(px, QStringLiteral("ntype"), QStringLiteral("0"));
    g_proxy.nport = ini.number(px, QStringLiteral("nport"), QStringLiteral("7719"));
    set_fixed_bytes(g_proxy.ip, ini.text(px, QStringLiteral("ip"), def).toLatin1());
    set_fixed_gbk(g_proxy.user, sizeof g_proxy.user, to_gbk(ini.text(px, QStringLiteral("user"), QString())));
    set_fixed_gbk(g_proxy.passwd, sizeof g_proxy.passwd, to_gbk(ini.text(px, QStringLiteral("passwd"), QString())));
    return 1;
}

int ReadServerIni()
{
    for (int i = 0; i < SERVER_INI_COUNT; ++i) {
        g_strServerIp[i].clear();
        g_strServerPort[i] = QStringLiteral("0");
    }
    const IniKeys ini(server_ini());
    for (int i = 0; i < SERVER_INI_COUNT; ++i) {
        const QString section = QStringLiteral("SERVER%1").arg(i);
        // A missing section gives an empty ip, which the worker skips. The port stays text until
        // an attempt converts it.
        g_strServerIp[i] = ini.text(section, QStringLiteral("ip"), QString());
        g_strServerPort[i] = ini.text(section, QStringLiteral("port"), QString());
    }
    return 1;
}

int WriteVersion(int32_t version)
{
    const QString path = para_ini();
    QSettings s(path, QSettings::IniFormat);
    // Keep the spelling already in the file, so the main program keeps reading the same key.
    QString key = QStringLiteral("VERSION/VERSION");
    const QStringList keys = s.allKeys();
    for (const QString &k : keys) {
        // Stops at the first match, the same key IniKeys keeps, so the next ReadParaIni sees the
        // new number even if the file holds two spellings.
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            key = k;
            break;
        }
    }
    s.setValue(key, QString::number(version));
    // Writes now instead of at destruction, so that status() can report a failure and the
    // permissions below are applied to the file already written.
    s.sync();
    if (s.status() != QSettings::NoError)
        qDebug() << "WriteVersion()  cannot write" << path;
    // para.ini holds the proxy password: owner only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return 0;
}
