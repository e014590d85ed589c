#include "infoall_nav.h"

#include "q4ka.h"
#include "qjiangenzhengfang.h"
#include "qpage2.h"
#include "qpage4.h"
#include "view_ids.h"

namespace {

void open_jiangenzhengfang(QpageBase *container, const QString &key, const QString &date)
{
    QJiangEnZhengFang *page = static_cast<Qpage2 *>(container)->m_pJiangEnZhengFang;
    if (!page)
        return;
    page->selectDate = date;
    page->showHistory(key);
}

void open_4ka(QpageBase *container, const QString &key, const QString &)
{
    if (Q4ka *page = static_cast<Qpage4 *>(container)->m_p4ka)
        page->showHistory(key);
}

// Space gates (row 5) and pressure and support (row 7) have no history: no row.
const InfoallJump kJumps[] = {
    {1, PAGE_2, 0, VIEW_JIANGENZHENGFANG, 16, open_jiangenzhengfang},
    {3, PAGE_2, 1, VIEW_SHIJIANMIDU, 12, nullptr},
    {9, PAGE_4, 0, VIEW_KA4, -1, open_4ka},
    {11, PAGE_4, 2, VIEW_JUNZHI, -1, nullptr},
    {13, PAGE_4, 3, VIEW_YUCELIANGCHUANYUENWAY, -1, nullptr},
};

}  // namespace

int infoall_value_row(int row) { return row % 2 == 0 ? row + 1 : row; }

const InfoallJump *infoall_jump(int valueRow)
{
    for (const InfoallJump &j : kJumps)
        if (j.valueRow == valueRow)
            return &j;
    return nullptr;
}
