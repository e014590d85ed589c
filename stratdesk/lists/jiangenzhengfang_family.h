// The JiangEnZhengFang family (Gann-square levels): its mapped files, history cache, requests
// and threads. Readers of the today table go through jiangenzhengfang_family().copyToday, which
// holds the family's lock; the history cache through lookup_jiangenzhengfang_his.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/jiangenzhengfang.h"

#include <QString>

// The mapped views (null while not mapped); set by the mapper, cleared by the unmapper.
extern JIANGENZHENGFANG_DATA *g_pJiangEnZhengFangToday;
extern JIANGENZHENGFANG_HIS_DATA *g_pJiangEnZhengFangHis;

ListFamily &jiangenzhengfang_family();
const ListFamilySpec &jiangenzhengfang_spec();

// Map jiangenzhengfang_today.dat and the pool jiangenzhengfang.dat (called by map_all_dat_files).
int map_jiangenzhengfang_files();
void unmap_jiangenzhengfang_files();
int map_jiangenzhengfang_today_file();
int map_jiangenzhengfang_his_file();

// Copies the cached history of code (the 8-character market key text) into out; out is
// untouched when nothing is cached (callers clear it first). Always 0.
int lookup_jiangenzhengfang_his(const char *code, JIANGENZHENGFANG_HIS_DATA *out);
// Fetches one security's history into the cache; -1 without a connection, else the request's
// result.
int fetch_jiangenzhengfang_his(QString code);
// Stores a history received elsewhere; -1 for a null blob, else 0.
int store_jiangenzhengfang_his(QString code, const JIANGENZHENGFANG_HIS_DATA *blob);

class JiangEnZhengFangThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit JiangEnZhengFangThread(QObject *parent);
};

class JiangEnZhengFangThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit JiangEnZhengFangThread_HIS(QObject *parent);
};
