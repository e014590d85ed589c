/*
 * Sets up the special-numbers family: its spec, its two mapped files and the one ListFamily that
 * its threads and history calls share. Either thread reaches the data through teyishuzi_family(),
 * so cache and locks exist once per process.
 */
#include "teyishuzi_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

TEYISHUZI_DATA *g_pTeYiShuZiToday = nullptr;
TEYISHUZI_HIS_DATA *g_pTeYiShuZiHis = nullptr;

namespace {

// The unnamed namespace is needed: the other families define an s_files and a make_spec of their
// own under the same names.
ListFamilyFiles s_files{"teyishuzi_today.dat", "teyishuzi_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "TeYiShuZiThread";
    s.hisThreadName = "TeYiShuZiThread_HIS";
    s.viewId = VIEW_TEYISHUZI;
    s.todayCode = CTL_TEYISHUZI_TODAY;
    s.hisCode = CTL_TEYISHUZI_HIS;
    // Both sizes come from the record types, so a changed structure also changes the layout
    // expected of the files and answers.
    s.recordSize = sizeof(TEYISHUZI_DATA);
    s.blobSize = sizeof(TEYISHUZI_HIS_DATA);
    s.stampOffset = TEYISHUZI_STAMP_OFFSET;
    s.waitSteps = 6000;
    s.intervalTest = IntervalTest::Greater;
    s.stampRule = StampRule::C;
    // Every due pass tells the page, also without a connection or after a failed request.
    s.signalOffline = true;
    s.signalFailure = true;
    return s;
}

}  // namespace

const ListFamilySpec &teyishuzi_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &teyishuzi_family()
{
    static ListFamily family(teyishuzi_spec());
    return family;
}

int map_teyishuzi_today_file()
{
    map_list_today_file(teyishuzi_family(), s_files, &g_pTeYiShuZiToday);
    return 0;
}

int map_teyishuzi_his_file()
{
    map_list_pool_file(teyishuzi_family(), s_files, &g_pTeYiShuZiHis);
    return 0;
}

// Maps the today file first, then the history pool. Both steps return 0 whatever happens, so the
// result does not tell whether the views exist.
int map_teyishuzi_files()
{
    map_teyishuzi_today_file();
    return map_teyishuzi_his_file();
}

void unmap_teyishuzi_files() { unmap_list_files(teyishuzi_family(), s_files); }

SD_REGISTER_DAT_FAMILY(teyishuzi, map_teyishuzi_files, unmap_teyishuzi_files)

int lookup_teyishuzi_his(const char *code, TEYISHUZI_HIS_DATA *out) { return teyishuzi_family().lookupHis(code, out); }

// code is this function's own copy, so it can be moved on while the caller keeps its string.
int fetch_teyishuzi_his(QString code) { return teyishuzi_family().fetchHis(std::move(code)); }

TeYiShuZiThread::TeYiShuZiThread(QObject *parent) : ListTodayThread(teyishuzi_family(), parent) {}

TeYiShuZiThread_HIS::TeYiShuZiThread_HIS(QObject *parent) : ListHisThread(teyishuzi_family(), parent) {}
