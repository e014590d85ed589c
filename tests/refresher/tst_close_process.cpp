// Stopping the main program: only processes running that very file, and only once they ended.
#include "close_process.h"
#include "package_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Uses copies of the system's sleep program under the name stratdesk, so real processes can be
// told apart by path. Two folders hold the same file name; a match by name alone would stop the
// third process too and fail the test.
class TestCloseProcess : public QObject {
    Q_OBJECT

    static bool copy_sleep(const QString &to)
    {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        // The mode is given because write_file's default of 0644 would leave a copy that cannot be
        // started.
        return !sleep.isEmpty() && write_file(to, read_file(sleep), 0755);
    }

private slots:
    void stops_only_that_program()
    {
        QTemporaryDir tmp;
        const QString main = tmp.filePath("M/stratdesk");
        const QString other = tmp.filePath("elsewhere/stratdesk");
        QVERIFY(copy_sleep(main));
        QVERIFY(copy_sleep(other));
        QProcess a, b, c;
        a.start(main, {"600"});
        b.start(main, {"600"});
        c.start(other, {"600"});
        QVERIFY(a.waitForStarted() && b.waitForStarted() && c.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(processes_running(main).size(), 2, 10000);

        QCOMPARE(Closeprocess("stratdesk", tmp.filePath("M")), 0);
        // Ended before Closeprocess returned: nothing of them runs any more.
        QVERIFY(processes_running(main).isEmpty());
        QVERIFY(a.waitForFinished(10000));
        QVERIFY(b.waitForFinished(10000));
        QCOMPARE(c.state(), QProcess::Running);
        QCOMPARE(processes_running(other).size(), 1);
        // This one was spared, so the test ends it itself instead of leaving it to sleep out its
        // 600 seconds.
        c.kill();
        c.waitForFinished();
    }

    void nothing_to_stop()
    {
        QTemporaryDir tmp;
        // Finding no process counts as success, 0; an empty program name is an error, -1.
        QCOMPARE(Closeprocess("stratdesk", tmp.path()), 0);
        QCOMPARE(Closeprocess(QString(), tmp.path()), -1);
    }
};

QTEST_GUILESS_MAIN(TestCloseProcess)
#include "tst_close_process.moc"
