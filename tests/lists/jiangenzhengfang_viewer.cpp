// Shows the "波段窗口" page against a running hubserver, for looking at it by eye:
//   jiangenzhengfang_viewer PORT [CODE]
#include "list_viewer.h"
#include "qjiangenzhengfang.h"
#include "view_ids.h"

int main(int argc, char **argv)
{
    return run_list_viewer(argc, argv, QStringLiteral("波段窗口"), VIEW_JIANGENZHENGFANG,
                           [] { return new QJiangEnZhengFang; });
}
