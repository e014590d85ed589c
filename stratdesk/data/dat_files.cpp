/*
 * Maps the fixed-size files of the dat folder into memory and hands each view out through a
 * pointer its owner supplies. map_all_dat_files walks k_files in order: shell files go to the
 * pointers defined here, a registered family's files to its own mapper, and the rest to spare
 * views. Each mapping is described by a DatHandles, which also remembers the owner's pointer so
 * that unmap_data_file can null it. Families have to register before the walk starts, and
 * unmap_all_dat_files releases everything in an order of its own.
 */
#include "dat_files.h"

#include "app_dir.h"
#include "sid_map.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

SidInfo *g_pModuleSid = nullptr;
JIJIN_DATA *g_pJijin = nullptr;
YINLICHANG_DATA *g_pYinlichangToday = nullptr;
YALIZHICHENG_DATA *g_pYalizhicheng = nullptr;
char *g_pHuoyuedu1 = nullptr;
char *g_pHuoyuedu2 = nullptr;
std::shared_mutex g_shared_lists_lock;

namespace {

// Mapping order. Sizes are those of the records each family defines.
const DatFileSpec k_files[] = {
    {"module_sid.dat", 448000, "shell"},
    {"jijin.dat", 16000, "shell"},
    {"gonggao.dat", 20032004, "gonggao"},
    {"gonggao_lanchuan1.dat", 20032004, "gonggao_lanchuan"},
    {"gonggao_lanchuan2.dat", 20032004, "gonggao_lanchuan"},
    {"FenShi_Y.dat", 59304000, "fenshi"},
    {"FenShi_N.dat", 59304000, "fenshi"},
    {"yinlichang_today.dat", 644000, "shell"},
    {"yalizhicheng.dat", 420000, "shell"},
    {"huoyuedu_1.dat", 448000, "shell"},
    {"huoyuedu_2.dat", 448000, "shell"},
    {"shijianmidu_today.dat", 504000, "shijianmidu"},
    {"shijianmidu_his.dat", 12032000, "shijianmidu"},
    {"jiangenzhengfang_today.dat", 644000, "jiangenzhengfang"},
    {"jiangenzhengfang.dat", 18032000, "jiangenzhengfang"},
    {"4ka_today.dat", 560000, "4ka"},
    {"4ka_his.dat", 14432000, "4ka"},
    {"teyishuzi_today.dat", 336000, "teyishuzi"},
    {"teyishuzi_his.dat", 4832000, "teyishuzi"},
    {"junzhi_today.dat", 476000, "junzhi"},
    {"junzhi_his.dat", 10832000, "junzhi"},
    {"yuceliang_today.dat", 728000, "yuceliang"},
    {"yuceliang_his.dat", 21632000, "yuceliang"},
    {"yuceliangchuanyuenway_today.dat", 392000, "yuceliangchuanyuenway"},
    {"yuceliangchuanyuenway_his.dat", 15604000, "yuceliangchuanyuenway"},
    {"youxianggonghao_today.dat", 588000, "youxianggonghao"},
    {"youxianggonghao_his.dat", 15632000, "youxianggonghao"},
    {"zonghe_xiaolv_today.dat", 20000, "zonghe_xiaolv"},
    {"zonghe_xiaolv_his.dat", 214632000, "zonghe_xiaolv"},
    {"dayline_his.dat", 39256000, "dayline"},
};
constexpr int k_file_count = int(sizeof(k_files) / sizeof(k_files[0]));
static_assert(k_file_count == 30, "the program has 30 data files");

static_assert(MODULE_SID_BYTES == 448000 && JIJIN_BYTES == 16000 && YINLICHANG_BYTES == 644000 &&
                  YALIZHICHENG_BYTES == 420000,
              "record sizes agree with the table");

// Shutdown order of the families, after the shell's six files.
const char *const k_unmap_order[] = {
    "fenshi", "shijianmidu", "jiangenzhengfang", "gonggao", "gonggao_lanchuan", "4ka", "teyishuzi",
    "junzhi", "yuceliang", "yuceliangchuanyuenway", "youxianggonghao", "zonghe_xiaolv", "dayline",
};

DatHandles s_hModuleSid{}, s_hJijin{}, s_hYinlichang{}, s_hYalizhicheng{}, s_hHuoyuedu1{}, s_hHuoyuedu2{};

// Views of the files whose family has not registered yet.
void *s_own_views[k_file_count]{};
DatHandles s_own_handles[k_file_count]{};

// Who mapped each table file last, for dat_file_view.
DatHandles *s_current[k_file_count]{};

// key is kept as a pointer and not copied, so the text has to outlive the registration;
// SD_REGISTER_DAT_FAMILY passes a string literal.
struct FamilySlot {
    const char *key;
    DatFamilyMapper map;
    DatFamilyUnmapper unmap;
};

// Filled before main() by the families' registrations, so a function-local static.
std::vector<FamilySlot> &families()
{
    static std::vector<FamilySlot> list;
    return list;
}

const FamilySlot *find_family(const char *key)
{
    for (const FamilySlot &f : families())
        if (std::strcmp(f.key, key) == 0)
            return &f;
    return nullptr;
}

int table_index(const char *name)
{
    for (int i = 0; i < k_file_count; ++i)
        if (std::strcmp(k_files[i].name, name) == 0)
            return i;
    return -1;
}

// owner is the address of a typed pointer held as void*, so null is copied in bytewise instead of
// being assigned through a pointer of the wrong type.
void clear_owner(DatHandles *h)
{
    if (h->owner) {
        void *null_view = nullptr;
        std::memcpy(h->owner, &null_view, sizeof null_view);
    }
}

// The cases are positions in k_files, so moving a shell row means changing the number here and the
// i == 1 test in map_all_dat_files.
int map_shell_file(int i)
{
    const DatFileSpec &f = k_files[i];
    switch (i) {
    case 0: return map_dat_file(&g_pModuleSid, f.name, f.size, &s_hModuleSid);
    case 1: return map_dat_file(&g_pJijin, f.name, f.size, &s_hJijin);
    case 7: return map_yinlichang_file();
    case 8: return map_yalizhicheng_file();
    case 9: return map_huoyuedu1_file();
    case 10: return map_huoyuedu2_file();
    default: return DAT_ERR_OPEN;
    }
}

void unmap_own_files(const char *family)
{
    for (int i = 0; i < k_file_count; ++i)
        if (std::strcmp(k_files[i].family, family) == 0)
            unmap_data_file(&s_own_handles[i]);
}

}  // namespace

int map_data_file_at(void *view_ptr, const char *path, uint32_t size, DatHandles *h)
{
    h->file = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (h->file < 0) {
        h->file = -1;
        return DAT_ERR_OPEN;
    }
    // Stand-in for the mapping object of the file's fixed size: a shorter file grows (sparse,
    // reads as zero), a longer one keeps its length.
    struct stat st {};
    // For module_sid.dat with size 448000, a file of 100000 bytes is extended by 348000 zero
    // bytes, while one of 500000 is long enough and skips ftruncate. Without the growth, touching
    // pages beyond the end of the file would raise SIGBUS. Anything but a regular file is refused.
    if (::fstat(h->file, &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_size < off_t(size) && ::ftruncate(h->file, off_t(size)) != 0)) {
        ::close(h->file);
        // The descriptor is closed on the spot because unmap_data_file ignores a record whose view
        // is null.
        h->file = 0;
        h->mapping = 0;
        return DAT_ERR_MAPPING;
    }
    h->mapping = size;
    // MAP_SHARED makes stores through the view reach the file, so data written in one run is there
    // in the next.
    void *view = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, h->file, 0);
    if (view == MAP_FAILED) {
        ::close(h->file);
        h->file = 0;
        h->mapping = 0;
        return DAT_ERR_VIEW;
    }
    h->view = view;
    h->owner = view_ptr;
    std::memcpy(view_ptr, &view, sizeof view);
    return DAT_OK;
}

int map_dat_file_at(void *view_ptr, const char *name, uint32_t size, DatHandles *h)
{
    // A record that still holds a mapping is released first instead of leaking it.
    unmap_data_file(h);
    *h = DatHandles{};
    const QByteArray path = QFile::encodeName(app_path(QStringLiteral("dat/") + QString::fromUtf8(name)));
    const int result = map_data_file_at(view_ptr, path.constData(), size, h);
    // A name outside the table is still mapped, but dat_file_view can't find it. The record is
    // noted even after a failure, when its view is null; as only its address is kept, it has to
    // live as long as lookups may come.
    const int i = table_index(name);
    if (i >= 0)
        s_current[i] = h;
    return result;
}

void unmap_data_file(DatHandles *h)
{
    if (!h || !h->view)
        return;
    ::munmap(h->view, h->mapping);
    ::close(h->file);
    clear_owner(h);
    *h = DatHandles{};
}

int map_yinlichang_file()
{
    return map_dat_file(&g_pYinlichangToday, "yinlichang_today.dat", YINLICHANG_BYTES, &s_hYinlichang);
}

int map_yalizhicheng_file()
{
    return map_dat_file(&g_pYalizhicheng, "yalizhicheng.dat", YALIZHICHENG_BYTES, &s_hYalizhicheng);
}

int map_huoyuedu1_file() { return map_dat_file(&g_pHuoyuedu1, "huoyuedu_1.dat", 448000, &s_hHuoyuedu1); }

int map_huoyuedu2_file() { return map_dat_file(&g_pHuoyuedu2, "huoyuedu_2.dat", 448000, &s_hHuoyuedu2); }

int map_all_dat_files()
{
    qDebug("%s", QFile::encodeName(app_dir()).constData());
    const QString dat = app_path(QStringLiteral("dat"));
    if (!QDir(dat).exists())
        QDir().mkdir(dat);

    const char *last_family = "";
    for (int i = 0; i < k_file_count; ++i) {
        const DatFileSpec &f = k_files[i];
        if (std::strcmp(f.family, "shell") == 0) {
            map_shell_file(i);
            // By now rows 0 and 1, module_sid.dat and jijin.dat, have been tried, and the index is
            // built before any other file is mapped.
            if (i == 1)
                build_sid_map();
        } else if (const FamilySlot *family = find_family(f.family)) {
            // A family's mapper handles all its files in one call, so only the first row of a run
            // calls it: shijianmidu_today.dat does, shijianmidu_his.dat finds last_family equal
            // and is passed over. Rows of a family therefore have to stay adjacent, or its mapper
            // would run twice.
            if (std::strcmp(last_family, f.family) != 0)
                family->map();
        } else {
            map_dat_file(&s_own_views[i], f.name, f.size, &s_own_handles[i]);
        }
        last_family = f.family;
    }
    return 0;
}

int unmap_all_dat_files()
{
    {
        // The index points into module_sid.dat: it goes with the view.
        std::lock_guard<std::mutex> lock(g_mapSid_mutex);
        g_mapSid.clear();
        sid_map_changed();
        // Unmapped under the same mutex as the clearing, so a thread that holds g_mapSid_mutex
        // doesn't meet index entries into a view that is gone.
        unmap_data_file(&s_hModuleSid);
    }
    {
        // The exclusive lock waits until readers holding the shared lock have left the three
        // views.
        std::unique_lock<std::shared_mutex> lock(g_shared_lists_lock);
        unmap_data_file(&s_hJijin);
        unmap_data_file(&s_hYinlichang);
        unmap_data_file(&s_hYalizhicheng);
    }
    unmap_data_file(&s_hHuoyuedu1);
    unmap_data_file(&s_hHuoyuedu2);
    for (const char *key : k_unmap_order) {
        // Takes the same route as start-up did, which holds only if no family registers between
        // mapping and unmapping.
        if (const FamilySlot *family = find_family(key))
            family->unmap();
        else
            unmap_own_files(key);
    }
    return 0;
}

const DatFileSpec *dat_file_table(int *count)
{
    if (count)
        *count = k_file_count;
    return k_files;
}

uint32_t dat_file_size(const char *name)
{
    const int i = table_index(name);
    return i >= 0 ? k_files[i].size : 0;
}

void *dat_file_view(const char *name)
{
    const int i = table_index(name);
    return (i >= 0 && s_current[i]) ? s_current[i]->view : nullptr;
}

bool register_dat_family(const char *key, DatFamilyMapper map, DatFamilyUnmapper unmap)
{
    bool known = false;
    // k_files is constant-initialized, so this loop works even when a registration runs during
    // static initialization. The key "shell" is refused because map_shell_file handles those rows.
    for (const DatFileSpec &f : k_files)
        known = known || (std::strcmp(f.family, key) == 0 && std::strcmp(key, "shell") != 0);
    if (!known || !map || !unmap || find_family(key)) {
        qWarning("register_dat_family() refused family %s", key);
        return false;
    }
    families().push_back({key, map, unmap});
    return true;
}

bool dat_family_registered(const char *key) { return find_family(key) != nullptr; }
