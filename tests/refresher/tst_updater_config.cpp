// The updater's settings reader and writer, and its log file.
#include "app_dir.h"
#include "err_info.h"
#include "fixed_text.h"
#include "package_fixture.h"
#include "temp_app_dir.h"
#include "updater_config.h"
#include "updater_state.h"

#include <QSettings>
#include <QtTest>

// Tests the reading and writing of para.ini, the reading of serverIP.ini and the log file, working
// on real files in a temporary folder. The functions under test leave their results in globals, so
// a test that depends on them calls enter() first and compares the globals afterwards.
class TestUpdaterConfig : public QObject {
    Q_OBJECT

    // M is the temporary folder, U its client/ folder.
    void enter(TempAppDir &dir)
    {
        // The log is written inside client/, so the folder has to exist before a test creates a
        // file there.
        QDir().mkpath(dir.file("client"));
        set_app_dir(dir.file("client"));
        // The settings are globals that outlive a test, and all tests run in one process; without
        // the reset, values read by one would reach the next.
        reset_updater_state();
    }

private slots:
    void folders()
    {
        TempAppDir dir;
        enter(dir);
        QCOMPARE(updater_dir(), dir.file("client") + "/");
        QCOMPARE(main_dir(), dir.path());
        // Extra slashes at the end must not count as a folder level: client// still has M as its
        // parent.
        set_app_dir(dir.file("client") + "//");
        QCOMPARE(main_dir(), dir.path());
    }

    void para_ini_defaults()
    {
        TempAppDir dir;
        enter(dir);
        // The folder holds no para.ini here, yet the read returns 1 and fills in the defaults
        // checked below.
        QCOMPARE(ReadParaIni(), 1);
        QCOMPARE(g_nLocalVersion, 0);
        QCOMPARE(fixed_bytes(g_szServerIp), QByteArray(DEFAULT_UPDATE_SERVER));
        QCOMPARE(g_nServerPort, 7719);
        QCOMPARE(g_proxy.nqiyong, 0);
        QCOMPARE(g_proxy.nport, 7719);
        QCOMPARE(fixed_bytes(g_proxy.ip), QByteArray(DEFAULT_UPDATE_SERVER));
        QCOMPARE(fixed_bytes(g_proxy.user), QByteArray());
        QCOMPARE(g_strErrInfoPath, dir.file("client/ErrInfo.txt"));
    }

    // The main program's own writer (QSettings) makes the file; names differ in case.
    void para_ini_as_main_program_writes_it()
    {
        TempAppDir dir;
        enter(dir);
        {
            // The inner block ends the life of this QSettings, whose destructor writes the file;
            // ReadParaIni below would otherwise run before the values are on disk.
            QSettings s(dir.file("para.ini"), QSettings::IniFormat);
            s.setValue("/VERSION/VERSION", 12);
            s.setValue("/UPDATE/IP", "10.1.2.3");  // no port key: the default stays
            s.setValue("/PROXY/NQIYONG", "1");
            s.setValue("/PROXY/ntype", "1");
            // The port is read from its leading digits, so 1080x is expected to give 1080.
            s.setValue("/PROXY/nport", "1080x");
            s.setValue("/PROXY/ip", "192.168.0.9");
            s.setValue("/PROXY/user", QString(40, 'u'));
            s.setValue("/PROXY/passwd", QString(31, 'p'));
        }
        ReadParaIni();
        QCOMPARE(g_nLocalVersion, 12);
        QCOMPARE(fixed_bytes(g_szServerIp), QByteArray("10.1.2.3"));
        QCOMPARE(g_nServerPort, 7719);
        QCOMPARE(g_proxy.nqiyong, 1);
        QCOMPARE(g_proxy.ntype, 1);
        QCOMPARE(g_proxy.nport, 1080);
        QCOMPARE(fixed_bytes(g_proxy.ip), QByteArray("192.168.0.9"));
        // Cut to 31 characters, terminated, the neighbour untouched.
        QCOMPARE(fixed_bytes(g_proxy.user), QByteArray(31, 'u'));
        QCOMPARE(g_proxy.user[31], '\0');
        QCOMPARE(fixed_bytes(g_proxy.passwd), QByteArray(31, 'p'));
    }

    void leading_decimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "7719" << 7719;
        QTest::newRow("trailing text") << "12abc" << 12;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("blanks") << "  42" << 42;
        // A number beyond the range of int stops at 2147483647 instead of wrapping round.
        QTest::newRow("too large") << "99999999999" << 2147483647;
    }
    void leading_decimal()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        // The leading :: picks the function under test; without it the name would mean this test
        // slot, which hides it inside the class.
        QCOMPARE(::leading_decimal(text), value);
    }

    void server_ini()
    {
        TempAppDir dir;
        enter(dir);
        dir.write("serverIP.ini", "[SERVER0]\r\nIP=1.1.1.1\r\nPORT=5600\r\n"
                                  "[server1]\r\nip=2.2.2.2\r\n"
                                  "[SERVER2]\r\nIp=3.3.3.3\r\nPort=7000\r\n");
        // Slot 5 has no section in the file, so this text must be gone after the read; the loop
        // below checks that the reader clears unused slots and doesn't merely leave them empty.
        g_strServerPort[5] = "stale";
        QCOMPARE(ReadServerIni(), 1);
        QCOMPARE(g_strServerIp[0], QString("1.1.1.1"));
        QCOMPARE(g_strServerPort[0], QString("5600"));
        QCOMPARE(g_strServerIp[1], QString("2.2.2.2"));
        // A section without a port gives an empty string, not the port of the section before it.
        QCOMPARE(g_strServerPort[1], QString());
        QCOMPARE(g_strServerIp[2], QString("3.3.3.3"));
        QCOMPARE(g_strServerPort[2], QString("7000"));
        for (int i = 3; i < SERVER_INI_COUNT; ++i) {
            QVERIFY(g_strServerIp[i].isEmpty());
            QVERIFY(g_strServerPort[i].isEmpty());
        }
    }

    void write_version_keeps_the_rest()
    {
        TempAppDir dir;
        enter(dir);
        {
            QSettings s(dir.file("para.ini"), QSettings::IniFormat);
            s.setValue("/VERSION/VERSION", 3);
            s.setValue("/PROXY/passwd", "secret");
        }
        QCOMPARE(WriteVersion(7), 0);
        QSettings s(dir.file("para.ini"), QSettings::IniFormat);
        QCOMPARE(s.value("/VERSION/VERSION").toInt(), 7);
        QCOMPARE(s.value("/PROXY/passwd").toString(), QString("secret"));
        // The file holds the proxy password, so after a write the group and others must not be
        // able to read it, nor others write it. The mask leaves the remaining bits unchecked.
        QCOMPARE(QFile(dir.file("para.ini")).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        ReadParaIni();
        QCOMPARE(g_nLocalVersion, 7);
    }

    void log_line_format()
    {
        // Every part is padded to a fixed width: 4 March gives 0304 and 89 ms gives 089. Four
        // blanks, the text in UTF-8 and CR LF follow.
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        QCOMPARE(err_info_line(when, QStringLiteral("开始接收数据")),
                 QByteArray("20260304-05:06:07-089    ") + QStringLiteral("开始接收数据").toUtf8() + "\r\n");
    }

    void log_append()
    {
        TempAppDir dir;
        enter(dir);
        ReadParaIni();
        AppendErrInfo("one");
        AppendErrInfo("two");
        const QByteArray log = dir.read("client/ErrInfo.txt");
        const QList<QByteArray> lines = log.split('\n');
        // Two lines that each end in a line feed split into three pieces, the last one empty.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].endsWith("    one\r"));
        QVERIFY(lines[1].endsWith("    two\r"));
        // A doubled CR would mean that the line end had been translated a second time on writing.
        QVERIFY(!log.contains("\r\r"));
    }

    void log_trim_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("after");
        // The limit itself is still allowed: 102400 bytes stay, and one byte more empties the
        // whole file rather than cutting it down. A size of -1 stands for no file, which the trim
        // must create empty.
        QTest::newRow("102400 kept") << 102400 << 102400;
        QTest::newRow("102401 emptied") << 102401 << 0;
        QTest::newRow("missing created") << -1 << 0;
    }
    void log_trim()
    {
        QFETCH(int, size);
        QFETCH(int, after);
        TempAppDir dir;
        enter(dir);
        ReadParaIni();
        if (size >= 0)
            dir.write("client/ErrInfo.txt", QByteArray(size, 'x'));
        TrimErrInfo();
        QVERIFY(QFile::exists(g_strErrInfoPath));
        QCOMPARE(QFileInfo(g_strErrInfoPath).size(), qint64(after));
    }
};

QTEST_GUILESS_MAIN(TestUpdaterConfig)
#include "tst_updater_config.moc"
