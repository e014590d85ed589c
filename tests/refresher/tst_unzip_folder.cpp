// Unpacking: folders created as needed, every entry kept inside the destination, failures
// (missing archive, corrupt entry) reported as 0.
#include "package_fixture.h"
#include "unzip_folder.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets a list of entries travel through QVariant, which addColumn and QFETCH need for the
// "entries" column of extract_data. The macro has to stand at global scope, ahead of the code that
// uses the type.
Q_DECLARE_METATYPE(QList<ZipEntry>)

class TestUnzipFolder : public QObject {
    Q_OBJECT
private slots:
    void folder_chain()
    {
        QTemporaryDir tmp;
        // Three levels are missing at once; a plain mkdir of the last one would fail.
        const QString deep = tmp.filePath("a/b/c");
        QVERIFY(!FolderExists(deep));
        QVERIFY(CreateFolderChain(deep));
        QVERIFY(FolderExists(deep));
        QVERIFY(FolderExists(tmp.filePath("a/b")));
        // Existing: nothing created, the result says so.
        QVERIFY(!CreateFolderChain(deep + "/"));
        QVERIFY(!FolderExists(tmp.filePath("missing")));
    }

    void safe_paths_data()
    {
        // The rows fix how a stored name is rewritten. A backslash separates like a slash, and "."
        // parts vanish without a flag. A ".." part is dropped, not resolved, so
        // "refresher/../../evil" gives "refresher/evil" and not "evil". A leading slash or a drive
        // such as "C:" is removed as well, and these last three cases set the flag.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("unsafe");
        QTest::newRow("plain") << "refresher/stratdesk" << "refresher/stratdesk" << false;
        QTest::newRow("backslash") << "refresher\\a.txt" << "refresher/a.txt" << false;
        QTest::newRow("dot") << "./refresher/./a" << "refresher/a" << false;
        QTest::newRow("parent") << "../../evil" << "evil" << true;
        QTest::newRow("inner parent") << "refresher/../../evil" << "refresher/evil" << true;
        QTest::newRow("absolute") << "/tmp/evil" << "tmp/evil" << true;
        QTest::newRow("drive") << "C:\\Windows\\evil" << "Windows/evil" << true;
        // Nothing remains of such a name, so the path is empty.
        QTest::newRow("only parents") << "../.." << "" << true;
    }
    void safe_paths()
    {
        QFETCH(QString, stored);
        QFETCH(QString, path);
        QFETCH(bool, unsafe);
        // Starts as the opposite of the expected value, so the check passes only if the function
        // writes the flag in both cases, also when the name is harmless.
        bool bad = !unsafe;
        QCOMPARE(safe_entry_path(stored, &bad), path);
        QCOMPARE(bad, unsafe);
    }

    void extract_data()
    {
        // The result is 1 for success and 0 for failure, and unsafe counts flagged names. The two
        // are independent: a name that had to be rewritten raises the count while the result stays
        // 1.
        QTest::addColumn<QList<ZipEntry>>("entries");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("files");  // relative to the destination
        QTest::addColumn<int>("unsafe");
        const QByteArray text = "hello package";
        // Covers a pure folder entry (the name ends in a slash), a deflated program with mode 0755
        // and a stored text with 0644, so both compression methods and both kinds of mode pass
        // through one archive.
        QTest::newRow("refresher folder")
            << QList<ZipEntry>{{"refresher/", {}}, {"refresher/stratdesk", "ELF", 0755}, {"refresher/readme.txt", text, 0644, false}}
            << 1 << QStringList{"refresher/stratdesk", "refresher/readme.txt"} << 0;
        QTest::newRow("sub-folder") << QList<ZipEntry>{{"refresher/sub/deep/x.txt", text}} << 1
                                    << QStringList{"refresher/sub/deep/x.txt"} << 0;
        QTest::newRow("empty archive") << QList<ZipEntry>{} << 1 << QStringList{} << 0;
        QTest::newRow("dot-dot stays inside") << QList<ZipEntry>{{"../../outside.txt", text}} << 1
                                              << QStringList{"outside.txt"} << 1;
        QTest::newRow("absolute stays inside") << QList<ZipEntry>{{"/tmp/outside.txt", text}} << 1
                                               << QStringList{"tmp/outside.txt"} << 1;
        // Stored, not deflated, because make_zip can damage stored entries only. The intact entry
        // ahead of it is expected to stay unpacked although the result is 0.
        QTest::newRow("corrupt entry") << QList<ZipEntry>{{"refresher/a.txt", text}, {"refresher/b.bin", QByteArray(4096, 'b'), 0644, false, true}}
                                       << 0 << QStringList{"refresher/a.txt"} << 0;
    }
    void extract()
    {
        QFETCH(QList<ZipEntry>, entries);
        QFETCH(int, result);
        QFETCH(QStringList, files);
        QFETCH(int, unsafe);
        QTemporaryDir tmp;
        const QString zip = tmp.filePath("pkg.zip");
        QVERIFY(make_zip(zip, entries));
        const QString dest = tmp.filePath("top/client/unpack");  // missing levels are created
        UnzipReport report;
        QCOMPARE(UnzipToFolder(dest, zip, &report), result);
        QCOMPARE(report.unsafe_names.size(), unsafe);
        // Files are looked up below dest, so a rewritten name has to arrive there:
        // "../../outside.txt" as dest/outside.txt, "/tmp/outside.txt" as dest/tmp/outside.txt.
        for (const QString &f : files)
            QVERIFY2(QFileInfo(dest + "/" + f).isFile(), qPrintable(f));
        // Nothing lands beside the destination or above it.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"pkg.zip", "top"}));
        QCOMPARE(QDir(tmp.filePath("top/client")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"unpack"}));
        if (result == 0)  // the corrupt entry is not left half-written
            QVERIFY(!QFile::exists(dest + "/refresher/b.bin"));
        // The mode stored in the archive has to reach the disk: 0755 gives the owner the execute
        // bit, 0644 must not.
        for (const ZipEntry &e : entries) {
            if (!e.corrupt && e.name == "refresher/stratdesk") {
                QCOMPARE(read_file(dest + "/" + e.name), e.data);
                QVERIFY(QFileInfo(dest + "/" + e.name).permissions() & QFileDevice::ExeOwner);
            }
            if (e.name == "refresher/readme.txt")
                QVERIFY(!(QFileInfo(dest + "/" + e.name).permissions() & QFileDevice::ExeOwner));
        }
    }

    void failures()
    {
        QTemporaryDir tmp;
        // Empty arguments are refused like a missing archive; the report argument can be left out.
        QCOMPARE(UnzipToFolder(QString(), tmp.filePath("x.zip")), 0);
        QCOMPARE(UnzipToFolder(tmp.filePath("d"), QString()), 0);
        QCOMPARE(UnzipToFolder(tmp.filePath("d"), tmp.filePath("missing.zip")), 0);
        // This file exists and can be read, so the failure has to come from its content.
        QVERIFY(write_file(tmp.filePath("junk.zip"), "this is not a zip archive"));
        QCOMPARE(UnzipToFolder(tmp.filePath("d"), tmp.filePath("junk.zip")), 0);
    }
};

QTEST_GUILESS_MAIN(TestUnzipFolder)
#include "tst_unzip_folder.moc"
