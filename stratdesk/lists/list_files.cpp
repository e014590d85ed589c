/*
 * Joins the mapping of a family's today table and history pool to the family object: mapping ends
 * by attaching the view, unmapping begins by detaching it.
 */
#include "list_files.h"

int map_list_today_file(ListFamily &family, ListFamilyFiles &files, void *todayView)
{
    const int rc = map_dat_file_at(todayView, files.todayName, uint32_t(family.todayBytes()), &files.today);
    // Done whatever rc is, so the family holds the same pointer as files.today.view.
    family.attachToday(files.today.view);
    return rc;
}

int map_list_pool_file(ListFamily &family, ListFamilyFiles &files, void *poolView)
{
    const ListFamilySpec &s = family.spec();
    const int rc = map_dat_file_at(poolView, files.poolName, uint32_t(s.cacheSlots) * uint32_t(s.blobSize), &files.pool);
    family.attachPool(files.pool.view);
    return rc;
}

void unmap_list_files(ListFamily &family, ListFamilyFiles &files)
{
    // Readers lose the views before the memory goes.
    family.attachToday(nullptr);
    family.attachPool(nullptr);
    unmap_data_file(&files.today);
    unmap_data_file(&files.pool);
}
