// The YOUXIANGGONGHAO family (power consumption). No page owns its threads; the screening
// thread also fills its today table, through fetch_youxianggonghao_today or under
// youxianggonghao_today_lock():
// its mapped files, history cache, requests and threads. Readers of the today table go through
// youxianggonghao_family().copyToday, which holds the family's lock; the history cache through
// lookup_youxianggonghao_his.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/youxianggonghao.h"

#include <QString>
#include <mutex>

// The mapped views (null while not mapped); set by the mappers, cleared by the unmapper.
extern YOUXIANGGONGHAO_DATA *g_pYOUXIANGGONGHAOToday;
extern YOUXIANGGONGHAO_HIS_DATA *g_pYOUXIANGGONGHAOHis;

ListFamily &youxianggonghao_family();
const ListFamilySpec &youxianggonghao_spec();

// Map youxianggonghao_today.dat and the pool youxianggonghao_his.dat (called by map_all_dat_files).
int map_youxianggonghao_files();
void unmap_youxianggonghao_files();
int map_youxianggonghao_today_file();
int map_youxianggonghao_his_file();

// Copies the cached history of code (the market key text) into out; out is untouched when
// nothing is cached (callers clear it first). Always 0.
int lookup_youxianggonghao_his(const char *code, YOUXIANGGONGHAO_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result.
int fetch_youxianggonghao_his(QString code);
// Slots of the history cache in use.
int youxianggonghao_his_count();

// The one lock of youxianggonghao_today.dat: every writer and reader of the mapped table holds
// it (the family's own today thread and copyToday take it themselves).
std::mutex &youxianggonghao_today_lock();
// One refresh of the today table (record 0 as the request, the answer copied in under the lock
// only on success); the request's result.
int fetch_youxianggonghao_today();

class YOUXIANGGONGHAOThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit YOUXIANGGONGHAOThread(QObject *parent);
};

class YOUXIANGGONGHAOThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit YOUXIANGGONGHAOThread_HIS(QObject *parent);
};
