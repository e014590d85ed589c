/*
 * Maps request codes to handlers and holds the settings those handlers read. HUB_HANDLER fills the
 * table during static initialisation, and lookups take no lock, so nothing may register once
 * sessions run. Loading applies the INI file first and the --set entries after it, so an entry
 * replaces the file's value for the same key.
 */
#include "hub_handler.h"
#include "hub_server.h"

#include <QDebug>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>
#include <map>

namespace {

struct Entry {
    const char *name;
    HubHandler handler;
};

// Built on first use, so handlers of any file may register during static initialisation.
std::map<int32_t, Entry> &handlers()
{
    static std::map<int32_t, Entry> table;
    return table;
}

// Written once before the first session starts, read-only afterwards.
QVariantHash g_settings;
QString g_data_dir;
quint32 g_seed = 0;
bool g_bench = false;

}  // namespace

bool hub_register_handler(int32_t code, const char *name, HubHandler handler)
{
    auto &table = handlers();
    auto it = table.find(code);
    if (it != table.end()) {
        qCritical("hub_register_handler: code %d has two handlers (%s, %s)", code, it->second.name,
                  name);
        std::abort();
    }
    table[code] = Entry{name, handler};
    return true;
}

HubHandler hub_find_handler(int32_t code)
{
    auto &table = handlers();
    // Looks up with find, since operator[] would insert an empty entry for an unknown code and so
    // write to the shared table.
    auto it = table.find(code);
    return it == table.end() ? nullptr : it->second.handler;
}

bool hub_load_config(const HubConfig &config, QString *error)
{
    if (!config.config_file.isEmpty()) {
        // Checked separately because QSettings reports no error for a file that does not exist.
        if (!QFileInfo(config.config_file).isFile()) {
            *error = QStringLiteral("config file not found: ") + config.config_file;
            return false;
        }
        QSettings ini(config.config_file, QSettings::IniFormat);
        if (ini.status() != QSettings::NoError) {
            *error = QStringLiteral("config file unreadable: ") + config.config_file;
            return false;
        }
        for (const QString &key : ini.allKeys())
            g_settings.insert(key, ini.value(key));
    }
    for (const QString &set : config.sets) {
        int eq = set.indexOf('=');
        // Rejects a missing '=' (-1) and an empty key (0). The first '=' splits, so "a/b=c=d"
        // stores "c=d" under "a/b".
        if (eq <= 0) {
            *error = QStringLiteral("--set needs section/key=value: ") + set;
            return false;
        }
        g_settings.insert(set.left(eq), set.mid(eq + 1));
    }
    g_data_dir = config.data_dir;
    g_seed = config.seed;
    g_bench = config.bench;
    return true;
}

QVariant hub_setting(const QString &key, const QVariant &fallback)
{
    // Values from --set are held as strings, so callers convert them.
    return g_settings.value(key, fallback);
}

QString hub_data_dir() { return g_data_dir; }

quint32 hub_seed() { return g_seed; }

bool hub_bench_enabled() { return g_bench; }

int32_t hub_server_version() { return hub_setting(QStringLiteral("server/version"), 1).toInt(); }
