// The TeYiShuZi family (special numbers: limit prices and top and bottom marks): its mapped
// files, history cache, requests and threads. Only its own page reads them; the files are
// mapped in every run all the same.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/teyishuzi.h"

#include <QString>

// The mapped views (null while not mapped); set by the mapper, cleared by the unmapper.
extern TEYISHUZI_DATA *g_pTeYiShuZiToday;
extern TEYISHUZI_HIS_DATA *g_pTeYiShuZiHis;

ListFamily &teyishuzi_family();
const ListFamilySpec &teyishuzi_spec();

// Map teyishuzi_today.dat and the pool teyishuzi_his.dat (called by map_all_dat_files).
int map_teyishuzi_files();
void unmap_teyishuzi_files();
int map_teyishuzi_today_file();
int map_teyishuzi_his_file();

// Copies the cached history of code (the 8-character market key text) into out; out is
// untouched when nothing is cached (callers clear it first). Always 0.
int lookup_teyishuzi_his(const char *code, TEYISHUZI_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result. A 6-digit code is asked for by its market key; the caller's string is not changed.
int fetch_teyishuzi_his(QString code);

class TeYiShuZiThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit TeYiShuZiThread(QObject *parent);
};

class TeYiShuZiThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit TeYiShuZiThread_HIS(QObject *parent);
};
