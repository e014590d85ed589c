// The JunZhi family (moving-average rates by day, week, month and quarter):
// its mapped files, history cache, requests and threads. Readers of the today table go through
// junzhi_family().copyToday, which holds the family's lock; the history cache through
// lookup_junzhi_his.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/junzhi.h"

#include <QString>
#include <mutex>

// The mapped views (null while not mapped); set by the mappers, cleared by the unmapper.
extern JUNZHI_DATA *g_pJunZhiToday;
extern JUNZHI_HIS_DATA *g_pJunZhiHis;

ListFamily &junzhi_family();
const ListFamilySpec &junzhi_spec();

// Map junzhi_today.dat and the pool junzhi_his.dat (called by map_all_dat_files).
int map_junzhi_files();
void unmap_junzhi_files();
int map_junzhi_today_file();
int map_junzhi_his_file();

// Copies the cached history of code (the market key text) into out; out is untouched when
// nothing is cached (callers clear it first). Always 0.
int lookup_junzhi_his(const char *code, JUNZHI_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result.
int fetch_junzhi_his(QString code);
// Slots of the history cache in use.
int junzhi_his_count();

class JunZhiThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit JunZhiThread(QObject *parent);
};

class JunZhiThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit JunZhiThread_HIS(QObject *parent);
};
