// The ShiJianMiDu family (time resistance): its mapped files, history cache, requests and
// threads. Besides the family's own page, the fractal chart feed stores the histories of its
// batch answers here (store_shijianmidu_his, from its own thread) and reads their stamps, and
// the chart views read histories for their overlays; every access goes through the cache's lock.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/shijianmidu.h"

#include <QString>

// The mapped views (null while not mapped); set by the mapper, cleared by the unmapper.
extern SHIJIANMIDU_DATA *g_pShiJianMiDuToday;
extern SHIJIANMIDU_HIS_DATA *g_pShiJianMiDuHis;

ListFamily &shijianmidu_family();
const ListFamilySpec &shijianmidu_spec();

// Map shijianmidu_today.dat and the pool shijianmidu_his.dat (called by map_all_dat_files).
int map_shijianmidu_files();
void unmap_shijianmidu_files();
int map_shijianmidu_today_file();
int map_shijianmidu_his_file();

// Copies the cached history of code (the 8-character market key text) into out; out is
// untouched when nothing is cached (callers clear it first). Always 0. Any thread.
int lookup_shijianmidu_his(const char *code, SHIJIANMIDU_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result. A 6-digit code is asked for by its market key; the caller's string is not changed.
int fetch_shijianmidu_his(QString code);
// Stores a history received elsewhere under code ("999999" and other 6-digit codes: their
// market key; the caller's string is not changed). A code that is not a positive number
// stores nothing. -1 for a null blob, else 0. Any thread.
int store_shijianmidu_his(QString code, const SHIJIANMIDU_HIS_DATA *blob);

class ShiJianMiDuThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit ShiJianMiDuThread(QObject *parent);
};

class ShiJianMiDuThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit ShiJianMiDuThread_HIS(QObject *parent);
};
