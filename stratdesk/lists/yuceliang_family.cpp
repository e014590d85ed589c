/*
 * Binds the predicted-volume records to the list machinery that the Qyuceliang page runs on. The
 * page takes its family from here and creates the two threads defined at the end; they work on the
 * same ListFamily as the lookup and fetch functions, so what a thread brings in is visible to
 * both.
 */
#include "yuceliang_family.h"

#include "ctl_codes.h"
#include "list_files.h"
#include "view_ids.h"

YUCELIANG_DATA *g_pyuceliangToday = nullptr;
YUCELIANG_HIS_DATA *g_pyuceliangHis = nullptr;

namespace {

ListFamilyFiles s_files{"yuceliang_today.dat", "yuceliang_his.dat"};

ListFamilySpec make_spec()
{
    ListFamilySpec s;
    s.todayThreadName = "yuceliangThread";
    s.hisThreadName = "yuceliangThread_HIS";
    // This constant is named after another list, so changing its value also moves the polling of
    // this family.
    s.viewId = VIEW_YUCELIANGCHUANYUENWAY;
    s.todayCode = CTL_YUCELIANG_TODAY;
    s.hisCode = CTL_YUCELIANG_HIS;
    s.recordSize = sizeof(YUCELIANG_DATA);
    s.blobSize = sizeof(YUCELIANG_HIS_DATA);
    // Waiting, interval and stamp rules are left at the defaults of ListFamilySpec; a change of
    // those defaults reaches this family directly.
    s.stampOffset = YUCELIANG_STAMP_OFFSET;
    return s;
}

}  // namespace

const ListFamilySpec &yuceliang_spec()
{
    static const ListFamilySpec spec = make_spec();
    return spec;
}

// Returns the same object on every call; the first call builds the spec and then the family, and
// C++ makes that safe between threads.
ListFamily &yuceliang_family()
{
    static ListFamily family(yuceliang_spec());
    return family;
}

int map_yuceliang_today_file()
{
    map_list_today_file(yuceliang_family(), s_files, &g_pyuceliangToday);
    return 0;
}

int map_yuceliang_his_file()
{
    map_list_pool_file(yuceliang_family(), s_files, &g_pyuceliangHis);
    return 0;
}

int map_yuceliang_files()
{
    map_yuceliang_today_file();
    return map_yuceliang_his_file();
}

// Takes the same family and s_files as the two mappers, which it has to undo together.
void unmap_yuceliang_files() { unmap_list_files(yuceliang_family(), s_files); }

SD_REGISTER_DAT_FAMILY(yuceliang, map_yuceliang_files, unmap_yuceliang_files)

int lookup_yuceliang_his(const char *code, YUCELIANG_HIS_DATA *out) { return yuceliang_family().lookupHis(code, out); }

int fetch_yuceliang_his(QString code) { return yuceliang_family().fetchHis(std::move(code)); }

int yuceliang_his_count() { return yuceliang_family().cache().count(); }

yuceliangThread::yuceliangThread(QObject *parent) : ListTodayThread(yuceliang_family(), parent) {}

yuceliangThread_HIS::yuceliangThread_HIS(QObject *parent) : ListHisThread(yuceliang_family(), parent) {}
