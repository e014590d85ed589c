// The updater's worker against a real hubserver: a whole update of a temporary installation,
// the cases that need no download, the server order, and every way a package is refused
// with the installation left as it was.
#include "close_process.h"
#include "fake_clock.h"
#include "package_signature.h"
#include "update_fixture.h"
#include "update_thread.h"
#include "updater_state.h"
#include "ctl_codes.h"

#include <QtTest>

// Each test sets up the same chain: an Installation with a given version, a package, a HubProcess
// serving it as version 2, and a WorkerRun that runs the updater's thread. The order matters: the
// hub's settings need the package path, the installation needs the port of the started hub, and a
// snapshot to compare with is taken after all preparation and before the run. Outcomes are read
// from several sides: the shared flags, the status and log texts, the hub's own request log and
// the files on disk.
class TestUpdateWorker : public QObject {
    Q_OBJECT

    static int count_of(const QList<int> &log, int code) { return int(std::count(log.begin(), log.end(), code)); }

private slots:
    void full_update()
    {
        FakeClock clock;
        Installation inst(1);
        const QString pkg = inst.make_package();
        HubProcess hub({}, package_settings(pkg, 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        QVERIFY(inst.start_main_program());
        // The process must be visible under its path before the worker runs; otherwise the worker
        // might find nothing to stop and the check further down would prove little.
        QTRY_COMPARE(processes_running(inst.file("stratdesk")).size(), 1);

        WorkerRun w;
        QVERIFY(w.run());
        QCOMPARE(g_bUpdateOk.load(), 1);
        // A successful run asks for the dialog to close once, and restart_path() then names the
        // program to start.
        QCOMPARE(w.close->size(), 1);
        QCOMPARE(restart_path(), inst.file("stratdesk"));
        QCOMPARE(inst.installed_version(), 2);

        // Installed: every file of the package, the program still executable.
        QCOMPARE(read_file(inst.file("stratdesk")), read_file(pkg + "/stratdesk"));
        // Equal bytes are not enough: a copy that lost its execute bit could not be restarted.
        QVERIFY(QFileInfo(inst.file("stratdesk")).isExecutable());
        QCOMPARE(read_file(inst.file("readme.txt")), QByteArray("new readme"));
        QCOMPARE(read_file(inst.file("data.bin")), read_file(pkg + "/data.bin"));
        // The old program was stopped; nothing of the download is left in client/.
        QVERIFY(inst.main_program().waitForFinished(10000));
        QVERIFY(!QFile::exists(inst.file("client/client")));
        QVERIFY(!QFile::exists(inst.file("client/") + UNPACK_FOLDER));

        // Several chunks, the progress rising to 100.
        const int chunks = count_of(hub.requestLog(), CTL_DOWNLOAD_UPDATE_ZIP);
        // Counted from the hub's log, so it shows what was really requested. At least three chunks
        // are needed for the progress checks below to mean something.
        QVERIFY(chunks >= 3);
        const QList<int> progress = w.progress();
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        // A jump from 0 straight to 100 would also be sorted, so a value in between is asked for
        // as well.
        QVERIFY(std::any_of(progress.begin(), progress.end(), [](int p) { return p > 0 && p < 100; }));
        // One status with the file size belongs to each chunk requested.
        QVERIFY(w.statuses().filter("文件大小=").size() == chunks);
        QVERIFY(w.last_status().endsWith("接收数据完毕,等待重启软件......"));
        // The version lines stay at the head of the status while the text after them changes,
        // which is why other checks look only at its end.
        QVERIFY(w.last_status().startsWith("当前版本：1  \r\n最新版本：2\r\n"));
        const QStringList logs = w.logs();
        // The source literals are UTF-8, so they are converted explicitly before the comparison.
        for (const char *line : {"未使用网络代理", "开始获取服务器版本", "当前版本：1  最新版本：2", "开始接收数据",
                                 "接收数据完毕！", "等待重启软件"})
            QVERIFY2(logs.contains(QString::fromUtf8(line)), line);
        // data.bin was compared on disk above; finding it in the snapshot shows that snapshot()
        // takes in newly installed files, on which the unchanged-installation checks of the other
        // tests depend.
        QVERIFY(inst.snapshot().contains("data.bin"));
        QVERIFY(QString::fromUtf8(read_file(inst.file("client/ErrInfo.txt"))).contains("    等待重启软件\r\n"));
    }

    void already_current_data()
    {
        QTest::addColumn<int>("local");
        // Version 3 against the server's 2 must behave like equal versions: an older package is
        // never installed over a newer program.
        QTest::newRow("equal") << 2;
        QTest::newRow("higher") << 3;
    }
    void already_current()
    {
        QFETCH(int, local);
        FakeClock clock;
        Installation inst(local);
        HubProcess hub({}, package_settings(inst.make_package(), 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), local);
        QVERIFY(inst.start_main_program());
        const auto before = inst.snapshot();

        WorkerRun w;
        QVERIFY(w.run());
        QCOMPARE(g_bUpdateOk.load(), 1);
        QCOMPARE(w.close->size(), 1);
        // Having nothing to install is a success too, so the restart path is set and the close is
        // requested just as after an update.
        QCOMPARE(restart_path(), inst.file("stratdesk"));
        // The version alone decides; no part of the package may be fetched.
        QCOMPARE(count_of(hub.requestLog(), CTL_DOWNLOAD_UPDATE_ZIP), 0);
        QVERIFY(w.logs().contains("已经是最新版本，等待重启软件"));
        QCOMPARE(inst.snapshot(), before);
        // Unlike a full update, this path must leave the main program running.
        QCOMPARE(inst.main_program().state(), QProcess::Running);
    }

    // Empty entries and the update server's own address (on another port) are skipped.
    void alternative_servers()
    {
        FakeClock clock;
        Installation inst(1);
        HubProcess hub({}, package_settings(inst.make_package(64 * 1024), 2));
        QVERIFY(hub.started());
        // The first connection has to fail, or the alternatives would not be tried.
        inst.set_update_server("127.0.0.1", 1, 1);  // nothing listens there
        // The second entry has the port that works and is still skipped, since its address equals
        // the update server's. "localhost" reaches the same machine but is written differently, so
        // it is used: addresses are compared as text, not by what they resolve to.
        inst.set_alternatives({{"", hub.port()}, {"127.0.0.1", hub.port()}, {"localhost", hub.port()}});

        WorkerRun w;
        QVERIFY(w.run());
        QCOMPARE(g_bUpdateOk.load(), 1);
        QCOMPARE(inst.installed_version(), 2);
        const QStringList logs = w.logs();
        QVERIFY(logs.contains("ip=127.0.0.1,port=1 网络连接失败！"));
        // Filtering on the hub's port must leave exactly one line. A try of the empty or the
        // repeated address would add another.
        QCOMPARE(logs.filter(QString("port=%1 网络连接").arg(hub.port())),
                 QStringList{QString("ip=localhost,port=%1 网络连接成功！").arg(hub.port())});
        // The length is asked for once, by the single connection that came about.
        QCOMPARE(count_of(hub.requestLog(), CTL_LEN_UPDATE_ZIP), 1);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        // Only the end is compared because the version lines may precede it. A leading space in an
        // expected text ties the file name to its beginning, so a longer name with the same ending
        // does not match.
        QTest::addColumn<QString>("status");  // how the last status ends
        QTest::newRow("length 0") << "length 0" << " 获取文件大小为 0！";
        QTest::newRow("foreign program name") << "sname" << "CTL_LEN_UPDATE_ZIP 获取文件信息失败！";
        QTest::newRow("unsigned program") << "unsigned" << " stratdesk: 签名校验失败,未安装!";
        QTest::newRow("unsigned text file as the program") << "text program" << " stratdesk: 签名校验失败,未安装!";
        QTest::newRow("unsigned para.ini") << "para.ini" << " para.ini: 签名校验失败,未安装!";
        QTest::newRow("signed by another key") << "other key" << " stratdesk: 签名校验失败,未安装!";
        QTest::newRow("no trusted key") << "no key" << "更新签名公钥缺失,未安装!";
        QTest::newRow("chunk outside the package") << "chunk outside" << "接收数据出错";
        QTest::newRow("server dies mid-download") << "server dies" << "接收数据出错";
        QTest::newRow("entry with ../") << "dot-dot" << "解压缩失败!";
        QTest::newRow("entry with absolute name") << "absolute" << "解压缩失败!";
        QTest::newRow("corrupt entry") << "corrupt" << "解压缩失败!";
    }
    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        FakeClock clock;
        Installation inst(1);
        // The server that dies gets a package of 1200 KiB (1,228,800 bytes), so that there is a
        // longer download to break off; 64 KiB is enough for the other cases. The second argument
        // is false for "unsigned" alone.
        QString pkg = inst.make_package(kind == "server dies" ? 1200 * 1024 : 64 * 1024, kind != "unsigned");
        QByteArray extra;
        const QByteArray program = read_file(pkg + "/stratdesk");
        // Taken from the untouched package, so the archives built by hand below carry a program
        // with a valid signature and are refused for their other entry.
        const QByteArray signature = inst.key().sign(program);
        QTemporaryDir zips;
        if (kind == "length 0") {
            pkg = zips.filePath("empty");
            QVERIFY(write_file(pkg, QByteArray()));
        } else if (kind == "sname") {
            extra = "[update]\nsname=sh\n";
        } else if (kind == "other key") {
            SigningKey other;
            // Overwrites the signature made with the installation's key by one that is valid only
            // for another key.
            QVERIFY(other.sign_file(pkg + "/stratdesk"));
        } else if (kind == "text program") {
            // Text without an execute bit and without a signature: being no program must not spare
            // the file from the check.
            QVERIFY(write_file(pkg + "/stratdesk", "echo replaced\n", 0644));
            QFile::remove(pkg + "/stratdesk.sig");
        } else if (kind == "para.ini") {
            // Would send the next update check to another server.
            QVERIFY(write_file(pkg + "/para.ini", "[update]\nip=203.0.113.9\nport=7709\n"));
        } else if (kind == "no key") {
            // Removed before the snapshot is taken, so the comparison at the end is not disturbed.
            QVERIFY(QFile::remove(inst.file("client/") + UPDATE_PUBLIC_KEY_FILE));
        } else if (kind == "chunk outside") {
            extra = "fault=chunk_outside\n";
        } else if (kind == "server dies") {
            extra = "die_at_chunk=1\n";
        } else if (kind == "dot-dot" || kind == "absolute" || kind == "corrupt") {
            // Names that would land on M/stratdesk if they were followed.
            const QString hostile = kind == "dot-dot" ? "../../stratdesk" : inst.file("stratdesk");
            QList<ZipEntry> entries{{"refresher/stratdesk", program, 0755},
                                    {"refresher/stratdesk.sig", signature}};
            if (kind == "corrupt")
                entries << ZipEntry{"refresher/data.bin", QByteArray(8192, 'd'), 0644, false, true};
            else
                entries << ZipEntry{hostile, "hostile bytes", 0755};
            // From here pkg names a finished archive and no longer a folder.
            pkg = zips.filePath("package.zip");
            QVERIFY(make_zip(pkg, entries));
        }
        QByteArray settings = package_settings(pkg, 2);
        // The name is already in the settings and is changed in place, which relies on
        // package_settings writing exactly "sname=stratdesk". The fault switches are new keys and
        // are appended.
        if (kind == "sname")
            settings.replace("sname=stratdesk", "sname=sh");
        else
            settings += extra;
        HubProcess hub({}, settings);
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        QVERIFY(inst.start_main_program());
        const auto before = inst.snapshot();

        WorkerRun w;
        QVERIFY(w.run());
        QVERIFY2(w.last_status().endsWith(status), qPrintable(w.last_status()));
        QCOMPARE(g_bUpdateOk.load(), 0);
        // A refusal requests no close, in contrast to the two ways of succeeding.
        QCOMPARE(w.close->size(), 0);
        QCOMPARE(inst.snapshot(), before);
        // Still running, so the refusal must come before the step that stops the main program.
        QCOMPARE(inst.main_program().state(), QProcess::Running);
        QVERIFY(!QFile::exists(inst.file("client/") + UNPACK_FOLDER));
        // The end of the status is the same as for a server that dies; this log line tells the two
        // causes apart.
        if (kind == "chunk outside")
            QVERIFY(!w.logs().filter("数据块越界").isEmpty());
        // These two are decided by the answer about the file's length and name, so the download
        // must not even begin.
        if (kind == "length 0" || kind == "sname")
            QVERIFY(!w.logs().contains("开始接收数据"));
    }

    // A folder inside the package cannot be copied: the install stops there.
    void sub_folder_in_package()
    {
        FakeClock clock;
        Installation inst(1);
        const QString pkg = inst.make_package(64 * 1024);
        // x.txt is left unsigned, yet the expected status names the folder and speaks of saving,
        // not of a signature: the folder itself is what stops the install.
        QVERIFY(write_file(pkg + "/a_sub/x.txt", "in a folder"));
        HubProcess hub({}, package_settings(pkg, 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        const auto before = inst.snapshot();

        WorkerRun w;
        QVERIFY(w.run());
        QVERIFY2(w.last_status().endsWith(" a_sub: 接收数据完毕,保存失败......"), qPrintable(w.last_status()));
        QCOMPARE(g_bUpdateOk.load(), 0);
        QCOMPARE(inst.installed_version(), 1);
        QCOMPARE(inst.snapshot(), before);  // "a_sub" comes first: nothing was copied
    }

    // Whatever fails, and wherever in the package, the installation stays as it was: a folder
    // found by the check before anything is copied, a target that cannot be replaced after
    // other files already were.
    void all_or_nothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        // Both names sort behind data.bin, readme.txt and stratdesk, so in name order the ordinary
        // files come first. That makes this the harder counterpart of "a_sub" above.
        QTest::newRow("sub-folder after the files") << "folder" << " z_sub: 接收数据完毕,保存失败......";
        QTest::newRow("target cannot be replaced") << "target" << " zz: 接收数据完毕,保存失败......";
    }
    void all_or_nothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        FakeClock clock;
        Installation inst(1);
        const QString pkg = inst.make_package(64 * 1024);
        if (kind == "folder") {
            QVERIFY(write_file(pkg + "/z_sub/x.txt", "in a folder"));
            // Signed, so that no missing signature can be the cause of the failure.
            QVERIFY(inst.key().sign_file(pkg + "/z_sub/x.txt"));
        } else {
            QVERIFY(write_file(pkg + "/zz", "new zz"));
            QVERIFY(inst.key().sign_file(pkg + "/zz"));
            // The package brings a file named zz where the installation has a folder with content,
            // which a file cannot replace. Its signature is valid, so the failure arises during
            // the install itself and files already replaced have to be put back.
            QVERIFY(write_file(inst.file("zz/kept.txt"), "a folder in M"));
        }
        HubProcess hub({}, package_settings(pkg, 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        const auto before = inst.snapshot();
        // Lists M by name, hidden entries included, as a second check beside the snapshot.
        const QStringList entries_before = QDir(inst.main()).entryList(QDir::AllEntries | QDir::Hidden);

        WorkerRun w;
        QVERIFY(w.run());
        QVERIFY2(w.last_status().endsWith(status), qPrintable(w.last_status()));
        QCOMPARE(g_bUpdateOk.load(), 0);
        // The version must not move on when the install is undone, or the next check would take
        // the update as done.
        QCOMPARE(inst.installed_version(), 1);
        QCOMPARE(inst.snapshot(), before);
        // No temporary or moved-aside file is left behind either.
        QCOMPARE(QDir(inst.main()).entryList(QDir::AllEntries | QDir::Hidden), entries_before);
        if (kind == "target")
            QCOMPARE(read_file(inst.file("zz/kept.txt")), QByteArray("a folder in M"));
    }

    void closing_during_download()
    {
        FakeClock clock;
        Installation inst(1);
        HubProcess hub({}, package_settings(inst.make_package(), 2));
        QVERIFY(hub.started());
        inst.set_update_server("127.0.0.1", hub.port(), 1);
        // A second server is on offer, so it would show if the worker took the close for a failed
        // download and went on to the next address.
        inst.set_alternatives({{"localhost", hub.port()}});
        QVERIFY(inst.start_main_program());
        const auto before = inst.snapshot();

        WorkerRun w;
        // The direct connection runs the lambda inside the emit, on the worker's thread, so the
        // flag is set before the worker can go on. A queued call would wait for the thread
        // object's own event loop and might come after further chunks.
        connect(w.thread.get(), &UpdateThread::progressChanged, w.thread.get(), [](int percent) {
            // The initial 0 is passed over. The first value above it ends the run, which is why
            // exactly one chunk request is expected below.
            if (percent > 0)
                g_bExit = 1;
        }, Qt::DirectConnection);
        QVERIFY(w.run());
        QCOMPARE(count_of(hub.requestLog(), CTL_DOWNLOAD_UPDATE_ZIP), 1);
        QCOMPARE(count_of(hub.requestLog(), CTL_LEN_UPDATE_ZIP), 1);  // no other server tried
        QCOMPARE(g_bUpdateOk.load(), 0);
        QCOMPARE(inst.snapshot(), before);
        // An aborted download never reaches the point where the main program is stopped.
        QCOMPARE(inst.main_program().state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestUpdateWorker)
#include "tst_update_worker.moc"
