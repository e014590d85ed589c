// Code conversion both ways and the security list's index.
#include "dat_files.h"
#include "fixed_text.h"
#include "sid_map.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QtTest>
#include <cstring>
#include <vector>
#include <mutex>

namespace {

// One record to be written: the key as plain bytes, the name in Unicode, which make_list turns
// into GBK.
struct Entry {
    const char *sid;
    QString name;
};

// Builds a complete image of module_sid.dat. Records without an entry stay zero, and an entry with
// an empty sid leaves a gap in the middle. There must be no more entries than the list has
// records, as the loop writes without a check.
QByteArray make_list(const std::vector<Entry> &entries)
{
    QByteArray bytes(int(MODULE_SID_BYTES), '\0');
    auto *recs = reinterpret_cast<SidInfo *>(bytes.data());
    for (size_t i = 0; i < entries.size(); ++i) {
        set_fixed_bytes(recs[i].sid, entries[i].sid);
        set_fixed_gbk(recs[i].name, sizeof recs[i].name, to_gbk(entries[i].name));
    }
    return bytes;
}

// Looks key up into a record pre-filled with 0xab; returns the record's bytes.
QByteArray lookup(const char *key)
{
    SidInfo out;
    std::memset(&out, 0xab, sizeof out);
    // The return value is not looked at: a miss shows in the bytes, which then equal k_untouched.
    find_sid_info(key, &out);
    return QByteArray(reinterpret_cast<const char *>(&out), sizeof out);
}

// What lookup returns for a key that is not found: find_sid_info must leave the caller's record
// exactly as it was, not clear it.
const QByteArray k_untouched(int(sizeof(SidInfo)), '\xab');

}  // namespace

class TstSidMap : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { unmap_all_dat_files(); }

    // A key is the 6-digit code behind a two-digit prefix: 10, 20 or 30. Which one depends on the
    // leading digits, with single codes as exceptions: 900016 gets 20, while its neighbour 900017
    // stays as it is.
    void toKey_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        // The one code here whose digits change too. Putting 10 in front would give 10999999, not
        // 10000001.
        QTest::newRow("shanghai index") << "999999" << "10000001";
        QTest::newRow("fund pair") << "159949" << "30159949";
        QTest::newRow("b share pair") << "900016" << "20900016";
        QTest::newRow("shanghai") << "600000" << "10600000";
        QTest::newRow("star") << "688001" << "10688001";
        QTest::newRow("shenzhen 000001") << "000001" << "20000001";
        QTest::newRow("shenzhen index") << "399001" << "20399001";
        QTest::newRow("chinext") << "300750" << "20300750";
        QTest::newRow("8 prefix") << "888888" << "20888888";
        QTest::newRow("etf 510") << "510300" << "30510300";
        QTest::newRow("etf 159") << "159915" << "30159915";
        QTest::newRow("lof 160") << "160105" << "30160105";
        QTest::newRow("2 unchanged") << "222222" << "222222";
        QTest::newRow("4 unchanged") << "400001" << "400001";
        QTest::newRow("other 9 unchanged") << "900017" << "900017";
        QTest::newRow("empty") << "" << "";
        // Only the leading 1 counts, as for fund code 160105, so 30 goes in front once more.
        // Converting a key a second time therefore spoils it.
        QTest::newRow("a key is not recognised") << "10000001" << "3010000001";
    }

    void toKey()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QCOMPARE(sid6_to_sid8(code), key);
    }

    // Only a text of 8 characters loses its prefix; 6 or 10 characters come back unchanged.
    void toCode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        // Must not become 000001, which is the code of 20000001: two securities would share one
        // display code.
        QTest::newRow("shanghai index") << "10000001" << "999999";
        QTest::newRow("shenzhen 000001") << "20000001" << "000001";
        QTest::newRow("fund pair") << "30159949" << "159949";
        QTest::newRow("b share pair") << "20900016" << "900016";
        QTest::newRow("etf") << "30510300" << "510300";
        QTest::newRow("shanghai") << "10600000" << "600000";
        QTest::newRow("6 characters") << "600000" << "600000";
        QTest::newRow("10 characters") << "3010000001" << "3010000001";
    }

    void toCode()
    {
        QFETCH(QString, key);
        QFETCH(QString, code);
        QCOMPARE(sid8_to_sid6(key), code);
    }

    void conversionsAreInverse()
    {
        // One code or more from each prefix, among them the exceptions 999999, 159949 and 900016,
        // goes to its key and back without loss.
        for (const char *code : {"999999", "000001", "600000", "688001", "300750", "399006", "510050", "159949",
                                 "900016", "888888", "160105", "150001"})
            QCOMPARE(sid8_to_sid6(sid6_to_sid8(QLatin1String(code))), QString::fromLatin1(code));
        QVERIFY(sid6_to_sid8("999999") != sid6_to_sid8("000001"));
    }

    void lookupUsesFirstRecordAndStopsAtGap()
    {
        TempAppDir app;
        // The fourth record repeats the key of the second, the fifth is empty and the sixth is a
        // proper one behind that gap.
        app.write("dat/module_sid.dat", make_list({{"10000001", QStringLiteral("上证指数")},
                                                   {"20000001", QStringLiteral("平安银行")},
                                                   {"30510300", QStringLiteral("沪深300ETF")},
                                                   {"20000001", QStringLiteral("第二条")},
                                                   {"", QString()},
                                                   {"10600000", QStringLiteral("浦发银行")}}));
        map_all_dat_files();
        {
            std::lock_guard<std::mutex> lock(g_mapSid_mutex);
            // Three, not five: the repeated key adds no entry, and indexing ends at the empty
            // record.
            QCOMPARE(g_mapSid.size(), size_t(3));
        }

        SidInfo out{};
        QCOMPARE(find_sid_info("10000001", &out), 0);
        QCOMPARE(sid_info_sid(out), QStringLiteral("10000001"));
        QCOMPARE(sid_info_name(out), QStringLiteral("上证指数"));
        find_sid_info("20000001", &out);
        // The name of the first record with this key; the later duplicate has not replaced it.
        QCOMPARE(sid_info_name(out), QStringLiteral("平安银行"));
        find_sid_info("30510300", &out);
        QCOMPARE(sid_info_name(out), QStringLiteral("沪深300ETF"));

        QCOMPARE(lookup("10600000"), k_untouched);  // after the empty record
        QCOMPARE(lookup("20300750"), k_untouched);  // not listed
        QCOMPARE(lookup("000001"), k_untouched);    // a display code, not a key
        QCOMPARE(lookup(""), k_untouched);
    }

    void nameWithoutTerminatorReadsWithinBound()
    {
        SidInfo info;
        std::memset(&info, 0, sizeof info);
        // Sixteen characters of two GBK bytes each fill the 32-byte name field completely.
        const QString sixteen = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己");
        const QByteArray gbk = to_gbk(sixteen);
        QCOMPARE(gbk.size(), 32);
        std::memcpy(info.name, gbk.constData(), 32);  // fills the field, no terminator
        // With no zero byte in the field, the conversion must stop at the field's length; reading
        // on to a terminator would run past it.
        QCOMPARE(sid_info_name(info), sixteen);
    }

    void loadReplacesListAndIndex()
    {
        TempAppDir app;
        app.write("dat/module_sid.dat", make_list({{"10000001", QStringLiteral("上证指数")}}));
        map_all_dat_files();

        // A null list changes nothing: the entry loaded from the file is still found.
        load_sid_map(nullptr);
        SidInfo out{};
        find_sid_info("10000001", &out);
        QCOMPARE(sid_info_name(out), QStringLiteral("上证指数"));

        const QByteArray fresh = make_list({{"20399001", QStringLiteral("深证成指")}, {"10600000", QStringLiteral("浦发银行")}});
        load_sid_map(fresh.constData());
        // The old key is gone, so the index was built anew and not added to.
        QCOMPARE(lookup("10000001"), k_untouched);
        find_sid_info("10600000", &out);
        QCOMPARE(sid_info_name(out), QStringLiteral("浦发银行"));
        // The list was copied into the mapped view, zero records included, so it also ends up in
        // the file.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_pModuleSid), fresh.size()), fresh);
    }

    // Names decoded ahead, a few at a time, are the names a lookup decodes; a new index starts
    // over, with its own names.
    void namesDecodedAheadInParts()
    {
        TempAppDir app;
        app.write("dat/module_sid.dat", make_list({{"10000001", QStringLiteral("上证指数")},
                                                   {"20000001", QStringLiteral("平安银行")},
                                                   {"30510300", QStringLiteral("沪深300ETF")}}));
        map_all_dat_files();
        // Takes a snapshot in index order, with "-" for an entry whose name is not decoded yet. It
        // reads the flag and the name directly, as a lookup would decode the name and change what
        // is being tested.
        auto named = [] {
            std::lock_guard<std::mutex> lock(g_mapSid_mutex);
            QStringList names;
            for (const auto &[key, e] : g_mapSid)
                names << (e.named ? e.name : QStringLiteral("-"));
            return names;
        };
        QCOMPARE(named(), QStringList({"-", "-", "-"}));
        // Decodes this one name and keeps it, so the entry counts as named from here on.
        QCOMPARE(find_sid_name("20000001"), QStringLiteral("平安银行"));
        // The argument limits how many names are decoded in this call. True means that some are
        // still left: here the first entry is done and the third is not.
        QVERIFY(name_sids(1));
        QCOMPARE(named(), QStringList({"上证指数", "平安银行", "-"}));
        QVERIFY(!name_sids(1));  // the one named by the lookup is passed over
        QCOMPARE(named(), QStringList({"上证指数", "平安银行", "沪深300ETF"}));
        // With all names decoded, another call finds no work and still returns false.
        QVERIFY(!name_sids(5));
        QCOMPARE(find_sid_name("30510300"), QStringLiteral("沪深300ETF"));

        const QByteArray fresh = make_list({{"10600000", QStringLiteral("浦发银行")}, {"20399001", QStringLiteral("深证成指")}});
        load_sid_map(fresh.constData());
        // Two new entries and a limit of two: all are done in one call, so nothing is left and the
        // result is false.
        QVERIFY(!name_sids(2));
        QCOMPARE(named(), QStringList({"浦发银行", "深证成指"}));
        unmap_all_dat_files();
        // Unmapping has emptied the index, so there is nothing to decode.
        QVERIFY(!name_sids(2));
    }

    void unmappedListStaysEmpty()
    {
        TempAppDir app;
        // A directory in the file's place leaves g_pModuleSid null, the state both calls below
        // must cope with.
        QVERIFY(QDir().mkpath(app.file("dat/module_sid.dat")));
        map_all_dat_files();
        QVERIFY(!g_pModuleSid);
        const QByteArray list = make_list({{"10000001", QStringLiteral("上证指数")}});
        // Without a view there is nowhere to copy the list to, so it is not indexed either; the
        // index never describes records that are not mapped.
        load_sid_map(list.constData());
        build_sid_map();
        QCOMPARE(lookup("10000001"), k_untouched);
    }

    void unmapEmptiesIndex()
    {
        TempAppDir app;
        app.write("dat/module_sid.dat", make_list({{"10000001", QStringLiteral("上证指数")}}));
        map_all_dat_files();
        unmap_all_dat_files();
        // The index must go together with the view, or a lookup would reach for records that are
        // no longer mapped.
        QCOMPARE(lookup("10000001"), k_untouched);
    }
};

// Only strings, files and the index are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstSidMap)
#include "tst_sid_map.moc"
