// Download of a 50 MB update package from a local hubserver, with the real 100 ms pause
// before each chunk, against the floor that pause sets (chunks x 100 ms).
#include "update_fixture.h"
#include "update_thread.h"
#include "updater_state.h"
#include "ctl_codes.h"
#include "records/update_package.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Installation inst(1);
    const QString pkg = inst.make_package(50 * 1024 * 1024);
    HubProcess hub({}, package_settings(pkg, 2));
    if (!hub.started()) {
        std::fprintf(stderr, "hubserver did not start\n");
        return 1;
    }
    inst.set_update_server("127.0.0.1", hub.port(), 1);

    WorkerRun w;
    QElapsedTimer clock;
    // -1 means that the log line has not been seen. The check after the run relies on this for
    // begin and end.
    qint64 begin = -1, end = -1, done = -1;
    // The direct connection runs the lambda in the thread that emits the line, so the clock is
    // read at that moment and not when the main event loop gets to it. The lines are matched by
    // their exact text: if the start or end wording changes, the run is reported as failed.
    QObject::connect(w.thread.get(), &UpdateThread::logAdded, w.thread.get(), [&](const QString &line) {
        if (line == QStringLiteral("开始接收数据")) {
            clock.start();
            begin = 0;
        } else if (line == QStringLiteral("接收数据完毕！")) {
            end = clock.elapsed();
        } else if (line == QStringLiteral("等待重启软件")) {
            done = clock.elapsed();
        }
    }, Qt::DirectConnection);
    if (!w.run(600000) || begin < 0 || end < 0 || g_bUpdateOk != 1) {
        std::fprintf(stderr, "update failed: %s\n", qPrintable(w.last_status()));
        return 1;
    }
    const qint64 size = QFileInfo(inst.file("data.bin")).size();
    // Counts the chunk requests the server logged, so a chunk asked for twice raises the floor
    // too. For example, 100 requests give a floor of 10000 ms.
    const int chunks = hub.requestLog().count(CTL_DOWNLOAD_UPDATE_ZIP);
    const double floor_ms = chunks * 100.0;
    std::printf("package: %.1f MB in %d chunks of %d bytes\n", size / 1e6, chunks, UPDATE_CHUNK_BYTES);
    std::printf("download: %lld ms, floor %.0f ms (100 ms per chunk), ratio %.3f\n", end, floor_ms, end / floor_ms);
    std::printf("unpack, check and install: %lld ms\n", done - end);
    return 0;
}
