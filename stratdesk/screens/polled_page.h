// What the polled pages of this folder share: the spec of a list that a page polls whole with
// no request body, a security's name by its market key, and the frame of a page that shows its
// content in one tab.
#pragma once
#include "list_family.h"

#include <QString>

class QTabWidget;
class QWidget;

// A table of records of recordSize bytes fetched whole with no request body while viewId is on
// screen, more than the refresh interval after the last success; the page is told also when
// no connection is open (and then keeps what it shows).
ListFamilySpec polled_list_spec(const char *threadName, int32_t viewId, int32_t code, int32_t recordSize,
                                int32_t records);

// The name of a security by its 8-character key; empty when the key is not in the list.
QString sid_name_of_key(const QString &key);

// Lays page out around a new tab widget whose one untitled tab is content; returns the tab widget.
QTabWidget *single_tab_frame(QWidget *page, QWidget *content);
