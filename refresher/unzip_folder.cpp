/*
 * Unpacks a zip archive into a folder with minizip. UnzipToFolder checks its arguments, creates
 * the folder if needed and walks the entries in order; each stored name goes through
 * safe_entry_path before it is joined to the folder, and extract_current writes the bytes. The
 * first entry that fails ends the run with 0, and files already written stay where they are.
 */
#include "unzip_folder.h"

#include "fixed_text.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <unzip.h>

namespace {

// Lets each early return in UnzipToFolder close the archive.
struct ZipCloser {
    void operator()(void *zf) const
    {
        if (zf)
            unzClose(zf);
    }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

void fail(const QString &text) { qDebug().noquote() << "UnzipToFolder()" << text; }

// Writes the current entry to path; false on a read, write or CRC failure (nothing left behind).
bool extract_current(unzFile zf, const QString &path, bool executable)
{
    // Works on the entry the caller has moved to; the archive handle holds that position.
    if (unzOpenCurrentFile(zf) != UNZ_OK)
        return false;
    QFile out(path);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::unique_ptr<char[]> chunk(new char[1 << 16]);
    while (ok) {
        // Negative is a read or unpacking error, 0 the end of the entry, and otherwise the number
        // of bytes placed in chunk.
        int n = unzReadCurrentFile(zf, chunk.get(), 1 << 16);
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else if (out.write(chunk.get(), n) != n)
            ok = false;
    }
    // Closing after a full read checks the CRC.
    if (unzCloseCurrentFile(zf) != UNZ_OK)
        ok = false;
    if (out.isOpen())
        out.close();
    if (!ok) {
        // Removes the partial file, which also means that an older file at this path is gone after
        // a failure.
        QFile::remove(path);
        return false;
    }
    // The modes come out as 0644, or 0755 for an executable, whatever the umask.
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther;
    if (executable)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(path, p);
    return true;
}

// An archive of no entries is only its end record, which the unzip library cannot find at
// the very start of a file.
bool is_empty_archive(const QString &package)
{
    QFile f(package);
    // The end record is 22 bytes plus a comment of at most 65535, so any other size is ruled out
    // without reading.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 22 || f.size() > 22 + 0xFFFF)
        return false;
    const QByteArray end = f.read(22);
    // Zip numbers are little-endian: the bytes 05 01 give 5 + 256 = 261.
    const auto u16 = [&end](int at) { return int(uchar(end[at])) | int(uchar(end[at + 1])) << 8; };
    // Offsets 8 and 10 hold the entry counts and 20 the comment length. With a 5-byte comment the
    // file must be exactly 27 bytes long.
    return end.startsWith("PK\x05\x06") && u16(8) == 0 && u16(10) == 0 && f.size() == 22 + u16(20);
}

}  // namespace

// Rebuilds the name from its harmless segments. "C:\..\a\.\b.txt" loses its drive, then ".." and
// ".", and comes out as "a/b.txt" with unsafe set.
QString safe_entry_path(const QString &stored, bool *unsafe)
{
    bool bad = false;
    QString name = stored;
    // Done first, so that the tests below need to know only one separator.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) {
        name = name.mid(2);
        bad = true;
    }
    if (name.startsWith(QLatin1Char('/')))
        bad = true;
    QStringList kept;
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // The segment is dropped, not resolved: "a/../b" becomes "a/b", not "b".
            bad = true;
            continue;
        }
        kept << part;
    }
    if (unsafe)
        *unsafe = bad;
    return kept.join(QLatin1Char('/'));
}

bool FolderExists(const QString &folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }

bool CreateFolderChain(const QString &folder)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    bool created = false;
    // The search starts at 1 to pass over the root slash: "/opt/a/" makes "/opt", then "/opt/a".
    // mkdir() is false for a folder that exists, and only the last result is kept, so existing
    // parents do no harm.
    for (int i = path.indexOf(QLatin1Char('/'), 1); i > 0; i = path.indexOf(QLatin1Char('/'), i + 1))
        created = QDir().mkdir(path.left(i));
    return created;
}

int UnzipToFolder(const QString &folder, const QString &package, UnzipReport *report)
{
    if (folder.isEmpty() || package.isEmpty()) {
        fail(QStringLiteral("路径异常返回!"));
        return 0;
    }
    if (!QFileInfo(package).isFile()) {
        fail(QStringLiteral("压缩失败(未发现压缩文件)!"));
        return 0;
    }
    // CreateFolderChain returns false for a folder that is already there, hence the test before
    // it.
    if (!FolderExists(folder) && !CreateFolderChain(folder)) {
        fail(QStringLiteral("创建目录失败!"));
        return 0;
    }
    // Success with nothing extracted; the folder has been created by now.
    if (is_empty_archive(package))
        return 1;
    const QString base = QDir(folder).absolutePath();
    ZipHandle zf(unzOpen64(QFile::encodeName(package).constData()));
    if (!zf) {
        fail(QStringLiteral("打开Zip文件失败!"));
        return 0;
    }
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zf.get(), &global) != UNZ_OK) {
        fail(QStringLiteral("获取Zip文件内容失败 !"));
        return 0;
    }
    const QString content_fail = QStringLiteral("获取Zip文件内容失败 !");
    // The loop runs to the count in the archive, so a list that ends early is an error and not a
    // normal finish.
    for (ZPOS64_T index = 0; index < global.number_entry; ++index) {
        int rc = index == 0 ? unzGoToFirstFile(zf.get()) : unzGoToNextFile(zf.get());
        unz_file_info64 info{};
        char raw[1024];
        if (rc != UNZ_OK ||
            unzGetCurrentFileInfo64(zf.get(), &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK) {
            fail(content_fail);
            return 0;
        }
        // minizip adds a closing zero only when the name is shorter than raw, so the size is
        // passed along.
        const QByteArray stored = fixed_bytes(raw, sizeof raw);
        // Bit 11: the name is UTF-8; otherwise it is in the Windows code page.
        const QString name = (info.flag & 0x800) ? QString::fromUtf8(stored) : from_gbk(stored);
        bool unsafe = false;
        const QString rel = safe_entry_path(name, &unsafe);
        // An unsafe name does not stop the run; it is reported as stored, and the entry goes to
        // its rewritten path.
        if (unsafe && report)
            report->unsafe_names << name;
        // Read from the stored name, because rel has lost its trailing slash.
        const bool is_dir = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        // A folder entry such as "./" has nothing to create and is skipped; a file entry with no
        // name left fails the whole run.
        if (rel.isEmpty()) {
            if (is_dir)
                continue;
            fail(content_fail + QStringLiteral(" ") + name);
            return 0;
        }
        const QString target = base + QLatin1Char('/') + rel;
        if (is_dir) {
            if (!QDir().mkpath(target)) {
                fail(content_fail + QStringLiteral(" ") + name);
                return 0;
            }
            continue;
        }
        // Unix-made entries carry their mode in the high half of the external attributes.
        const bool unix_made = (info.version >> 8) == 3;
        // A mode of 0755 has bits in common with 0111 and one of 0644 has none; an execute bit for
        // owner, group or others is enough.
        const bool executable = unix_made && ((info.external_fa >> 16) & 0111) != 0;
        // An archive need not list its folders, so the parent is made here. Two entries with the
        // same path overwrite each other, and the later one stays.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || QFileInfo(target).isDir() ||
            !extract_current(zf.get(), target, executable)) {
            fail(content_fail + QStringLiteral(" ") + name);
            return 0;
        }
        // Folder entries never get here, so only files are counted.
        if (report)
            ++report->extracted;
    }
    return 1;
}
