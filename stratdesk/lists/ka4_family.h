// The KA4 family (the "4KA" signal list): its mapped files, history cache, requests and
// threads. The KA4 page and the fund list page read the today table through
// ka4_family().copyToday and histories through lookup_4ka_his; both wake the threads.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/ka4.h"

#include <QString>

// The mapped views (null while not mapped); set by the mapper, cleared by the unmapper.
extern KA4_DATA *g_pKA4Today;
extern KA4_HIS_DATA *g_pKA4His;

ListFamily &ka4_family();
const ListFamilySpec &ka4_spec();

// Map 4ka_today.dat and the pool 4ka_his.dat (called by map_all_dat_files).
int map_4ka_files();
void unmap_4ka_files();
int map_4ka_today_file();
int map_4ka_his_file();

// Copies the cached history of code (the 8-character market key text) into out; out is
// untouched when nothing is cached (callers clear it first). Always 0.
int lookup_4ka_his(const char *code, KA4_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result. A 6-digit code is asked for by its market key; the caller's string is not changed.
int fetch_4ka_his(QString code);

// Both threads log how long each request took.
class KA4Thread : public ListTodayThread {
    Q_OBJECT
public:
    explicit KA4Thread(QObject *parent);

protected:
    int requestToday() override;
};

class KA4Thread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit KA4Thread_HIS(QObject *parent);

protected:
    int requestHis(const QString &code) override;
};
