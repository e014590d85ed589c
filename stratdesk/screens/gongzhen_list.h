// The resonance list: g_gongzhen_list (7000 records in ordinary memory) and the thread that
// refreshes it while the resonance view is on screen. The table is the family's today table:
// the thread writes a successful answer into it under the family's lock, and the page reads it
// as a copy under the same lock, so a fill never sees half an answer.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/gongzhen.h"

extern GONGZHEN_DATA g_gongzhen_list[GONGZHEN_COUNT];

ListFamily &gongzhen_family();
const ListFamilySpec &gongzhen_spec();

// Sets the whole list to zero (under the family's lock); 0.
int clear_gongzhen_list();

class QGongZhenThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit QGongZhenThread(QObject *parent = nullptr);
};
