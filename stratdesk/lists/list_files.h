// The two mapped files of a list family (today table and history pool): mapping them into the
// family's view pointers and handing the views to the family, and taking them back before the
// memory goes.
#pragma once
#include "dat_files.h"
#include "list_family.h"

struct ListFamilyFiles {
    const char *todayName;  // under dat/
    const char *poolName;
    DatHandles today{};
    DatHandles pool{};
};

// Maps the today file (todayRecords x R bytes) into *todayView and attaches it to the family.
// todayView is the address of the family's view pointer. Returns map_dat_file's result.
int map_list_today_file(ListFamily &family, ListFamilyFiles &files, void *todayView);
// Maps the pool file (cacheSlots x B bytes) into *poolView and attaches it to the cache.
int map_list_pool_file(ListFamily &family, ListFamilyFiles &files, void *poolView);
// Detaches both views from the family, then unmaps the today file and the pool file.
void unmap_list_files(ListFamily &family, ListFamilyFiles &files);
