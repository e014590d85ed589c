// Fixed-size data files under <program folder>/dat/, mapped once at start-up and kept until the
// main window goes. Server answers land in the views; pages and threads read them in place.
//
// Ownership. This file holds the mechanism (map_data_file, map_dat_file, unmap_data_file), the
// table of all 30 files with their exact sizes and mapping order, and the six files of the shell
// (module_sid, jijin, yinlichang_today, yalizhicheng, huoyuedu_1, huoyuedu_2). Every other
// file belongs to a family (announcements, fenshi, shijianmidu, jiangenzhengfang, ...), which
// keeps its own view pointers and DatHandles in its own code and plugs its mapper in here.
//
// How a family takes its files over (no edit of dat_files.cpp needed):
//
//   // stratdesk/lists/jiangenzhengfang_files.cpp - the file that defines the family's views
//   #include "dat_files.h"
//   JIANGENZHENGFANG_DATA *g_pJiangEnZhengFangToday = nullptr;
//   char *g_pJiangEnZhengFangHis = nullptr;
//   static DatHandles s_hToday{}, s_hHis{};
//
//   int map_jiangenzhengfang_files()
//   {
//       map_dat_file(&g_pJiangEnZhengFangToday, "jiangenzhengfang_today.dat",
//                    dat_file_size("jiangenzhengfang_today.dat"), &s_hToday);
//       map_dat_file(&g_pJiangEnZhengFangHis, "jiangenzhengfang.dat",
//                    dat_file_size("jiangenzhengfang.dat"), &s_hHis);
//       return 0;
//   }
//   void unmap_jiangenzhengfang_files() { unmap_data_file(&s_hToday); unmap_data_file(&s_hHis); }
//
//   SD_REGISTER_DAT_FAMILY(jiangenzhengfang, map_jiangenzhengfang_files, unmap_jiangenzhengfang_files)
//
// map_all_dat_files then calls the family's mapper at the family's place in the order (and
// unmap_all_dat_files its unmapper); until a family registers, the table maps that family's
// files itself into views of its own, so all 30 files always exist at their sizes.
// Put the registration in the same .cpp that defines the view pointers: whatever reads the
// views then links the registration too (stratdesk_lib is a static library, and an object
// file that nothing references is left out of the program together with its registration).
// Family keys: gonggao, gonggao_lanchuan, fenshi, shijianmidu, jiangenzhengfang, 4ka,
// teyishuzi, junzhi, yuceliang, yuceliangchuanyuenway, youxianggonghao, zonghe_xiaolv, dayline
// (a key that starts with a digit is registered with SD_REGISTER_DAT_FAMILY_AS).
#pragma once
#include "records/jijin.h"
#include "records/sid_info.h"
#include "records/yalizhicheng.h"
#include "records/yinlichang.h"

#include <cstddef>
#include <cstdint>
#include <shared_mutex>

// Bookkeeping of one mapped file. Zero when not mapped.
struct DatHandles {
    int file;        // descriptor; 0 when not open, -1 after a failed open
    size_t mapping;  // length of the mapping object; 0 when none
    void *view;      // base address; null when not mapped
    void *owner;     // address of the caller's view pointer, cleared again by unmap_data_file
};

enum DatMapResult : int {
    DAT_OK = 0,
    DAT_ERR_OPEN = -2,     // the file cannot be opened or created
    DAT_ERR_MAPPING = -3,  // the file cannot be brought to its size
    DAT_ERR_VIEW = -4,     // the view cannot be mapped
};

// Opens or creates the file at path (bytes as the file system takes them) and maps size bytes of
// it for reading and writing. A shorter file grows with zeros; a longer one keeps its length and
// only its first size bytes are mapped. The view pointer is written only on success.
int map_data_file_at(void *view_ptr, const char *path, uint32_t size, DatHandles *h);
template <class T> int map_data_file(T **view, const char *path, uint32_t size, DatHandles *h)
{
    return map_data_file_at(view, path, size, h);
}

// Maps <program folder>/dat/<name>. Returns the result of map_data_file (DatMapResult).
int map_dat_file_at(void *view_ptr, const char *name, uint32_t size, DatHandles *h);
template <class T> int map_dat_file(T **view, const char *name, uint32_t size, DatHandles *h)
{
    return map_dat_file_at(view, name, size, h);
}

// Unmaps the view, closes the file, and clears the record and the caller's view pointer; a
// record that holds no view is left alone, so a second call does nothing.
void unmap_data_file(DatHandles *h);

// Creates dat/ when missing and maps every data file in the fixed order; 0. A file that fails
// to map keeps a null view and does not stop the others.
int map_all_dat_files();
// Unmaps every data file (views become null); 0.
int unmap_all_dat_files();

// The table of all data files, in mapping order.
struct DatFileSpec {
    const char *name;
    uint32_t size;
    const char *family;  // "shell" for the six files of this file, else the family key
};
const DatFileSpec *dat_file_table(int *count);
// Size of a file of the table; 0 for a name the table does not hold.
uint32_t dat_file_size(const char *name);
// The current view of a table file, whoever mapped it; null when not mapped.
void *dat_file_view(const char *name);

// Family plug-in: map and unmap run on the GUI thread, at the family's place in the order.
using DatFamilyMapper = int (*)();
using DatFamilyUnmapper = void (*)();
// Returns false (and registers nothing) for a key the table does not know or one registered
// already.
bool register_dat_family(const char *key, DatFamilyMapper map, DatFamilyUnmapper unmap);
bool dat_family_registered(const char *key);

#define SD_REGISTER_DAT_FAMILY_AS(ident, key, map, unmap) \
    [[maybe_unused]] static const bool sd_dat_family_##ident = register_dat_family(key, map, unmap);
#define SD_REGISTER_DAT_FAMILY(key, map, unmap) SD_REGISTER_DAT_FAMILY_AS(key, #key, map, unmap)

// The shell's six files. Null until mapped and after unmapping; every reader tests for null.
extern SidInfo *g_pModuleSid;  // guarded by g_mapSid_mutex (sid_map.h)
extern JIJIN_DATA *g_pJijin;
extern YINLICHANG_DATA *g_pYinlichangToday;
extern YALIZHICHENG_DATA *g_pYalizhicheng;
extern char *g_pHuoyuedu1;  // mapped and kept; nothing reads it
extern char *g_pHuoyuedu2;

// Readers of jijin.dat, yinlichang_today.dat and yalizhicheng.dat hold this for reading while
// they read the views; the refresh after a reconnect holds it for writing while it copies a
// fetched list in, so no reader sees half a list.
extern std::shared_mutex g_shared_lists_lock;

// The four single-file mappers (map_all_dat_files maps these files itself).
int map_yinlichang_file();
int map_yalizhicheng_file();
int map_huoyuedu1_file();
int map_huoyuedu2_file();
