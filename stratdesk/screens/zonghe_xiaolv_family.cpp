/*
 * Describes one list family through a spec and leaves mapping, caching, requests and threading to
 * the shared list code. The map, lookup, fetch and copy functions and both thread classes all work
 * on the single family object, which is created on first use. The file names and the two mapped
 * pointers are kept here and handed to the shared mapping functions. Today's file is mapped before
 * the history pool.
 */
#include "zonghe_xiaolv_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

#include <cstring>

namespace {

ListFamilyFiles s_files{"zonghe_xiaolv_today.dat", "zonghe_xiaolv_his.dat"};
ZONGHE_XIAOLV_DATA *s_pToday = nullptr;
ZONGHE_XIAOLV_HIS_DATA *s_pHis = nullptr;

// The position in each table is the number callers pass in, so reordering entries would rename the
// models or indexes.
const char *const kModelNames[ZONGHE_MODELS] = {"昨转前高", "明转", "上今转", "下今转", "昨转今阳", "前转今阳"};
const char *const kIndexNames[ZONGHE_INDEXES] = {"上证", "深证", "沪深300", "中小", "创业", "深次新股"};

// Key, the latest cached day and the cached stock counts.
void build_his_request(int32_t key, const char *cached, char *request)
{
    const auto *blob = reinterpret_cast<const ZONGHE_XIAOLV_HIS_DATA *>(cached);
    ZONGHE_XIAOLV_DATA req;
    // Zeroing first means that without cached days the request carries an all-zero day beside the
    // key, and no stray stack bytes reach it.
    std::memset(&req, 0, sizeof req);
    req.buyDate = key;
    const int n = zonghe_day_count(*blob);
    if (n > 0)
        req.day = blob->days[n - 1];
    std::memcpy(req.count, blob->geguCount, sizeof req.count);
    std::memcpy(request, &req, sizeof req);
}

}  // namespace

ListFamilySpec zonghe_xiaolv_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "ZongHeXiaoLvThread";
    s.hisThreadName = "ZongHeXiaoLvThread_HIS";
    s.viewId = VIEW_ZHUANJIAOZONGHE;
    s.todayCode = CTL_ZONGHE_XIAOLV_TODAY;
    s.hisCode = CTL_ZONGHE_XIAOLV_HIS;
    // Both sizes follow a change to the record structs through sizeof, while stampOffset and
    // hisHeaderBytes are literals that do not.
    s.recordSize = sizeof(ZONGHE_XIAOLV_DATA);
    s.blobSize = sizeof(ZONGHE_XIAOLV_HIS_DATA);
    s.stampOffset = 0;
    s.waitSteps = 2000;
    s.intervalTest = IntervalTest::Greater;
    s.stampRule = StampRule::B;
    s.hisKey = HisKeyKind::Int32;
    s.hisHeaderBytes = 8;
    s.todayRecords = ZONGHE_TODAY_RECORDS;
    s.todayRequestBytes = 0;
    s.fixedIntervalSecs = 30;
    s.signalOffline = true;
    s.buildHisRequest = build_his_request;
    return s;
}

ListFamily &zonghe_xiaolv_family()
{
    // Built on the first call; C++ runs this initialisation once even if several threads arrive
    // together.
    static ListFamily family(zonghe_xiaolv_spec());
    return family;
}

QString zonghe_model_name(int model)
{
    // The range test comes before the table is read. The bytes are decoded as UTF-8, so the
    // literals must be compiled as UTF-8.
    return model >= 0 && model < ZONGHE_MODELS ? QString::fromUtf8(kModelNames[model]) : QString();
}

QString zonghe_index_name(int index)
{
    return index >= 0 && index < ZONGHE_INDEXES ? QString::fromUtf8(kIndexNames[index]) : QString();
}

int map_zonghe_xiaolv_today_file()
{
    map_list_today_file(zonghe_xiaolv_family(), s_files, &s_pToday);
    return 0;
}

int map_zonghe_xiaolv_his_file()
{
    map_list_pool_file(zonghe_xiaolv_family(), s_files, &s_pHis);
    return 0;
}

int map_zonghe_xiaolv_files()
{
    map_zonghe_xiaolv_today_file();
    return map_zonghe_xiaolv_his_file();
}

void unmap_zonghe_xiaolv_files() { unmap_list_files(zonghe_xiaolv_family(), s_files); }

SD_REGISTER_DAT_FAMILY(zonghe_xiaolv, map_zonghe_xiaolv_files, unmap_zonghe_xiaolv_files)

int lookup_zonghe_xiaolv_his(int key, ZONGHE_XIAOLV_HIS_DATA *out)
{
    zonghe_xiaolv_family().cache().lookup(key, out);
    return 0;
}

int fetch_zonghe_xiaolv_his(int key) { return zonghe_xiaolv_family().fetchHis(QString::number(key)); }

bool copy_zonghe_xiaolv_today(ZONGHE_XIAOLV_DATA (&out)[ZONGHE_TODAY_RECORDS])
{
    return zonghe_xiaolv_family().copyToday(out);
}

ZongHeXiaoLvThread::ZongHeXiaoLvThread(QObject *parent) : ListTodayThread(zonghe_xiaolv_family(), parent) {}

ZongHeXiaoLvThread_HIS::ZongHeXiaoLvThread_HIS(QObject *parent) : ListHisThread(zonghe_xiaolv_family(), parent)
{
}
