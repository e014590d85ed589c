// The data files under dat/: sizes, growth, failures, persistence and the family plug-in.
#include "dat_files.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <cstring>
#include <sys/stat.h>

namespace {

// A stand-in family that owns zonghe_xiaolv's files, as a real family's code would.
char *s_zonghe_today = nullptr;
char *s_zonghe_his = nullptr;
// Each handle set remembers which pointer it was mapped for, so unmapping through it also sets
// that pointer back to null.
DatHandles s_h_today{}, s_h_his{};
int s_maps = 0, s_unmaps = 0;

// Called by map_all_dat_files once the family is registered; the counter lets the test see that it
// ran once.
int map_zonghe()
{
    ++s_maps;
    map_dat_file(&s_zonghe_today, "zonghe_xiaolv_today.dat", dat_file_size("zonghe_xiaolv_today.dat"), &s_h_today);
    map_dat_file(&s_zonghe_his, "zonghe_xiaolv_his.dat", dat_file_size("zonghe_xiaolv_his.dat"), &s_h_his);
    return 0;
}

void unmap_zonghe()
{
    ++s_unmaps;
    unmap_data_file(&s_h_today);
    unmap_data_file(&s_h_his);
}

// Bytes the file really occupies: st_blocks counts units of 512 bytes whatever the file system's
// block size. A path that cannot be examined gives -1.
qint64 disk_bytes(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

}  // namespace

class TstDatFiles : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after each test function, also one that returned early at a failed check,
    // so no mapping is carried into the next test.
    void cleanup() { unmap_all_dat_files(); }

    void mapsAllThirtyFilesAtTheirSizes()
    {
        TempAppDir app;
        // The folder is absent at the start, so mapping has to create it as well as the files.
        QVERIFY(!QDir(app.file("dat")).exists());
        QCOMPARE(map_all_dat_files(), 0);

        int count = 0;
        const DatFileSpec *table = dat_file_table(&count);
        QCOMPARE(count, 30);
        qint64 mapped = 0, on_disk = 0;
        for (int i = 0; i < count; ++i) {
            const QString path = app.file(QStringLiteral("dat/") + table[i].name);
            QVERIFY2(dat_file_view(table[i].name), table[i].name);
            QCOMPARE(QFileInfo(path).size(), qint64(table[i].size));
            mapped += table[i].size;
            on_disk += disk_bytes(path);
        }
        QCOMPARE(mapped, qint64(552292012));  // about 527 MiB of views
        // Growing a file by setting its length allocates no blocks for the gap, so some 527 MiB of
        // views must take less than 8 MiB on disk. A mapping that wrote the zeros out would fail
        // here.
        QVERIFY2(on_disk < 8 * 1024 * 1024, "files are sparse");
        QVERIFY(g_pModuleSid && g_pJijin && g_pYinlichangToday && g_pYalizhicheng && g_pHuoyuedu1 && g_pHuoyuedu2);
        QCOMPARE(g_pYinlichangToday[0].code[0], '\0');  // a fresh list is empty

        QCOMPARE(unmap_all_dat_files(), 0);
        // Unmapping has to clear the view of each table entry, not just the typed globals checked
        // below.
        for (int i = 0; i < count; ++i)
            QVERIFY2(!dat_file_view(table[i].name), table[i].name);
        QVERIFY(!g_pModuleSid && !g_pJijin && !g_pYinlichangToday && !g_pYalizhicheng);
    }

    void shortFileGrowsLongFileKeepsLength()
    {
        TempAppDir app;
        // 11 characters repeated 100 times give 1100 bytes, far short of the mapped size, so the
        // rest of the file has to be added.
        const QByteArray prefix = QByteArray("space gates").repeated(100);
        // 1000 bytes more than the view covers; they must stay in the file although no view
        // reaches them.
        const QByteArray longer = QByteArray(YALIZHICHENG_BYTES + 1000, 'x');
        app.write("dat/yinlichang_today.dat", prefix);
        app.write("dat/yalizhicheng.dat", longer);
        map_all_dat_files();

        QVERIFY(g_pYinlichangToday && g_pYalizhicheng);
        const char *view = reinterpret_cast<const char *>(g_pYinlichangToday);
        QCOMPARE(QByteArray(view, prefix.size()), prefix);
        // Everything behind the old content reads as zero after the growth.
        QCOMPARE(QByteArray(view + prefix.size(), YINLICHANG_BYTES - prefix.size()),
                 QByteArray(YINLICHANG_BYTES - prefix.size(), '\0'));
        QCOMPARE(QFileInfo(app.file("dat/yinlichang_today.dat")).size(), qint64(YINLICHANG_BYTES));
        QCOMPARE(QFileInfo(app.file("dat/yalizhicheng.dat")).size(), qint64(longer.size()));
        // The last byte inside the view still comes from the file, so the longer file was neither
        // cut nor cleared.
        QCOMPARE(reinterpret_cast<const char *>(g_pYalizhicheng)[YALIZHICHENG_BYTES - 1], 'x');
    }

    void unopenableFileLeavesNullViewOthersMap()
    {
        TempAppDir app;
        // A directory in the file's place makes opening fail for any user, which removing
        // permissions would not do for root.
        QVERIFY(QDir().mkpath(app.file("dat/jijin.dat")));
        map_all_dat_files();
        QVERIFY(!g_pJijin);
        QVERIFY(!dat_file_view("jijin.dat"));
        QVERIFY(g_pModuleSid && g_pYinlichangToday && dat_file_view("dayline_his.dat"));

        JIJIN_DATA *view = nullptr;
        DatHandles h{};
        // The same failure seen from a direct call: an error code and a pointer still null, where
        // map_all_dat_files just goes on with the other files.
        QCOMPARE(map_dat_file(&view, "jijin.dat", JIJIN_BYTES, &h), int(DAT_ERR_OPEN));
        QVERIFY(!view);
        unmap_data_file(&h);  // nothing mapped: nothing happens
        QVERIFY(!view);
    }

    void unmapClearsViewAndIsIdempotent()
    {
        TempAppDir app;
        QVERIFY(QDir().mkpath(app.file("dat")));
        char *view = nullptr;
        DatHandles h{};
        QCOMPARE(map_dat_file(&view, "huoyuedu_1.dat", 448000, &h), int(DAT_OK));
        // The handle set keeps the view next to the descriptor, which is how unmap_data_file can
        // work from the handles alone.
        QVERIFY(view && h.view == view && h.file > 0);
        unmap_data_file(&h);
        QVERIFY(!view);
        // File and mapping go back to 0, the value that marks them as not held; the second unmap
        // below relies on that to do nothing.
        QVERIFY(!h.view && h.file == 0 && h.mapping == 0);
        unmap_data_file(&h);
        QVERIFY(!view);
    }

    void bytesSurviveUnmapAndRemap()
    {
        TempAppDir app;
        map_all_dat_files();
        QVERIFY(g_pYinlichangToday);
        // Nine bytes: the eight digits and the terminator, so that the code reads back as a C
        // string.
        std::memcpy(g_pYinlichangToday[6999].code, "20300750", 9);
        g_pYinlichangToday[6999].close = 12.34f;
        char *his = static_cast<char *>(dat_file_view("dayline_his.dat"));
        QVERIFY(his);
        // The last byte of the view, which shows that the mapping reaches the full size of
        // 39256000 bytes.
        his[39256000 - 1] = 0x5a;
        unmap_all_dat_files();

        // Read through the file rather than a view: the write has reached the file by the time the
        // unmap returns.
        QCOMPARE(app.read("dat/dayline_his.dat").at(39256000 - 1), '\x5a');
        map_all_dat_files();
        QVERIFY(g_pYinlichangToday);
        QCOMPARE(QByteArray(g_pYinlichangToday[6999].code), QByteArray("20300750"));
        QCOMPARE(g_pYinlichangToday[6999].close, 12.34f);
        QCOMPARE(static_cast<char *>(dat_file_view("dayline_his.dat"))[39256000 - 1], '\x5a');
    }

    void registeredFamilyMapsItsOwnFiles()
    {
        // Registration is process-wide and a family can be registered once, so a build that
        // already has the real one cannot run this test.
        if (dat_family_registered("zonghe_xiaolv"))
            QSKIP("zonghe_xiaolv is owned by its real family in this build");
        QVERIFY(register_dat_family("zonghe_xiaolv", map_zonghe, unmap_zonghe));
        // A second registration of the same family, an unknown name and "shell" are each refused,
        // so the callbacks stay tied to the one family accepted above.
        QVERIFY(!register_dat_family("zonghe_xiaolv", map_zonghe, unmap_zonghe));
        QVERIFY(!register_dat_family("no_such_family", map_zonghe, unmap_zonghe));
        QVERIFY(!register_dat_family("shell", map_zonghe, unmap_zonghe));

        TempAppDir app;
        map_all_dat_files();
        QCOMPARE(s_maps, 1);
        QVERIFY(s_zonghe_today && s_zonghe_his);
        // The lookup by name finds the view the family mapped itself, so callers need not know who
        // owns a file.
        QCOMPARE(dat_file_view("zonghe_xiaolv_his.dat"), static_cast<void *>(s_zonghe_his));
        QCOMPARE(QFileInfo(app.file("dat/zonghe_xiaolv_his.dat")).size(), qint64(214632000));
        unmap_all_dat_files();
        QCOMPARE(s_unmaps, 1);
        QVERIFY(!s_zonghe_today && !s_zonghe_his);
    }
};

QTEST_GUILESS_MAIN(TstDatFiles)
#include "tst_dat_files.moc"
