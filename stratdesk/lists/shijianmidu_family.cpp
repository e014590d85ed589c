/*
 * Ties the time-resistance records to the shared list machinery. One spec describes the record
 * sizes, request codes and polling rules, one ListFamily is built from it, and the mappers, the
 * cache calls and both threads go through that single object. Since they share it, a history
 * stored from another thread is the one a later lookup finds.
 */
#include "shijianmidu_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

SHIJIANMIDU_DATA *g_pShiJianMiDuToday = nullptr;
SHIJIANMIDU_HIS_DATA *g_pShiJianMiDuHis = nullptr;

namespace {

// Mapping and unmapping must be given this same object together with the same family.
ListFamilyFiles s_files{"shijianmidu_today.dat", "shijianmidu_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "ShiJianMiDuThread";
    s.hisThreadName = "ShiJianMiDuThread_HIS";
    s.viewId = VIEW_SHIJIANMIDU;
    s.todayCode = CTL_SHIJIANMIDU_TODAY;
    s.hisCode = CTL_SHIJIANMIDU_HIS;
    s.recordSize = sizeof(SHIJIANMIDU_DATA);
    s.blobSize = sizeof(SHIJIANMIDU_HIS_DATA);
    s.stampOffset = SHIJIANMIDU_STAMP_OFFSET;
    s.waitSteps = 1000;
    s.intervalTest = IntervalTest::Greater;
    s.stampRule = StampRule::B;
    s.todayDebugLine = "SHIJIANMIDU_TODAY :: ++++++++++++++++++++++++++++++";
    s.hisDebugLine = "SHIJIANMIDU_HISTORY :: ++++++++++++++++++++++++++++++";
    return s;
}

}  // namespace

const ListFamilySpec &shijianmidu_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &shijianmidu_family()
{
    // Built on first use, so it can be called at any point of start-up. The spec is complete
    // before the family and therefore outlives it at exit.
    static ListFamily family(shijianmidu_spec());
    return family;
}

int map_shijianmidu_today_file()
{
    // The mapper gets the address of the pointer in order to set it. The return value is 0 in
    // every case, so readers must test the pointer itself for null.
    map_list_today_file(shijianmidu_family(), s_files, &g_pShiJianMiDuToday);
    return 0;
}

int map_shijianmidu_his_file()
{
    map_list_pool_file(shijianmidu_family(), s_files, &g_pShiJianMiDuHis);
    return 0;
}

int map_shijianmidu_files()
{
    map_shijianmidu_today_file();
    return map_shijianmidu_his_file();
}

void unmap_shijianmidu_files() { unmap_list_files(shijianmidu_family(), s_files); }

// Registration is the way map_all_dat_files reaches this pair.
SD_REGISTER_DAT_FAMILY(shijianmidu, map_shijianmidu_files, unmap_shijianmidu_files)

int lookup_shijianmidu_his(const char *code, SHIJIANMIDU_HIS_DATA *out)
{
    return shijianmidu_family().lookupHis(code, out);
}

int fetch_shijianmidu_his(QString code) { return shijianmidu_family().fetchHis(std::move(code)); }

int store_shijianmidu_his(QString code, const SHIJIANMIDU_HIS_DATA *blob)
{
    return shijianmidu_family().storeHis(std::move(code), blob);
}

ShiJianMiDuThread::ShiJianMiDuThread(QObject *parent) : ListTodayThread(shijianmidu_family(), parent) {}

ShiJianMiDuThread_HIS::ShiJianMiDuThread_HIS(QObject *parent) : ListHisThread(shijianmidu_family(), parent) {}
