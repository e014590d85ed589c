// The turning-point composite family: the mapped list zonghe_xiaolv_today.dat (250 buy dates),
// the history cache over the pool zonghe_xiaolv_his.dat keyed by buy date, the two requests and
// the two threads. It is a list family of its own shape: no today request body, a fixed 30 s
// interval, and a history request that carries the latest cached day and the stock counts.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/zonghe_xiaolv.h"

#include <QString>

ListFamilySpec zonghe_xiaolv_spec();
ListFamily &zonghe_xiaolv_family();

// The names of the six turning models and of the six benchmark indexes, in their fixed order.
QString zonghe_model_name(int model);  // empty outside 0..5
QString zonghe_index_name(int index);

// Map zonghe_xiaolv_today.dat and then the pool zonghe_xiaolv_his.dat (map_all_dat_files).
int map_zonghe_xiaolv_files();
void unmap_zonghe_xiaolv_files();
int map_zonghe_xiaolv_today_file();
int map_zonghe_xiaolv_his_file();

// Copies the cached history of the buy date into out; out is untouched when nothing is cached
// (callers clear it first). Always 0.
int lookup_zonghe_xiaolv_his(int key, ZONGHE_XIAOLV_HIS_DATA *out);
// One history request for the buy date; the answer is stored only when the request succeeded
// and it is the history of that date. -1 without a connection, else the request's result.
int fetch_zonghe_xiaolv_his(int key);
// The today list as the page reads it, copied under the family's lock; false when not mapped.
bool copy_zonghe_xiaolv_today(ZONGHE_XIAOLV_DATA (&out)[ZONGHE_TODAY_RECORDS]);

class ZongHeXiaoLvThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit ZongHeXiaoLvThread(QObject *parent);
};

class ZongHeXiaoLvThread_HIS : public ListHisThread {
    Q_OBJECT
public:
    explicit ZongHeXiaoLvThread_HIS(QObject *parent);
    // The buy date to fetch.
    void setKey(int key) { setSid(QString::number(key)); }
    int key() const { return sid().toInt(); }
};
