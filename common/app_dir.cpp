/*
 * Resolves paths below the program folder, which is Qt's unless overridden; a mutex lets threads
 * read and replace the override.
 */
#include "app_dir.h"

#include <QCoreApplication>
#include <mutex>

namespace {
std::mutex g_dir_mutex;
QString g_dir_override;
}

QString app_dir()
{
    std::lock_guard<std::mutex> lock(g_dir_mutex);
    // Setting an empty folder brings Qt's back.
    if (!g_dir_override.isEmpty())
        return g_dir_override;
    return QCoreApplication::applicationDirPath();
}

void set_app_dir(const QString &dir)
{
    std::lock_guard<std::mutex> lock(g_dir_mutex);
    g_dir_override = dir;
}

QString app_path(const QString &name) { return app_dir() + QLatin1Char('/') + name; }
