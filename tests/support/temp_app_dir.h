// A temporary program folder for one test; app_dir() points at it while it lives.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempAppDir {
public:
    TempAppDir();
    ~TempAppDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes name (relative) with the given bytes, creating folders on the way.
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
};
