/*
 * Runs one update on the worker thread: it connects to a server, compares versions, downloads the
 * package into g_pZipBuffer, checks it and installs it, and repeats this with alternative servers
 * until an attempt succeeds. Results leave in two ways: signals carry status, progress and log
 * text, while shared globals carry the outcome, with g_bUpdateOk ending the round of servers and
 * restart_path() naming the program to start. g_bExit is polled between steps, so a closing dialog
 * takes effect at the next check. The server, proxy and local version globals must be filled
 * before the thread starts.
 */
#include "update_thread.h"

#include "close_process.h"
#include "err_info.h"
#include "fixed_text.h"
#include "install_files.h"
#include "package_signature.h"
#include "step_clock.h"
#include "unzip_folder.h"
#include "records/update_package.h"
#include "updater_config.h"
#include "updater_state.h"
#include "ctl_codes.h"
#include "wirehub.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

const char *const MAIN_PROGRAM_NAME = "stratdesk";
const char *const UNPACK_FOLDER = "unpack";

namespace {

constexpr int32_t CONNECTION_KIND = 3;
// Slept before each chunk request, the first included, so 50 chunks add 5 seconds of pauses.
constexpr int CHUNK_PAUSE_MS = 100;
// Only the first 5 of the SERVER_INI_COUNT entries read from serverIP.ini are tried.
constexpr int ALTERNATIVE_SERVERS = 5;

// True when the chunks cover every byte of [0, length).
bool covers_all(std::vector<std::pair<qint64, qint64>> chunks, qint64 length)
{
    // Sorted by offset, one pass finds a gap: after (0,100) the chunk (150,50) starts beyond 100
    // and fails. Overlapping and repeated chunks pass, and an empty list covers no positive
    // length.
    std::sort(chunks.begin(), chunks.end());
    qint64 reached = 0;
    for (const auto &c : chunks) {
        if (c.first > reached)
            return false;
        // max keeps a chunk that lies inside an earlier one from moving the end back: after
        // (0,100), (20,10) leaves it at 100.
        reached = std::max(reached, c.first + c.second);
    }
    return reached >= length;
}

}  // namespace

void UpdateThread::work() { UpdateThreadProc(); }

QString UpdateThread::versions() const
{
    // Until a server has answered, the latest version shown is the one from the previous attempt,
    // or 0 at first.
    return QStringLiteral("当前版本：%1  \r\n最新版本：%2\r\n").arg(g_nLocalVersion).arg(g_nLatestVersion.load());
}

void UpdateThread::AddLog(const QString &text)
{
    AppendErrInfo(text);
    emit logAdded(text);
}

bool UpdateThread::acceptable_program_name(const QString &sname)
{
    // Exact and case-sensitive, which also rules out path separators. That matters because the
    // name is later appended to main_dir() and handed to Closeprocess.
    return sname == QLatin1String(MAIN_PROGRAM_NAME);
}

int UpdateThread::UpdateThreadProc()
{
    g_bRunning = 1;
    g_bFinished = 0;
    // Copied because the loop below overwrites g_szServerIp; the copy lets a list entry with the
    // same address be skipped. The port is not compared.
    const QByteArray primary = fixed_bytes(g_szServerIp);

    auto attempt = [this] {
        ConnectServer();
        DoUpdate();
        // exchange leaves null in g_hClient before the handle is closed, so no later reader of the
        // global picks up a closed connection. After a failed connect there is nothing to close.
        if (ClientHandle *h = g_hClient.exchange(nullptr))
            ir_close(h);
    };
    attempt();
    for (int i = 0; i < ALTERNATIVE_SERVERS && !g_bExit && !g_bUpdateOk; ++i) {
        const QByteArray ip = g_strServerIp[i].toLatin1();
        if (ip.isEmpty() || ip == primary)
            continue;
        // 63 characters leave one of the 64 bytes free for the terminating zero.
        set_fixed_bytes(g_szServerIp, ip.left(63));
        g_nServerPort = leading_decimal(g_strServerPort[i]);
        attempt();
    }
    // Set after the last attempt has closed its connection and finished with g_pZipBuffer, which
    // the dialog may then release. closeRequested may have been emitted before this point.
    g_bFinished = 1;
    return 1;
}

int UpdateThread::ConnectServer()
{
    emit progressChanged(0);
    const QString ip = QString::fromLatin1(fixed_bytes(g_szServerIp));
    ClientHandle *h = nullptr;
    if (g_proxy.nqiyong != 0) {
        AddLog(QStringLiteral("使用网络代理"));
        AddLog(QStringLiteral("代理ip=%1,port=%2 ").arg(QString::fromLatin1(fixed_bytes(g_proxy.ip))).arg(g_proxy.nport));
        ir_open(&h, g_szServerIp, g_nServerPort, CONNECTION_KIND, &g_proxy, 0);
    } else {
        AddLog(QStringLiteral("未使用网络代理"));
        ir_open(&h, g_szServerIp, g_nServerPort, CONNECTION_KIND, nullptr, 1);
    }
    // Stored even when null: DoUpdate learns of a failed connection from the global, as the worker
    // ignores this method's return value.
    g_hClient = h;
    if (h) {
        AddLog(QStringLiteral("ip=%1,port=%2 网络连接成功！").arg(ip).arg(g_nServerPort));
        return 0;
    }
    const QString text = QStringLiteral("ip=%1,port=%2 网络连接失败！").arg(ip).arg(g_nServerPort);
    setStatus(text);
    AddLog(text);
    return -1;
}

void UpdateThread::DoUpdate()
{
    // An earlier attempt can fail after InstallUpdate has set the path, so each attempt starts by
    // clearing it.
    set_restart_path(QString());
    if (!g_bExit)
        setStatus(QStringLiteral("更新中......"));
    ClientHandle *h = g_hClient.load();
    const QString ip = QString::fromLatin1(fixed_bytes(g_szServerIp));
    // The failure status is sent again here because the "updating" text just above has replaced
    // the one from ConnectServer.
    if (!h) {
        if (g_bExit)
            return;
        if (g_proxy.nqiyong != 0)
            setStatus(QStringLiteral("ip=%1,port=%2 网络连接失败！\r\n网络代理ip=%3,port=%4")
                          .arg(ip)
                          .arg(g_nServerPort)
                          .arg(QString::fromLatin1(fixed_bytes(g_proxy.ip)))
                          .arg(g_proxy.nport));
        else
            setStatus(QStringLiteral("ip=%1,port=%2 网络连接失败！").arg(ip).arg(g_nServerPort));
        return;
    }

    AddLog(QStringLiteral("开始获取服务器版本"));
    // With nothrow, a failed allocation gives null and takes the same way out as a failed query,
    // instead of throwing out of the worker.
    std::unique_ptr<UPDATE_ZIP_INFO> info(new (std::nothrow) UPDATE_ZIP_INFO);
    auto query_failed = [this] {
        setStatus(versions() + QStringLiteral("CTL_LEN_UPDATE_ZIP 获取文件信息失败！"));
        AddLog(QStringLiteral("当前版本：%1  最新版本：%2  CTL_LEN_UPDATE_ZIP 获取文件信息失败！")
                   .arg(g_nLocalVersion)
                   .arg(g_nLatestVersion.load()));
    };
    if (!info) {
        query_failed();
        return;
    }
    // Zeroed so that fields the reply does not fill read as 0 or as empty text.
    std::memset(info.get(), 0, sizeof *info);
    if (user_ctl(h, CTL_LEN_UPDATE_ZIP, nullptr, 0, info.get(), int32_t(sizeof *info)) < 0) {
        query_failed();
        return;
    }
    // Stored before the name is checked, so that versions() shows the announced number in the
    // refusal text too.
    g_nLatestVersion = info->version;
    AddLog(QStringLiteral("当前版本：%1  最新版本：%2").arg(g_nLocalVersion).arg(g_nLatestVersion.load()));
    const QString sname = QString::fromLatin1(fixed_bytes(info->sname, sizeof info->sname));
    const int32_t length = info->nlen_file;
    info.reset();
    if (!acceptable_program_name(sname)) {
        qDebug() << "UpdateThread::DoUpdate()  refused program name" << sname.left(64);
        query_failed();
        return;
    }

    // Also taken when the local version is the newer one: local 12 against server 10 installs
    // nothing. The main program still has to be started again, so the restart path and g_bUpdateOk
    // are set before the signal that makes the dialog close.
    if (g_nLocalVersion >= g_nLatestVersion) {
        setStatus(versions());
        set_restart_path(main_dir() + QLatin1Char('/') + sname);
        AddLog(QStringLiteral("已经是最新版本，等待重启软件"));
        g_bUpdateOk = 1;
        emit closeRequested();
        return;
    }
    // Checked after the version comparison, so a server without a package can still confirm that
    // the program is up to date.
    if (length <= 0) {
        setStatus(versions() + QStringLiteral(" 获取文件大小为 0！"));
        AddLog(QStringLiteral("获取文件大小为 0"));
        return;
    }

    // Lets go of the previous attempt's package before the new one is allocated, so the two need
    // not be in memory together.
    g_pZipBuffer = QByteArray();
    try {
        g_pZipBuffer.resize(length);
    } catch (const std::bad_alloc &) {
        g_pZipBuffer = QByteArray();
    }
    // A caught bad_alloc leaves the buffer empty, which differs from length because length is
    // positive here.
    if (g_pZipBuffer.size() != length) {
        setStatus(versions() + QStringLiteral(" malloc 内存分配出错！"));
        AddLog(QStringLiteral("内存分配出错！"));
        return;
    }

    AddLog(QStringLiteral("开始接收数据"));
    std::vector<char> answer_bytes(sizeof(UPDATE_ZIP_CHUNK));
    auto *chunk = reinterpret_cast<UPDATE_ZIP_CHUNK *>(answer_bytes.data());
    std::vector<std::pair<qint64, qint64>> arrived;
    qint64 received = 0;
    // Chunks are requested by index, but each reply states its own place (noffset) and whether the
    // package ends with it (nflag_recved), so the loop assumes neither an order nor a fixed chunk
    // size.
    for (int32_t index = 0;; ++index) {
        // Keeps the previous chunk's count and end flag from being read again where a reply does
        // not overwrite them.
        std::memset(chunk, 0, sizeof *chunk);
        step_clock()->sleep_ms(CHUNK_PAUSE_MS);
        if (user_ctl(h, CTL_DOWNLOAD_UPDATE_ZIP, &index, int32_t(sizeof index), chunk, int32_t(sizeof *chunk)) < 0) {
            AddLog(QStringLiteral("CTL_DOWNLOAD_UPDATE_ZIP recv 出错"));
            if (g_bExit)
                return;
            setStatus(versions() + QStringLiteral("接收数据出错"));
            AddLog(QStringLiteral("nflag_recved=0 接收数据出错"));
            return;
        }
        // A chunk must lie inside its data field and inside the announced package.
        const qint64 count = chunk->ncount;
        const qint64 offset = chunk->noffset;
        // With length 1000, offset 900 and count 200 would end at 1100 and are refused before the
        // copy. A count of 0 passes with whatever offset, since nothing is copied for it.
        if (count < 0 || count > UPDATE_CHUNK_BYTES || (count > 0 && (offset < 0 || offset + count > length))) {
            AddLog(QStringLiteral("CTL_DOWNLOAD_UPDATE_ZIP 数据块越界 offset=%1 count=%2").arg(offset).arg(count));
            if (g_bExit)
                return;
            setStatus(versions() + QStringLiteral("接收数据出错"));
            return;
        }
        if (count > 0) {
            std::memcpy(g_pZipBuffer.data() + offset, chunk->data, size_t(count));
            arrived.emplace_back(offset, count);
        }
        // A running total for display. Repeated chunks count twice, so covers_all decides whether
        // the package is complete.
        received += count;
        const double percent = double(received) / double(length) * 100.0;
        emit progressChanged(int(percent));
        setStatus(versions() + QStringLiteral("文件大小=%1,已接收=%2, %3%")
                                   .arg(length)
                                   .arg(received)
                                   .arg(QString::number(percent, 'f', 3)));
        AddLog(QStringLiteral("文件=%1,已接收=%2, %3%").arg(length).arg(received).arg(QString::number(percent, 'f', 3)));
        // Tested before g_bExit: once the last chunk is in, the package goes on to be installed
        // even while the dialog is closing.
        if (chunk->nflag_recved == 1)
            break;
        if (g_bExit)
            return;
    }

    emit progressChanged(100);
    AddLog(QStringLiteral("接收数据完毕！"));
    if (!g_bExit)
        setStatus(versions() + QStringLiteral("接收数据完毕......"));
    // The end flag alone does not prove that all bytes came. For length 3000, the chunks (0,1000)
    // and (2000,1000) leave a gap that resize() never initialised, so the package is dropped.
    if (!covers_all(std::move(arrived), length)) {
        AddLog(QStringLiteral("接收数据不完整"));
        if (!g_bExit)
            setStatus(versions() + QStringLiteral("接收数据不完整,不安装"));
        return;
    }

    const QString failure = InstallUpdate(sname, length);
    if (!failure.isEmpty()) {
        if (!g_bExit) {
            setStatus(failure);
            AddLog(failure);
        }
        return;
    }
    if (!g_bExit)
        setStatus(versions() + QStringLiteral("接收数据完毕,等待重启软件......"));
    // Written only after a successful install; after a failure para.ini keeps the old number and
    // the next run finds the update still due.
    WriteVersion(g_nLatestVersion);
    AddLog(QStringLiteral("等待重启软件"));
    g_bUpdateOk = 1;
    emit closeRequested();
}

QString UpdateThread::InstallUpdate(const QString &sname, int32_t length)
{
    const QString u = updater_dir();
    const QString m = main_dir();
    const QString package = u + QStringLiteral("client");
    // Read the trusted key before anything of the package reaches the disk.
    const QByteArray key = read_public_key(u + QLatin1String(UPDATE_PUBLIC_KEY_FILE));

    QFile out(package);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return versions() + QStringLiteral("GetLastError()=%1   fopen is err!").arg(errno);
    }
    const bool written = out.write(g_pZipBuffer.constData(), length) == length;
    out.close();
    // Checked after close() because write() may only have buffered the data, and an error such as
    // a full disk can first show when it is flushed.
    if (!written || out.error() != QFileDevice::NoError)
        return versions() + QStringLiteral("GetLastError()=%1   fopen is err!").arg(errno);

    // Unpacked into a folder of its own, so no entry can replace the updater's files or key,
    // and nothing from an earlier package is left there.
    const QString unpack = u + QLatin1String(UNPACK_FOLDER);
    QDir(unpack).removeRecursively();
    // Its destructor runs on each return below, success included, so the unpacked files do not
    // outlive this call.
    struct Cleanup {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{unpack};

    UnzipReport report;
    const int unzipped = UnzipToFolder(unpack, package, &report);
    const QString source = unpack + QStringLiteral("/refresher");
    // One unsafe entry name refuses the whole package, not just that entry. A package without a
    // refresher folder counts as a failed unpacking.
    if (!unzipped || !report.unsafe_names.isEmpty() || !QFileInfo(source).isDir()) {
        if (!report.unsafe_names.isEmpty())
            qDebug() << "UpdateThread::InstallUpdate()  entries outside the package:" << report.unsafe_names;
        return versions() + QStringLiteral("解压缩失败!");
    }
    QFile::remove(package);

    set_restart_path(m + QLatin1Char('/') + sname);

    // A missing key refuses the install; it does not skip the signature check.
    if (key.isEmpty())
        return versions() + QStringLiteral("更新签名公钥缺失,未安装!");
    // The whole package is checked before the first file of M is touched.
    QString bad_name;
    QStringList files;
    // files passes from the check to install_files, so both work from one list; bad_name only
    // feeds the message.
    const int checked = verify_package_signatures(source, key, &bad_name, &files);
    if (checked == SIG_NOT_A_FILE)
        return versions() + QStringLiteral(" %1: 接收数据完毕,保存失败......").arg(bad_name);
    if (checked != SIG_OK)
        return versions() + QStringLiteral(" %1: 签名校验失败,未安装!").arg(bad_name);

    // Comes after the checks, so a refused package does not interrupt the running program, and
    // before the copying, so that its files are no longer in use when they are replaced.
    if (Closeprocess(sname, m) != 0)
        return versions() + QStringLiteral(" %1: 无法关闭正在运行的程序,未安装!").arg(sname);

    const QString failed = install_files(source, m, files);
    if (!failed.isEmpty())
        return versions() + QStringLiteral(" %1: 接收数据完毕,保存失败......").arg(failed);
    return QString();
}
