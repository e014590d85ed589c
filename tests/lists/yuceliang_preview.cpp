// Shows the predicted-volume page, which no container of the main window places, against a
// running hubserver:   yuceliang_preview PORT [CODE]
// Its threads poll the view id of "量高能区", which the preview makes current.
#include "list_viewer.h"
#include "qyuceliang.h"
#include "view_ids.h"

int main(int argc, char **argv)
{
    return run_list_viewer(argc, argv, QStringLiteral("Qyuceliang"), VIEW_YUCELIANGCHUANYUENWAY,
                           [] { return new Qyuceliang; });
}
