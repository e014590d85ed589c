// Shows the K-line and intraday windows of one security against a running hubserver, for
// looking at them by eye:   chart_windows_viewer PORT CODE [welog]
// fetches the security's day line, intraday records and Gann-square history into the caches,
// then shows both windows side by side (and the WELOG dialog with "welog").
#include "chart_windows.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "jiangenzhengfang_family.h"
#include "list_demo_link.h"
#include "param_dialogs.h"
#include "sid_map.h"

#include <QApplication>
#include <QHBoxLayout>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: %s PORT CODE [welog]\n", argv[0]);
        return 2;
    }
    ListDemoLink link(atoi(argv[1]));
    if (!link.open())
        return 1;
    const QString code = QString::fromLatin1(argv[2]);
    QString key = code;
    printf("dayline %d fenshi %d history %d\n", fetch_dayline(key), fetch_fenshi_yn(code),
           fetch_jiangenzhengfang_his(sid6_to_sid8(code)));
    fflush(stdout);

    QWidget window;
    window.setWindowTitle(QStringLiteral("charts ") + code);
    QHBoxLayout *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    QKline *kline = new QKline(&window);
    QFline *fline = new QFline(&window);
    layout->addWidget(kline);
    layout->addWidget(fline);
    kline->setCode(code);
    fline->setCode(code);
    window.resize(1580, 960);
    window.show();
    std::unique_ptr<reset_welog_para_Dlg> welog;
    if (argc > 3 && QByteArray(argv[3]) == "welog") {
        welog = std::make_unique<reset_welog_para_Dlg>();
        welog->show();
    }
    return app.exec();
}
