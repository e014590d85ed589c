// The update package: a folder (zipped here, its files under "refresher/") or a ready zip
// file, named by update/package, with update/version and update/sname. Fault switches for
// tests: update/fault = "chunk_outside" (the first chunk claims bytes past the package) and
// update/die_at_chunk = N (the server process ends when chunk N is asked for).
#include "ctl_codes.h"
#include "hub_handler.h"
#include "records/update_package.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// A relative path is taken from the hub's data directory when there is one, otherwise it stays
// relative to the working directory. An unset setting gives an empty path, which package() finds
// to be neither folder nor file.
QString package_path()
{
    QString path = hub_setting(QStringLiteral("update/package")).toString();
    if (!path.isEmpty() && QFileInfo(path).isRelative() && !hub_data_dir().isEmpty())
        path = QDir(hub_data_dir()).filePath(path);
    return path;
}

// The folder's files as a zip whose entries lie in "refresher/", with their Unix modes and
// UTF-8 names; ok false on a read or write failure.
QByteArray zip_folder(const QString &folder, bool *ok)
{
    *ok = false;
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorted so that the entry order does not depend on the order in which the directory is read.
    files.sort();

    QTemporaryDir scratch;
    const QByteArray zip_path = QFile::encodeName(scratch.filePath(QStringLiteral("package.zip")));
    zipFile zf = scratch.isValid() ? zipOpen64(zip_path.constData(), APPEND_STATUS_CREATE) : nullptr;
    if (!zf)
        return QByteArray();
    const QDir base(folder);
    bool written = true;
    for (const QString &path : files) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            written = false;
            break;
        }
        const QByteArray data = in.readAll();
        // Entry names are relative to the folder, so bin/run inside it becomes refresher/bin/run.
        const QByteArray name = (QStringLiteral("refresher/") + base.relativeFilePath(path)).toUtf8();
        const QFileInfo fi(path);
        const QDateTime t = fi.lastModified();
        zip_fileinfo info{};
        info.tmz_date.tm_sec = uInt(t.time().second());
        info.tmz_date.tm_min = uInt(t.time().minute());
        info.tmz_date.tm_hour = uInt(t.time().hour());
        info.tmz_date.tm_mday = uInt(t.date().day());
        // The zip library counts months from 0 and Qt from 1, so March goes in as 2; the year is
        // passed in full.
        info.tmz_date.tm_mon = uInt(t.date().month() - 1);
        info.tmz_date.tm_year = uInt(t.date().year());
        const bool exe = fi.permissions() & QFileDevice::ExeOwner;
        // The Unix file type and mode belong in the upper 16 bits of the external attributes. Only
        // the owner's execute bit is looked at: a file comes out as 0755 or 0644 whatever its
        // other bits were.
        info.external_fa = uLong(S_IFREG | (exe ? 0755 : 0644)) << 16;
        // Made by Unix (3), version 2.0, so the modes are read back; flag 0x800: UTF-8 names.
        if (zipOpenNewFileInZip4_64(zf, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8 | 20, 0x800,
                                    0) != ZIP_OK ||
            zipWriteInFileInZip(zf, data.constData(), unsigned(data.size())) != ZIP_OK ||
            zipCloseFileInZip(zf) != ZIP_OK) {
            written = false;
            break;
        }
    }
    // zipClose stands first so that it runs even after a failed entry; testing written first would
    // skip it and leave the archive open.
    if (zipClose(zf, nullptr) != ZIP_OK || !written)
        return QByteArray();
    QFile out(scratch.filePath(QStringLiteral("package.zip")));
    if (!out.open(QIODevice::ReadOnly))
        return QByteArray();
    *ok = true;
    // The bytes are read into memory before scratch goes out of scope and deletes its directory
    // with the zip in it.
    return out.readAll();
}

// The finished zip in memory, shared by both handlers. The bytes count only when ok is true, and
// may then still be empty, as for a zero-length file.
struct Package {
    bool ok = false;
    QByteArray bytes;
};

// Built on first use and kept: the package does not change while the server runs.
const Package &package()
{
    // The first caller builds the package while concurrent callers wait, and a failure is kept
    // just like a success. Past INT32_MAX bytes the package is refused, because lengths and
    // offsets travel as int32.
    static std::once_flag once;
    static Package pkg;
    std::call_once(once, [] {
        const QString path = package_path();
        const QFileInfo fi(path);
        if (fi.isDir()) {
            pkg.bytes = zip_folder(path, &pkg.ok);
        } else if (fi.isFile()) {
            QFile f(path);
            pkg.ok = f.open(QIODevice::ReadOnly);
            pkg.bytes = f.readAll();
        }
        if (!pkg.ok)
            qWarning() << "update package unavailable:" << path;
        else if (pkg.bytes.size() > INT32_MAX)
            pkg.ok = false;
    });
    return pkg;
}

}  // namespace

HUB_HANDLER(CTL_LEN_UPDATE_ZIP)
{
    const Package &pkg = package();
    if (!pkg.ok)
        return HubAnswer::fail();
    QByteArray answer(int(sizeof(UPDATE_ZIP_INFO)), '\0');
    auto *info = reinterpret_cast<UPDATE_ZIP_INFO *>(answer.data());
    info->version = hub_setting(QStringLiteral("update/version"), 0).toInt();
    info->nlen_file = int32_t(pkg.bytes.size());
    const QByteArray sname = hub_setting(QStringLiteral("update/sname"), QStringLiteral("stratdesk")).toString().toUtf8();
    // At most one byte less than the field is copied, so the zero fill of the answer leaves a
    // terminating zero.
    std::memcpy(info->sname, sname.constData(), size_t(qMin(sname.size(), int(sizeof info->sname) - 1)));
    return HubAnswer::ok(answer);
}

// Serves one chunk by its index, a 4-byte integer in the host's byte order. Nothing about progress
// is kept between requests, so chunks may be asked for in any order or again.
HUB_HANDLER(CTL_DOWNLOAD_UPDATE_ZIP)
{
    const Package &pkg = package();
    if (!pkg.ok || request.data.size() != 4)
        return HubAnswer::fail();
    int32_t index = 0;
    std::memcpy(&index, request.data.constData(), 4);
    const qint64 total = pkg.bytes.size();
    // Widened before multiplying, since a large index times the chunk size would overflow 32 bits.
    const qint64 offset = qint64(index) * UPDATE_CHUNK_BYTES;
    // With two and a half chunks of data, indexes 0 to 2 are served and 3 is refused. An empty
    // package still answers index 0, with no bytes and the last-chunk flag set.
    if (index < 0 || (offset >= total && !(total == 0 && index == 0)))
        return HubAnswer::fail();
    // The default of -1 matches no request, as negative indexes were refused above. _exit ends the
    // process without static destructors or exit handlers.
    if (hub_setting(QStringLiteral("update/die_at_chunk"), -1).toInt() == index) {
        session.drop();
        ::_exit(3);
    }
    QByteArray answer(int(sizeof(UPDATE_ZIP_CHUNK)), '\0');
    auto *chunk = reinterpret_cast<UPDATE_ZIP_CHUNK *>(answer.data());
    const qint64 count = qMin<qint64>(UPDATE_CHUNK_BYTES, total - offset);
    chunk->ncount = int32_t(count);
    chunk->noffset = int32_t(offset);
    chunk->nflag_recved = offset + count >= total ? 1 : 0;
    std::memcpy(chunk->data, pkg.bytes.constData() + offset, size_t(count));
    // Only the claimed offset changes: a chunk of 1000 bytes then starts 500 before the package's
    // end and reaches 500 past it.
    if (index == 0 && hub_setting(QStringLiteral("update/fault")).toString() == QLatin1String("chunk_outside"))
        chunk->noffset = int32_t(total - count / 2);
    return HubAnswer::ok(answer);
}
