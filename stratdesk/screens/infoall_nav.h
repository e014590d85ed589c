// Where a double click on the combined-information table leads: one row per block whose family
// page has a history. A row names the main page (tool button and stack index), the tab of the
// page's container, the view id that tab shows, and the column of the value row whose date the
// family page selects in its history (-1: none). The family page is the list page on that tab.
#pragma once
#include <QString>
#include <cstdint>

class ListPage;

struct InfoallJump {
    int valueRow;    // 1, 3, 9, 11, 13
    int page;        // PageIndex of the main window
    int tab;         // tab place in the container
    int32_t viewId;  // the id the container's tab slot writes
    int dateColumn;  // column of the date to select in the history; -1: none
};

// The row a click on table row r acts on: a title row acts on its block's value row.
int infoall_value_row(int row);
// The jump of a value row; null for the rows that lead nowhere.
const InfoallJump *infoall_jump(int valueRow);
// Hands the market key (and the date to select, for a jump that has one) to the family page and
// opens its history tab.
void infoall_open_history(const InfoallJump &jump, ListPage *page, const QString &key, const QString &date);
