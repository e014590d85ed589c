/*
 * Points app_dir() at a fresh temporary folder and resets it to an empty string in the destructor
 * body, which runs before m_dir deletes the folder.
 */
#include "temp_app_dir.h"

#include "app_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempAppDir::TempAppDir() { set_app_dir(m_dir.path()); }

TempAppDir::~TempAppDir() { set_app_dir(QString()); }

void TempAppDir::write(const QString &name, const QByteArray &bytes) const
{
    QString full = file(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray TempAppDir::read(const QString &name) const
{
    // An unopenable file reads as empty bytes.
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
