/*
 * Drives run_startup() with scripted steps and checks which steps ran, in which order, and the
 * exit code. Each override in ScriptedSteps notes its name in ran and gives the answer set by the
 * test, so no real dialog or main window opens. The version in para.ini and the one the login step
 * leaves in g_userInfo decide between going on and handing off to the updater. Start-up also
 * cleans up files and sets the style, which the later tests check in a temporary folder.
 */
#include "globals.h"
#include "startup.h"
#include "temp_app_dir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Start-up steps that record what ran and answer as the test says.
struct ScriptedSteps : StartupSteps {
    int login_result = QDialog::Accepted;
    int server_version = 0;
    int disclosure_result = QDialog::Accepted;
    // When true, the updater step is noted and then also carried out by the base class.
    bool real_hand_off = false;
    QStringList ran;

    int run_login(int mode) override
    {
        ran << QStringLiteral("login%1").arg(mode);
        // The server version arrives as a side effect of the login, so without a login step
        // g_userInfo stays as init() left it.
        g_userInfo.server_version = server_version;
        return login_result;
    }
    void map_and_sync() override { ran << "map"; }
    int run_disclosure() override
    {
        ran << "disclosure";
        return disclosure_result;
    }
    int run_main_window(QApplication &) override
    {
        ran << "main";
        // Differs from the 0 of the early exits, so the exit code shows that the main window's
        // result was passed through.
        return 7;
    }
    void hand_off_to_updater() override
    {
        ran << "updater";
        if (real_hand_off)
            StartupSteps::hand_off_to_updater();
    }
};

}  // namespace

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so no server version carries
    // over.
    void init() { g_userInfo = USER_INFO{}; }
    void exitPaths_data();
    void exitPaths();
    void newerVersionEmptiesDatAndStartsUpdater();
    void debugInfoFileRemovedButNotFolder();
    void styleSheetFromBundle();
};

void TstStartup::exitPaths_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("login");
    QTest::addColumn<int>("serverVersion");
    QTest::addColumn<int>("disclosure");
    QTest::addColumn<QStringList>("ran");
    QTest::addColumn<int>("exitCode");
    const QByteArray v10 = "[VERSION]\nVERSION=10\n";
    QTest::newRow("login key missing: password dialog")
        << v10 << int(QDialog::Accepted) << 10 << int(QDialog::Accepted)
        << QStringList{"login0", "map", "disclosure", "main"} << 7;
    QTest::newRow("phone login") << v10 + "[LOGIN_JIEMIAN]\nnIndex=1\n" << int(QDialog::Accepted) << 0
                                 << int(QDialog::Accepted) << QStringList{"login1", "map", "disclosure", "main"} << 7;
    // No login step runs, so the 99 never reaches g_userInfo and no update starts.
    QTest::newRow("no login") << v10 + "[LOGIN_JIEMIAN]\nnIndex=2\n" << int(QDialog::Accepted) << 99
                              << int(QDialog::Accepted) << QStringList{"map", "disclosure", "main"} << 7;
    QTest::newRow("login rejected") << v10 << int(QDialog::Rejected) << 0 << int(QDialog::Accepted)
                                    << QStringList{"login0"} << 0;
    // 11 is above the local 10: the updater step follows the login at once, nothing is mapped and
    // the exit code is 0.
    QTest::newRow("newer version") << v10 << int(QDialog::Accepted) << 11 << int(QDialog::Accepted)
                                   << QStringList{"login0", "updater"} << 0;
    QTest::newRow("older server version goes on") << v10 << int(QDialog::Accepted) << 9 << int(QDialog::Accepted)
                                                  << QStringList{"login0", "map", "disclosure", "main"} << 7;
    // The data is already mapped when the disclosure is refused; the main window must not run, and
    // the exit code is 0.
    QTest::newRow("disclosure rejected") << v10 << int(QDialog::Accepted) << 10 << int(QDialog::Rejected)
                                         << QStringList{"login0", "map", "disclosure"} << 0;
}

void TstStartup::exitPaths()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, login);
    QFETCH(int, serverVersion);
    QFETCH(int, disclosure);
    QFETCH(QStringList, ran);
    QFETCH(int, exitCode);
    TempAppDir dir;
    dir.write("para.ini", ini);
    ScriptedSteps steps;
    steps.login_result = login;
    steps.server_version = serverVersion;
    steps.disclosure_result = disclosure;
    QCOMPARE(run_startup(*qApp, steps), exitCode);
    QCOMPARE(steps.ran, ran);
    // Whichever path was taken, the shared client handle must be null once start-up has returned.
    QVERIFY(g_pclient_handle.load() == nullptr);
}

void TstStartup::newerVersionEmptiesDatAndStartsUpdater()
{
    TempAppDir dir;
    dir.write("para.ini", "[VERSION]\nVERSION=3\n");
    dir.write("dat/module_sid.dat", QByteArray(64, 'x'));
    dir.write("dat/4ka_today.dat", QByteArray(64, 'y'));
    dir.write("dat/keep/inner.txt", "sub-folders stay");
    // A stand-in updater that records the folder it was started in.
    dir.write("client/refresher", "#!/bin/sh\npwd > started_in.txt\n");
    // The script can be started as a program only with the execute bit set.
    QFile::setPermissions(dir.file("client/refresher"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
    ScriptedSteps steps;
    steps.server_version = 4;
    steps.real_hand_off = true;
    QCOMPARE(run_startup(*qApp, steps), 0);
    // Only files directly in dat are removed; the sub-folder and its content stay.
    QCOMPARE(QDir(dir.file("dat")).entryList(QDir::Files), QStringList());
    QVERIFY(QFile::exists(dir.file("dat/keep/inner.txt")));
    // The updater is a separate process that may still be running when run_startup() returns, so
    // its output is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.file("client/started_in.txt")), 10000);
    // The shell creates the file before pwd fills it, so the content needs its own wait.
    // canonicalPath() resolves links in the temporary path.
    QTRY_COMPARE_WITH_TIMEOUT(dir.read("client/started_in.txt").trimmed(),
                              QDir(dir.file("client")).canonicalPath().toUtf8(), 10000);
}

void TstStartup::debugInfoFileRemovedButNotFolder()
{
    {
        // The block ends the first folder's life before the second one is set up.
        TempAppDir dir;
        dir.write("DebugInfo.txt", "old");
        ScriptedSteps steps;
        run_startup(*qApp, steps);
        QVERIFY(!QFile::exists(dir.file("DebugInfo.txt")));
    }
    {
        TempAppDir dir;
        QDir(dir.path()).mkdir("DebugInfo.txt");
        ScriptedSteps steps;
        run_startup(*qApp, steps);
        QVERIFY(QFileInfo(dir.file("DebugInfo.txt")).isDir());
    }
}

void TstStartup::styleSheetFromBundle()
{
    TempAppDir dir;
    // The application object is shared by all tests, so a sheet left by an earlier start-up has to
    // go first.
    qApp->setStyleSheet(QString());
    ScriptedSteps steps;
    run_startup(*qApp, steps);
    QVERIFY(qApp->styleSheet().contains("QMenu::item:selected"));
    QVERIFY(qApp->styleSheet().contains("#654321"));
    QCOMPARE(QApplication::font().pixelSize(), 15);
}

// Creates the application object that qApp refers to in the tests.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
