/*
 * Describes the power-consumption lists to the shared list code and offers them to callers outside
 * a page. Besides the mapping and history calls, it exposes the today table's lock and a direct
 * refresh, so that a foreign thread can fill the table. Those calls, copyToday and the family's
 * own threads all use the one ListFamily, which is what makes the lock protect every side.
 */
#include "youxianggonghao_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

YOUXIANGGONGHAO_DATA *g_pYOUXIANGGONGHAOToday = nullptr;
YOUXIANGGONGHAO_HIS_DATA *g_pYOUXIANGGONGHAOHis = nullptr;

namespace {

ListFamilyFiles s_files{"youxianggonghao_today.dat", "youxianggonghao_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "YOUXIANGGONGHAOThread";
    s.hisThreadName = "YOUXIANGGONGHAOThread_HIS";
    s.viewId = VIEW_YOUXIANGGONGHAO;
    s.todayCode = CTL_YOUXIANGGONGHAO_TODAY;
    s.hisCode = CTL_YOUXIANGGONGHAO_HIS;
    s.recordSize = sizeof(YOUXIANGGONGHAO_DATA);
    s.blobSize = sizeof(YOUXIANGGONGHAO_HIS_DATA);
    s.stampOffset = YOUXIANGGONGHAO_STAMP_OFFSET;
    // Fields not assigned here, such as intervalTest, keep the defaults of ListFamilySpec.
    s.waitSteps = 6000;
    s.stampRule = StampRule::C;
    return s;
}

}  // namespace

const ListFamilySpec &youxianggonghao_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &youxianggonghao_family()
{
    static ListFamily family(youxianggonghao_spec());
    return family;
}

int map_youxianggonghao_today_file()
{
    map_list_today_file(youxianggonghao_family(), s_files, &g_pYOUXIANGGONGHAOToday);
    return 0;
}

// The pool pointer is set through its address; a null pointer afterwards is the only sign that
// nothing is mapped.
int map_youxianggonghao_his_file()
{
    map_list_pool_file(youxianggonghao_family(), s_files, &g_pYOUXIANGGONGHAOHis);
    return 0;
}

int map_youxianggonghao_files()
{
    map_youxianggonghao_today_file();
    return map_youxianggonghao_his_file();
}

void unmap_youxianggonghao_files() { unmap_list_files(youxianggonghao_family(), s_files); }

SD_REGISTER_DAT_FAMILY(youxianggonghao, map_youxianggonghao_files, unmap_youxianggonghao_files)

int lookup_youxianggonghao_his(const char *code, YOUXIANGGONGHAO_HIS_DATA *out) { return youxianggonghao_family().lookupHis(code, out); }

int fetch_youxianggonghao_his(QString code) { return youxianggonghao_family().fetchHis(std::move(code)); }

// A snapshot: the cache can change as soon as this returns.
int youxianggonghao_his_count() { return youxianggonghao_family().cache().count(); }

// A std::mutex is not recursive. A caller holding it must not call copyToday or
// fetch_youxianggonghao_today, which take it themselves.
std::mutex &youxianggonghao_today_lock() { return youxianggonghao_family().todayLock(); }

int fetch_youxianggonghao_today() { return youxianggonghao_family().fetchToday(); }

YOUXIANGGONGHAOThread::YOUXIANGGONGHAOThread(QObject *parent) : ListTodayThread(youxianggonghao_family(), parent) {}

YOUXIANGGONGHAOThread_HIS::YOUXIANGGONGHAOThread_HIS(QObject *parent) : ListHisThread(youxianggonghao_family(), parent) {}
