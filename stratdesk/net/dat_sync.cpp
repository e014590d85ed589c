#include "dat_sync.h"

#include "app_dir.h"
#include "dat_files.h"
#include "globals.h"
#include "net_ctl.h"
#include "sid_map.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <mutex>
#include <cstring>
#include <vector>

int md5_of_dat_file(const char *name, char *out)
{
    QFile file(app_path(QStringLiteral("dat/") + QString::fromUtf8(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        out[0] = ' ';
        out[1] = '\0';
        return -1;
    }
    // Only the mapped size counts: a longer file's tail is not part of the list.
    const uint32_t size = dat_file_size(name);
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 left = size ? qint64(size) : file.size();
    char chunk[65536];
    while (left > 0) {
        const qint64 n = file.read(chunk, std::min<qint64>(left, sizeof chunk));
        if (n <= 0)
            break;
        hash.addData(chunk, int(n));
        left -= n;
    }
    const QByteArray hex = hash.result().toHex();
    std::memcpy(out, hex.constData(), size_t(hex.size()));
    out[hex.size()] = '\0';
    return 0;
}

int sync_dat_file(const char *name, int32_t probe_code, int32_t data_code, const void *request,
                  int32_t request_len, void *answer, int32_t answer_cap, bool *fetched)
{
    if (fetched)
        *fetched = false;
    if (!g_pclient_handle.load())
        return SYNC_ERR_NO_CONNECTION;

    char digest[64] = {};
    int32_t changed = 0;
    md5_of_dat_file(name, digest);
    int r = net_ctl(g_pclient_handle.load(), probe_code, digest, sizeof digest, &changed, sizeof changed);
    if (r == NET_ERR_NO_CONNECTION)
        return SYNC_ERR_NO_CONNECTION;
    if (r < 0) {
        qDebug() << "ctl_code_MD5 is err: " << probe_code;
        return SYNC_ERR_PROBE;
    }
    if (changed != 1)
        return SYNC_OK;

    r = net_ctl(g_pclient_handle.load(), data_code, request, request_len, answer, answer_cap);
    if (r == NET_ERR_NO_CONNECTION)
        return SYNC_ERR_NO_CONNECTION;
    if (r < 0) {
        qDebug() << "ctl_code is err: " << data_code;
        return SYNC_ERR_FETCH;
    }
    if (fetched)
        *fetched = true;
    return SYNC_OK;
}

namespace {

struct SharedList {
    const char *name;
    int32_t probe_code;
    int32_t data_code;
    void *view;
    uint32_t size;
    int32_t request_len;  // the first record of the file, or nothing
};

// Fetches one list into a scratch buffer and copies it into its view under the readers' lock.
// Returns the result of sync_dat_file; a list without a view is skipped (0).
int sync_shared_list(const SharedList &list)
{
    if (!list.view)
        return SYNC_OK;
    std::vector<char> request(size_t(list.request_len));
    if (list.request_len) {
        std::shared_lock<std::shared_mutex> lock(g_shared_lists_lock);
        std::memcpy(request.data(), list.view, request.size());
    }
    std::vector<char> scratch(list.size);
    bool fetched = false;
    const int r = sync_dat_file(list.name, list.probe_code, list.data_code,
                                list.request_len ? request.data() : nullptr, list.request_len,
                                scratch.data(), int32_t(list.size), &fetched);
    if (r == SYNC_OK && fetched) {
        std::unique_lock<std::shared_mutex> lock(g_shared_lists_lock);
        std::memcpy(list.view, scratch.data(), list.size);
    }
    return r;
}

std::mutex s_sync_mutex;  // one refresh at a time (start-up and the watch thread)

}  // namespace

int sync_today_files()
{
    if (!g_pclient_handle.load())
        return SYNC_ERR_NO_CONNECTION;
    std::lock_guard<std::mutex> serial(s_sync_mutex);

    const SharedList lists[] = {
        {"yinlichang_today.dat", CTL_YINLICHANG_TODAY_MD5, CTL_YINLICHANG_TODAY_ALL, g_pYinlichangToday,
         YINLICHANG_BYTES, int32_t(sizeof(YINLICHANG_DATA))},
        {"yalizhicheng.dat", CTL_YALIZHICHENG_TODAY_MD5, CTL_YALIZHICHENG_TODAY, g_pYalizhicheng,
         YALIZHICHENG_BYTES, int32_t(sizeof(YALIZHICHENG_DATA))},
        {"jijin.dat", CTL_JIJIN_MD5, CTL_JIJIN, g_pJijin, JIJIN_BYTES, 0},
    };
    for (const SharedList &list : lists)
        if (sync_shared_list(list) != SYNC_OK)
            return 0;

    // The index points into module_sid.dat, so the list comes into a buffer of its own and
    // load_sid_map swaps it in under the map mutex.
    {
        std::lock_guard<std::mutex> lock(g_mapSid_mutex);
        if (!g_pModuleSid)
            return 0;
    }
    char request[64] = {};
    std::memcpy(request, "10000001", 8);
    std::vector<char> buffer(MODULE_SID_BYTES);
    bool fetched = false;
    if (sync_dat_file("module_sid.dat", CTL_MODULE_SID_MD5, CTL_MODULE_SID, request, sizeof request,
                      buffer.data(), int32_t(buffer.size()), &fetched) != SYNC_OK)
        return 0;
    // A list whose first key is not a positive number is dropped.
    if (fetched && sid_key(reinterpret_cast<const SidInfo *>(buffer.data())->sid) > 0)
        load_sid_map(buffer.data());
    return 0;
}
