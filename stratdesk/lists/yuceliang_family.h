// The yuceliang family (predicted volume); it polls the view of "量高能区":
// its mapped files, history cache, requests and threads. Readers of the today table go through
// yuceliang_family().copyToday, which holds the family's lock; the history cache through
// lookup_yuceliang_his.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/yuceliang.h"

#include <QString>
#include <mutex>

// The mapped views (null while not mapped); set by the mappers, cleared by the unmapper.
extern YUCELIANG_DATA *g_pyuceliangToday;
extern YUCELIANG_HIS_DATA *g_pyuceliangHis;

ListFamily &yuceliang_family();
const ListFamilySpec &yuceliang_spec();

// Map yuceliang_today.dat and the pool yuceliang_his.dat (called by map_all_dat_files).
int map_yuceliang_files();
void unmap_yuceliang_files();
int map_yuceliang_today_file();
int map_yuceliang_his_file();

// Copies the cached history of code (the market key text) into out; out is untouched when
// nothing is cached (callers clear it first). Always 0.
int lookup_yuceliang_his(const char *code, YUCELIANG_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result.
int fetch_yuceliang_his(QString code);
// Slots of the history cache in use.
int yuceliang_his_count();

class yuceliangThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit yuceliangThread(QObject *parent);
};

class yuceliangThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit yuceliangThread_HIS(QObject *parent);
};
