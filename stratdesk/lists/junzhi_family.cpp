/*
 * Binds one list family to its two data files. A spec of thread names, control codes and record
 * sizes builds a single ListFamily, and the mapping, lookup, fetch and thread entry points all
 * work on that one instance.
 */
#include "junzhi_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

JUNZHI_DATA *g_pJunZhiToday = nullptr;
JUNZHI_HIS_DATA *g_pJunZhiHis = nullptr;

namespace {

ListFamilyFiles s_files{"junzhi_today.dat", "junzhi_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "JunZhiThread";
    s.hisThreadName = "JunZhiThread_HIS";
    s.viewId = VIEW_JUNZHI;
    s.todayCode = CTL_JUNZHI_TODAY;
    s.hisCode = CTL_JUNZHI_HIS;
    s.recordSize = sizeof(JUNZHI_DATA);
    s.blobSize = sizeof(JUNZHI_HIS_DATA);
    s.stampOffset = JUNZHI_STAMP_OFFSET;
    return s;
}

}  // namespace

const ListFamilySpec &junzhi_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &junzhi_family()
{
    // Built on the first call and after the spec, which therefore also outlives it at exit.
    static ListFamily family(junzhi_spec());
    return family;
}

int map_junzhi_today_file()
{
    map_list_today_file(junzhi_family(), s_files, &g_pJunZhiToday);
    return 0;
}

int map_junzhi_his_file()
{
    map_list_pool_file(junzhi_family(), s_files, &g_pJunZhiHis);
    return 0;
}

int map_junzhi_files()
{
    // Both mappers return a fixed 0, so the result does not tell whether a view was mapped; test
    // the global pointers for that.
    map_junzhi_today_file();
    return map_junzhi_his_file();
}

void unmap_junzhi_files() { unmap_list_files(junzhi_family(), s_files); }

SD_REGISTER_DAT_FAMILY(junzhi, map_junzhi_files, unmap_junzhi_files)

int lookup_junzhi_his(const char *code, JUNZHI_HIS_DATA *out) { return junzhi_family().lookupHis(code, out); }

int fetch_junzhi_his(QString code) { return junzhi_family().fetchHis(std::move(code)); }

int junzhi_his_count() { return junzhi_family().cache().count(); }

JunZhiThread::JunZhiThread(QObject *parent) : ListTodayThread(junzhi_family(), parent) {}

JunZhiThread_HIS::JunZhiThread_HIS(QObject *parent) : ListHisThread(junzhi_family(), parent) {}
