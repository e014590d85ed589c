// The yuceliangchuanyuenway family (volume energy zones). Its records carry the code as an
// int32: the history request sends it so, and a history is stored under the answer's int32 code:
// its mapped files, history cache, requests and threads. Readers of the today table go through
// yuceliangchuanyuenway_family().copyToday, which holds the family's lock; the history cache through
// lookup_yuceliangchuanyuenway_his.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/yuceliangchuanyuenway.h"

#include <QString>
#include <mutex>

// The mapped views (null while not mapped); set by the mappers, cleared by the unmapper.
extern YUCELIANGCHUANYUENWAY_DATA *g_pyuceliangchuanyuenwayToday;
extern YUCELIANGCHUANYUENWAY_HIS_DATA *g_pyuceliangchuanyuenwayHis;

ListFamily &yuceliangchuanyuenway_family();
const ListFamilySpec &yuceliangchuanyuenway_spec();

// Map yuceliangchuanyuenway_today.dat and the pool yuceliangchuanyuenway_his.dat (called by map_all_dat_files).
int map_yuceliangchuanyuenway_files();
void unmap_yuceliangchuanyuenway_files();
int map_yuceliangchuanyuenway_today_file();
int map_yuceliangchuanyuenway_his_file();

// Copies the cached history of code (the market key text) into out; out is untouched when
// nothing is cached (callers clear it first). Always 0.
int lookup_yuceliangchuanyuenway_his(const char *code, YUCELIANGCHUANYUENWAY_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result.
int fetch_yuceliangchuanyuenway_his(QString code);
// Slots of the history cache in use.
int yuceliangchuanyuenway_his_count();

class yuceliangchuanyuenwayThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit yuceliangchuanyuenwayThread(QObject *parent);
};

class yuceliangchuanyuenwayThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit yuceliangchuanyuenwayThread_HIS(QObject *parent);
};
