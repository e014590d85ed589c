// The AK pick list: g_ak_list (34 rows in ordinary memory) and the thread that refreshes it
// while the AK view is on screen. As with the resonance list, the table is the family's today
// table, written whole under the family's lock and read by the page as a copy.
#pragma once
#include "list_family.h"
#include "list_threads.h"
#include "records/ak.h"

extern AK_DATA g_ak_list[AK_ROWS];

ListFamily &ak_family();
const ListFamilySpec &ak_spec();

// Sets the whole list to zero (under the family's lock); 0.
int clear_ak_list();

class QAkThread : public ListTodayThread {
    Q_OBJECT
public:
    explicit QAkThread(QObject *parent = nullptr);
};
