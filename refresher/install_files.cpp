#include "install_files.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {

struct Placement {
    QString name;
    QString target;
    QString temp;      // the new bytes, beside the target
    QString backup;    // where the old target went; empty while it is in place
    bool replaced = false;
};

bool rename_path(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool exists_at_all(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A fresh, empty file beside target with a name of its own; empty text on failure.
QString reserve_beside(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(false);
    return tmp.open() ? tmp.fileName() : QString();
}

// Writes the bytes and permissions of source into a new temporary beside target.
QString stage_copy(const QString &source, const QString &target)
{
    QFile in(source);
    const QString path = reserve_beside(target);
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        if (!path.isEmpty())
            QFile::remove(path);
        return QString();
    }
    QFile out(path);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        ok = in.error() == QFileDevice::NoError && out.write(block) == block.size();
    }
    ok = ok && out.flush();
    out.close();
    ok = ok && out.error() == QFileDevice::NoError && out.setPermissions(in.permissions());
    if (!ok) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

// Puts back every target that was moved aside or replaced, latest first.
void roll_back(std::vector<Placement> &steps)
{
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->replaced && it->backup.isEmpty())
            QFile::remove(it->target);  // there was no file before
        if (!it->backup.isEmpty() && !rename_path(it->backup, it->target))
            qWarning().noquote() << "install_files() cannot put back" << it->target;
        if (!it->temp.isEmpty())
            QFile::remove(it->temp);
    }
}

}  // namespace

QString install_files(const QString &source_dir, const QString &target_dir, const QStringList &names)
{
    std::vector<Placement> steps;
    steps.reserve(size_t(names.size()));
    // Every new file is written beside its target before the first target is touched.
    for (const QString &name : names) {
        Placement p;
        p.name = name;
        p.target = target_dir + QLatin1Char('/') + name;
        p.temp = stage_copy(source_dir + QLatin1Char('/') + name, p.target);
        steps.push_back(p);
        if (p.temp.isEmpty()) {
            roll_back(steps);
            return name;
        }
    }
    for (Placement &p : steps) {
        bool ok = true;
        if (exists_at_all(p.target)) {
            p.backup = reserve_beside(p.target);
            ok = !p.backup.isEmpty() && rename_path(p.target, p.backup);
            if (!ok && !p.backup.isEmpty()) {
                QFile::remove(p.backup);
                p.backup.clear();
            }
        }
        ok = ok && rename_path(p.temp, p.target);
        if (!ok) {
            roll_back(steps);
            return p.name;
        }
        p.temp.clear();
        p.replaced = true;
    }
    for (const Placement &p : steps) {
        if (!p.backup.isEmpty())
            QFile::remove(p.backup);
    }
    return QString();
}
