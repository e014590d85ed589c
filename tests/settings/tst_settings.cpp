/*
 * Runs the settings loader and the proxy store against INI files in a temporary program folder and
 * checks the globals they fill. Each test makes its own TempAppDir first, then puts its files or
 * keys there, or lets a script write them, and reads them back through load_settings() or
 * read_proxy_settings(). The globals belong to the whole process and outlast a test, so some tests
 * set or clear them before reading.
 */
#include "fixed_text.h"
#include "globals.h"
#include "settings.h"
#include "temp_app_dir.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void moduleFloors_data();
    void moduleFloors();
    void jinri_data();
    void jinri();
    void missingKeysReplaceInitialValues();
    void serverList();
    void proxyFieldLimits_data();
    void proxyFieldLimits();
    void proxyRoundTripAndPermissions();
    void selectAutoMissingMeansAutomatic();
    void demoLoginModeEveryRun();
};

void TstSettings::moduleFloors_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("fenxing");
    QTest::addColumn<int>("module");
    QTest::newRow("no keys") << QByteArray() << 1000 << 60;
    // Numbers under the floor are raised to it, negative ones too: 299 and -5 both give 300.
    QTest::newRow("fenxing 299") << QByteArray("[MODULE]\nfenxing=299\n") << 300 << 60;
    QTest::newRow("fenxing -5") << QByteArray("[MODULE]\nfenxing=-5\n") << 300 << 60;
    QTest::newRow("fenxing 300") << QByteArray("[MODULE]\nfenxing=300\n") << 300 << 60;
    // Zero counts as not set: it gives the 1000 of a missing key, not the floor of 300 that -5
    // gets.
    QTest::newRow("fenxing 0") << QByteArray("[MODULE]\nfenxing=0\n") << 1000 << 60;
    QTest::newRow("module 59") << QByteArray("[MODULE]\nmodule=59\n") << 1000 << 60;
    QTest::newRow("module 61") << QByteArray("[MODULE]\nmodule=61\n") << 1000 << 61;
    // 60 is both the floor and the value without a key, so 59 and unreadable text end alike.
    QTest::newRow("module text") << QByteArray("[MODULE]\nmodule=abc\n") << 1000 << 60;
}

void TstSettings::moduleFloors()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, fenxing);
    QFETCH(int, module);
    TempAppDir dir;
    dir.write("para.ini", ini);
    load_settings();
    QCOMPARE(g_update_time_fenxing, fenxing);
    QCOMPARE(g_update_time_module, module);
}

void TstSettings::jinri_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << QByteArray() << 1;
    // A key with no text reads like an absent one and gives 1, while a written 0 is kept as 0.
    QTest::newRow("empty") << QByteArray("[FENXING]\nJINRI=\n") << 1;
    QTest::newRow("zero") << QByteArray("[FENXING]\nJINRI=0\n") << 0;
    QTest::newRow("two") << QByteArray("[FENXING]\nJINRI=2\n") << 2;
}

void TstSettings::jinri()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, expected);
    TempAppDir dir;
    dir.write("para.ini", ini);
    load_settings();
    QCOMPARE(g_fenxing_jinri, expected);
}

// Loading must overwrite each global even when its key is missing: port and default code become
// empty and the flag 0, while the keys present in the two files are taken over.
void TstSettings::missingKeysReplaceInitialValues()
{
    TempAppDir dir;
    dir.write("para.ini", "[VERSION]\nVERSION=12\n[LOGIN_JIEMIAN]\nnIndex=1\n");
    dir.write("userinfo.ini", "[USERID]\nUSERID=alice\n");
    load_settings();
    QCOMPARE(chosen_server().port, QString());  // not the initial "5600"
    QCOMPARE(g_strDefaultCode1, QString());
    QCOMPARE(g_fenxing_bs_biaozhi, 0);
    QCOMPARE(g_version, 12);
    QCOMPARE(g_login_mode, 1);
    QCOMPARE(g_strLastUser, QStringLiteral("alice"));
    // Without a key for it, the sound path points into the program folder.
    QCOMPARE(g_strGongGaoSoundPath, dir.file("sound/iPhone.wav"));
}

void TstSettings::serverList()
{
    TempAppDir dir;
    // SERVER1 is missing here, so slot 1 must be empty and host2 must still land in slot 2: the
    // section number picks the slot, not the order in the file.
    dir.write("serverIP.ini", "[SERVER0]\nIP=10.0.0.1\nPORT=7001\n[SERVER2]\nIP=host2\nPORT=7003\n"
                              "[SERVER3]\nIP=ignored\nPORT=1\n");
    load_settings();
    QCOMPARE(g_server_ip[0], QStringLiteral("10.0.0.1"));
    QCOMPARE(g_server_port[0], QStringLiteral("7001"));
    QCOMPARE(g_server_ip[1], QString());
    QCOMPARE(g_server_ip[2], QStringLiteral("host2"));
    QCOMPARE(g_server_ip[3], QString());  // only g_server_count servers are read
}

void TstSettings::proxyFieldLimits_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("ipTaken");
    QTest::addColumn<bool>("userTaken");
    // 63 and 31 bytes are the longest values taken. One byte more leaves the field empty instead
    // of cutting the text.
    QTest::newRow("63 chars taken") << QString(63, 'a') << QString(31, 'u') << true << true;
    QTest::newRow("64 chars left empty") << QString(64, 'a') << QString(32, 'u') << false << false;
    // 16 Chinese characters are 32 GBK bytes: too long, although only 16 characters.
    QTest::newRow("GBK bytes count") << QStringLiteral("127.0.0.1") << QString(16, QChar(0x4E2D)) << true << false;
    // 15 characters make 30 GBK bytes, within the limit of 31.
    QTest::newRow("15 Chinese fit") << QStringLiteral("127.0.0.1") << QString(15, QChar(0x4E2D)) << true << true;
}

void TstSettings::proxyFieldLimits()
{
    QFETCH(QString, ip);
    QFETCH(QString, user);
    QFETCH(bool, ipTaken);
    QFETCH(bool, userTaken);
    TempAppDir dir;
    ini_write(IniFile::Para, "/PROXY/ip", ip);
    ini_write(IniFile::Para, "/PROXY/user", user);
    ini_write(IniFile::Para, "/PROXY/nqiyong", "1");
    read_proxy_settings();
    // A rejected ip or user must not stop the other fields from being read.
    QCOMPARE(g_proxy.nqiyong, 1);
    QCOMPARE(QString::fromLatin1(fixed_bytes(g_proxy.ip)), ipTaken ? ip : QString());
    QCOMPARE(from_gbk_field(g_proxy.user), userTaken ? user : QString());
}

void TstSettings::proxyRoundTripAndPermissions()
{
    TempAppDir dir;
    g_proxy = ProxyRecord{};
    g_proxy.nqiyong = 1;
    g_proxy.ntype = 1;
    g_proxy.nport = 1080;
    set_fixed_bytes(g_proxy.ip, QByteArray("127.0.0.1"));
    set_fixed_bytes(g_proxy.user, to_gbk(QStringLiteral("用户")));
    // A semicolon and a quote have a meaning of their own in INI text, so the password survives
    // only if writing and reading treat them alike.
    set_fixed_bytes(g_proxy.passwd, QByteArray("s3cret;\"x"));
    g_select_index = 2;
    g_select_auto = -1;
    save_proxy_settings();
    // The file now holds a password, so both the group and the other read bits must be off.
    QCOMPARE(QFile::permissions(dir.file("para.ini")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    const ProxyRecord saved = g_proxy;
    // Everything is cleared before reading, so matching values can only have come from the file.
    g_proxy = ProxyRecord{};
    g_select_index = g_select_auto = 0;
    read_proxy_settings();
    // memcmp also covers the bytes behind the end of each text, so the reader must leave them just
    // as they were saved.
    QCOMPARE(memcmp(&g_proxy, &saved, sizeof saved), 0);
    QCOMPARE(g_select_index, 2);
    QCOMPARE(g_select_auto, -1);
    ProxyRecord copy;
    // With nqiyong 1 the caller's record is filled and its address returned; with 2 the result is
    // null.
    QVERIFY(proxy_for_open(&copy) == &copy);
    QCOMPARE(memcmp(&copy, &saved, sizeof saved), 0);
    g_proxy.nqiyong = 2;
    QVERIFY(proxy_for_open(&copy) == nullptr);
}

void TstSettings::selectAutoMissingMeansAutomatic()
{
    TempAppDir dir;
    // Starts from 7, so that the 0 below proves the load wrote the value.
    g_select_auto = 7;
    load_settings();
    QCOMPARE(g_select_auto, 0);
    QCOMPARE(g_select_index, 0);
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"

// The demo folder's settings as scripts/demo.sh writes them on each run: the login mode asked
// for, or the default one again, whatever an earlier run left in para.ini.
void TstSettings::demoLoginModeEveryRun()
{
    TempAppDir dir;
    auto run = [&dir](const QString &mode) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Drops a LOGIN_MODE inherited from the caller, so an empty mode reaches the script as an
        // unset variable.
        env.remove("LOGIN_MODE");
        if (!mode.isEmpty())
            env.insert("LOGIN_MODE", mode);
        p.setProcessEnvironment(env);
        p.start(QString::fromUtf8(DEMO_SETTINGS_SCRIPT), {dir.path(), "7709"});
        // The exit code means something only after a normal exit, so time-out and crash are ruled
        // out first.
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // All runs share one folder, so each meets the para.ini of the one before: the empty mode
    // after 1 must bring back 0, and repeating 1 must keep 1.
    for (const QString &mode : {"", "1", "1", "", "0", "1"}) {
        QVERIFY(run(mode));
        load_settings();
        QCOMPARE(g_login_mode, mode == "1" ? 1 : 0);
        QCOMPARE(g_serverip1, QString("127.0.0.1"));
        QCOMPARE(g_port, QString("7709"));
    }
}
