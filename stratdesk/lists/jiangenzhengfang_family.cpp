/*
 * Ties one pair of record types and its two data files to the shared list-family code. make_spec()
 * gathers the constants that set this family apart, and a single ListFamily object is built from
 * them on first use. The mappers, the history calls and both threads pass that same object, so
 * they work on common state.
 */
#include "jiangenzhengfang_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

JIANGENZHENGFANG_DATA *g_pJiangEnZhengFangToday = nullptr;
JIANGENZHENGFANG_HIS_DATA *g_pJiangEnZhengFangHis = nullptr;

namespace {

// Shared by both mappers and the unmapper: the today table's file first, then the history pool's.
ListFamilyFiles s_files{"jiangenzhengfang_today.dat", "jiangenzhengfang.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "JiangEnZhengFangThread";
    s.hisThreadName = "JiangEnZhengFangThread_HIS";
    s.viewId = VIEW_JIANGENZHENGFANG;
    s.todayCode = CTL_JIANGENZHENGFANG_TODAY;
    s.hisCode = CTL_JIANGENZHENGFANG_HIS;
    // Both sizes come from the structs, so changing either struct also changes the size the family
    // works with.
    s.recordSize = sizeof(JIANGENZHENGFANG_DATA);
    s.blobSize = sizeof(JIANGENZHENGFANG_HIS_DATA);
    s.stampOffset = JIANGENZHENGFANG_STAMP_OFFSET;
    s.waitSteps = 1000;
    s.intervalTest = IntervalTest::AtLeast;
    s.stampRule = StampRule::A;
    return s;
}

}  // namespace

const ListFamilySpec &jiangenzhengfang_spec()
{
    // Built on the first call, which C++ makes thread-safe, so callers do not depend on the
    // initialisation order of other source files.
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &jiangenzhengfang_family()
{
    // The spec is finished before the family is, so at exit it is destroyed after it.
    static ListFamily family(jiangenzhengfang_spec());
    return family;
}

int map_jiangenzhengfang_today_file()
{
    // Takes the address of the global view pointer so that the mapper can set it.
    map_list_today_file(jiangenzhengfang_family(), s_files, &g_pJiangEnZhengFangToday);
    return 0;
}

int map_jiangenzhengfang_his_file()
{
    map_list_pool_file(jiangenzhengfang_family(), s_files, &g_pJiangEnZhengFangHis);
    return 0;
}

int map_jiangenzhengfang_files()
{
    map_jiangenzhengfang_today_file();
    return map_jiangenzhengfang_his_file();
}

void unmap_jiangenzhengfang_files() { unmap_list_files(jiangenzhengfang_family(), s_files); }

SD_REGISTER_DAT_FAMILY(jiangenzhengfang, map_jiangenzhengfang_files, unmap_jiangenzhengfang_files)

int lookup_jiangenzhengfang_his(const char *code, JIANGENZHENGFANG_HIS_DATA *out)
{
    return jiangenzhengfang_family().lookupHis(code, out);
}

// The code is taken by value and moved on, which leaves the caller's string unchanged.
int fetch_jiangenzhengfang_his(QString code) { return jiangenzhengfang_family().fetchHis(std::move(code)); }

int store_jiangenzhengfang_his(QString code, const JIANGENZHENGFANG_HIS_DATA *blob)
{
    return jiangenzhengfang_family().storeHis(std::move(code), blob);
}

// Adds only the binding to this family; the behaviour comes from the base class.
JiangEnZhengFangThread::JiangEnZhengFangThread(QObject *parent) : ListTodayThread(jiangenzhengfang_family(), parent)
{
}

JiangEnZhengFangThread_HIS::JiangEnZhengFangThread_HIS(QObject *parent)
    : ListHisThread(jiangenzhengfang_family(), parent)
{
}
