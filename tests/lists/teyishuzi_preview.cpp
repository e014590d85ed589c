// Shows the special-numbers page, which no page of the program holds, against a running
// hubserver (see list_viewer.h):
//   teyishuzi_preview PORT [CODE]
#include "list_viewer.h"
#include "qteyishuzi.h"
#include "view_ids.h"

int main(int argc, char **argv)
{
    return run_list_viewer(argc, argv, QStringLiteral("特异数字"), VIEW_TEYISHUZI, [] { return new QTeYiShuZi; });
}
