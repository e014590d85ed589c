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
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString package_path()
{
    QString path = hub_setting(QStringLiteral("update/package")).toString();
    if (!path.isEmpty() && QFileInfo(path).isRelative() && !hub_data_dir().isEmpty())
        path = QDir(hub_data_dir()).filePath(path);
    return path;
}

// A small zip writer (deflated or stored entries, Unix modes, UTF-8 names): enough for a
// package folder, with no library beyond QtCore.
quint32 crc32_of(const QByteArray &data)
{
    static quint32 table[256];
    static std::once_flag once;
    std::call_once(once, [] {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    });
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The folder's files as a zip whose entries lie in "refresher/"; ok false on a read failure.
QByteArray zip_folder(const QString &folder, bool *ok)
{
    *ok = false;
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    const QDir base(folder);
    QByteArray zip, central;
    for (const QString &path : files) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray data = in.readAll();
        const QByteArray name = (QStringLiteral("refresher/") + base.relativeFilePath(path)).toUtf8();
        // qCompress gives a 4-byte length, a 2-byte zlib header, raw deflate, a 4-byte Adler-32.
        QByteArray packed = qCompress(data, 6);
        quint32 method = 8;
        if (data.isEmpty() || packed.size() < 10 || packed.size() - 10 >= data.size()) {
            packed = data;
            method = 0;
        } else {
            packed = packed.mid(6, packed.size() - 10);
        }
        const QDateTime t = QFileInfo(path).lastModified();
        const quint32 dos_time = quint32(t.time().hour() << 11 | t.time().minute() << 5 | t.time().second() / 2);
        const quint32 dos_date = quint32(qMax(0, t.date().year() - 1980) << 9 | t.date().month() << 5 | t.date().day());
        const bool exe = QFileInfo(path).permissions() & QFileDevice::ExeOwner;
        const quint32 mode = quint32(S_IFREG | (exe ? 0755 : 0644));
        const quint32 crc = crc32_of(data);
        const quint32 offset = quint32(zip.size());

        put32(zip, 0x04034b50);
        put16(zip, 20);
        put16(zip, 0x0800);
        put16(zip, method);
        put16(zip, dos_time);
        put16(zip, dos_date);
        put32(zip, crc);
        put32(zip, quint32(packed.size()));
        put32(zip, quint32(data.size()));
        put16(zip, quint32(name.size()));
        put16(zip, 0);
        zip += name;
        zip += packed;

        put32(central, 0x02014b50);
        put16(central, 3 << 8 | 20);
        put16(central, 20);
        put16(central, 0x0800);
        put16(central, method);
        put16(central, dos_time);
        put16(central, dos_date);
        put32(central, crc);
        put32(central, quint32(packed.size()));
        put32(central, quint32(data.size()));
        put16(central, quint32(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, mode << 16);
        put32(central, offset);
        central += name;
    }
    const quint32 central_offset = quint32(zip.size());
    zip += central;
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, quint32(files.size()));
    put16(zip, quint32(files.size()));
    put32(zip, quint32(central.size()));
    put32(zip, central_offset);
    put16(zip, 0);
    *ok = true;
    return zip;
}

struct Package {
    bool ok = false;
    QByteArray bytes;
};

// Built on first use and kept: the package does not change while the server runs.
const Package &package()
{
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
    std::memcpy(info->sname, sname.constData(), size_t(qMin(sname.size(), int(sizeof info->sname) - 1)));
    return HubAnswer::ok(answer);
}

HUB_HANDLER(CTL_DOWNLOAD_UPDATE_ZIP)
{
    const Package &pkg = package();
    if (!pkg.ok || request.data.size() != 4)
        return HubAnswer::fail();
    int32_t index = 0;
    std::memcpy(&index, request.data.constData(), 4);
    const qint64 total = pkg.bytes.size();
    const qint64 offset = qint64(index) * UPDATE_CHUNK_BYTES;
    if (index < 0 || (offset >= total && !(total == 0 && index == 0)))
        return HubAnswer::fail();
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
    if (index == 0 && hub_setting(QStringLiteral("update/fault")).toString() == QLatin1String("chunk_outside"))
        chunk->noffset = int32_t(total - count / 2);
    return HubAnswer::ok(answer);
}
