/*
 * Ties one list's record types, file names, control codes and thread names to the shared
 * ListFamily code. make_spec fills in the description, and a single family object built from it
 * serves the mappers, the history functions and both thread classes. The mappers and the unmapper
 * also share s_files, and the mappers pass the addresses of the two global view pointers to the
 * list helpers.
 */
#include "yuceliangchuanyuenway_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

YUCELIANGCHUANYUENWAY_DATA *g_pyuceliangchuanyuenwayToday = nullptr;
YUCELIANGCHUANYUENWAY_HIS_DATA *g_pyuceliangchuanyuenwayHis = nullptr;

namespace {

ListFamilyFiles s_files{"yuceliangchuanyuenway_today.dat", "yuceliangchuanyuenway_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "yuceliangchuanyuenwayThread";
    s.hisThreadName = "yuceliangchuanyuenwayThread_HIS";
    s.viewId = VIEW_YUCELIANGCHUANYUENWAY;
    s.todayCode = CTL_YUCELIANGCHUANYUENWAY_TODAY;
    s.hisCode = CTL_YUCELIANGCHUANYUENWAY_HIS;
    // The today size is that of one record, while blobSize is that of a stock's whole history
    // struct.
    s.recordSize = sizeof(YUCELIANGCHUANYUENWAY_DATA);
    s.blobSize = sizeof(YUCELIANGCHUANYUENWAY_HIS_DATA);
    s.stampOffset = YUCELIANGCHUANYUENWAY_STAMP_OFFSET;
    s.hisKey = HisKeyKind::Int32;
    s.hisHeaderBytes = YUCELIANGCHUANYUENWAY_HEADER_BYTES;
    return s;
}

}  // namespace

const ListFamilySpec &yuceliangchuanyuenway_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

ListFamily &yuceliangchuanyuenway_family()
{
    // Built on the first call. The spec is complete before the family's constructor runs, so at
    // exit it is destroyed after the family.
    static ListFamily family(yuceliangchuanyuenway_spec());
    return family;
}

int map_yuceliangchuanyuenway_today_file()
{
    map_list_today_file(yuceliangchuanyuenway_family(), s_files, &g_pyuceliangchuanyuenwayToday);
    return 0;
}

int map_yuceliangchuanyuenway_his_file()
{
    map_list_pool_file(yuceliangchuanyuenway_family(), s_files, &g_pyuceliangchuanyuenwayHis);
    return 0;
}

int map_yuceliangchuanyuenway_files()
{
    // The today view comes first; its result is dropped, as both mappers return a constant 0.
    map_yuceliangchuanyuenway_today_file();
    return map_yuceliangchuanyuenway_his_file();
}

void unmap_yuceliangchuanyuenway_files() { unmap_list_files(yuceliangchuanyuenway_family(), s_files); }

SD_REGISTER_DAT_FAMILY(yuceliangchuanyuenway, map_yuceliangchuanyuenway_files, unmap_yuceliangchuanyuenway_files)

int lookup_yuceliangchuanyuenway_his(const char *code, YUCELIANGCHUANYUENWAY_HIS_DATA *out) { return yuceliangchuanyuenway_family().lookupHis(code, out); }

int fetch_yuceliangchuanyuenway_his(QString code) { return yuceliangchuanyuenway_family().fetchHis(std::move(code)); }

int yuceliangchuanyuenway_his_count() { return yuceliangchuanyuenway_family().cache().count(); }

yuceliangchuanyuenwayThread::yuceliangchuanyuenwayThread(QObject *parent) : ListTodayThread(yuceliangchuanyuenway_family(), parent) {}

yuceliangchuanyuenwayThread_HIS::yuceliangchuanyuenwayThread_HIS(QObject *parent) : ListHisThread(yuceliangchuanyuenway_family(), parent) {}
