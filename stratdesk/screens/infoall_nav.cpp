/*
 * Leads from a clicked table row to its block's value row, then through a fixed table of jumps to
 * the family page's history.
 */
#include "infoall_nav.h"

#include "list_page.h"
#include "view_ids.h"

namespace {

// Space gates (row 5) and pressure and support (row 7) have no history: no row.
const InfoallJump kJumps[] = {
    {1, PAGE_2, 0, VIEW_JIANGENZHENGFANG, 16},
    {3, PAGE_2, 1, VIEW_SHIJIANMIDU, 12},
    {9, PAGE_4, 0, VIEW_KA4, -1},
    {11, PAGE_4, 2, VIEW_JUNZHI, -1},
    {13, PAGE_4, 3, VIEW_YUCELIANGCHUANYUENWAY, -1},
};

}  // namespace

// Title rows are even and sit just above their value rows: 4 gives 5, and 5 stays 5.
int infoall_value_row(int row) { return row % 2 == 0 ? row + 1 : row; }

const InfoallJump *infoall_jump(int valueRow)
{
    for (const InfoallJump &j : kJumps)
        if (j.valueRow == valueRow)
            return &j;
    return nullptr;
}

void infoall_open_history(const InfoallJump &jump, ListPage *page, const QString &key, const QString &date)
{
    // A jump with -1 leaves the page's selectDate as it was.
    if (jump.dateColumn >= 0)
        page->selectDate = date;
    page->showHistory(key);
}
