#include "app_dir.h"

#include <QCoreApplication>
#include <QMutex>

namespace {
QMutex g_dir_mutex;
QString g_dir_override;
}

QString app_dir()
{
    QMutexLocker lock(&g_dir_mutex);
    if (!g_dir_override.isEmpty())
        return g_dir_override;
    return QCoreApplication::applicationDirPath();
}

void set_app_dir(const QString &dir)
{
    QMutexLocker lock(&g_dir_mutex);
    g_dir_override = dir;
}

QString app_path(const QString &name) { return app_dir() + QLatin1Char('/') + name; }
