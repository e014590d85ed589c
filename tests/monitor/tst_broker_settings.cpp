// quanshang.ini and the broker dialog: the title list with gaps, Chinese titles through GB2312,
// a missing file, a selected title not in the list, levels that are not numbers or lie outside
// 0..4, and an overlong title.
#include "broker_settings.h"
#include "fixed_text.h"
#include "selectquanshangdlg.h"
#include "temp_app_dir.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTextCodec>
#include <QtTest>

namespace {

// Finds a box by its object name. The result is null when the dialog has no such child, and the
// callers use it without a check.
QComboBox *combo(QDialog &d, const char *name) { return d.findChild<QComboBox *>(name); }

QStringList items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Reads a key from the ini file and not from the program's globals, so a test sees what was really
// saved. The codec has to match the file: without it Qt would not decode the raw GB2312 bytes of a
// title as Chinese.
QVariant stored(const QString &key)
{
    QSettings s(quanshang_ini_path(), QSettings::IniFormat);
    s.setIniCodec("GB2312");
    return s.value(key);
}

}  // namespace

// The settings live in globals that outlast a test, so each test makes its own program folder and
// then loads or sets the values it checks.
class TstBrokerSettings : public QObject {
    Q_OBJECT
private slots:
    void list_with_gaps_and_chinese_titles();
    void no_file();
    void selected_title_not_listed();
    void levels_read_data();
    void levels_read();
    void level_outside_range();
    void overlong_title_cut_at_a_character();
};

// Loads a list that has NAME1 and NAME3 but no NAME2, changes the choice in the dialog, and
// follows it into the globals, the file and a second load.
void TstBrokerSettings::list_with_gaps_and_chinese_titles()
{
    TempAppDir app;
    QTextCodec *gb = QTextCodec::codecForName("GB2312");
    app.write("quanshang.ini", gb->fromUnicode(QStringLiteral(
                                   "[QUANSHANG]\nTIJIAO_BUY=1\nTIJIAO_SELL=3\n[SELECT_QUANSHANG_NAME]\nNAME=通达信网上交易\n"
                                   "[QUANSHANG_NAME]\nNAME1=文华交易客户端\nNAME3=通达信网上交易\n")));
    loadini_quanshang();
    QCOMPARE(g_nTiJiaoBuy.load(), 1);
    QCOMPARE(g_nTiJiaoSell.load(), 3);
    QCOMPARE(quanshang_title(), to_gbk("通达信网上交易"));
    selectQuanShangDlg dlg;
    // The gap at NAME2 leaves no empty entry in the box.
    QCOMPARE(items(combo(dlg, "comboBox")), (QStringList{"文华交易客户端", "通达信网上交易"}));
    QCOMPARE(combo(dlg, "comboBox")->currentText(), QString("通达信网上交易"));
    // The buy level picks from the 卖 prices and the sell level from the 买 prices: 1 shows as 卖一, 3
    // as 买三, and 0 as 卖五 or 买五.
    QCOMPARE(combo(dlg, "comboBox_2")->currentText(), QString("卖一"));
    QCOMPARE(combo(dlg, "comboBox_3")->currentText(), QString("买三"));

    combo(dlg, "comboBox")->setCurrentIndex(0);
    combo(dlg, "comboBox_2")->setCurrentIndex(0);
    // Clicked twice, so the checks below also hold after the same choice is saved again. The sell
    // box was not touched and its level stays 3.
    dlg.findChild<QPushButton *>("pushButton")->click();
    dlg.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(g_nTiJiaoBuy.load(), 0);
    QCOMPARE(quanshang_title(), to_gbk("文华交易客户端"));
    QCOMPARE(stored("/SELECT_QUANSHANG_NAME/NAME").toString(), QString("文华交易客户端"));
    QCOMPARE(stored("/QUANSHANG/TIJIAO_BUY").toString(), QString("0"));
    QCOMPARE(stored("/QUANSHANG/TIJIAO_SELL").toString(), QString("3"));
    // the file stays GB2312 and keeps the list
    QVERIFY(app.read("quanshang.ini").contains(gb->fromUnicode(QStringLiteral("文华交易客户端"))));
    loadini_quanshang();
    // The list keeps the numbering of the file, so NAME3 is found at index 2 even though NAME2 is
    // absent.
    QCOMPARE(g_strQuanShangList[2], QString("通达信网上交易"));
    QCOMPARE(g_strQuanShangName, QString("文华交易客户端"));
}

// Without a file both levels load as 0 and the title list is empty. Confirming the dialog then
// writes both zeros and an empty title.
void TstBrokerSettings::no_file()
{
    TempAppDir app;
    loadini_quanshang();
    selectQuanShangDlg dlg;
    QCOMPARE(combo(dlg, "comboBox")->count(), 0);
    QCOMPARE(combo(dlg, "comboBox_2")->currentText(), QString("卖五"));
    QCOMPARE(combo(dlg, "comboBox_3")->currentText(), QString("买五"));
    dlg.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(stored("/QUANSHANG/TIJIAO_BUY").toString(), QString("0"));
    QCOMPARE(stored("/QUANSHANG/TIJIAO_SELL").toString(), QString("0"));
    QVERIFY(stored("/SELECT_QUANSHANG_NAME/NAME").toString().isEmpty());
}

// The saved title Z is not among the listed ones, so the box shows the first listed title, X, and
// confirming replaces Z by X in the file.
void TstBrokerSettings::selected_title_not_listed()
{
    TempAppDir app;
    app.write("quanshang.ini", "[SELECT_QUANSHANG_NAME]\nNAME=Z\n[QUANSHANG_NAME]\nNAME2=X\nNAME5=Y\n");
    loadini_quanshang();
    selectQuanShangDlg dlg;
    QCOMPARE(combo(dlg, "comboBox")->currentText(), QString("X"));
    dlg.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(stored("/SELECT_QUANSHANG_NAME/NAME").toString(), QString("X"));
}

void TstBrokerSettings::levels_read_data()
{
    QTest::addColumn<QByteArray>("line");  // the key's line in [QUANSHANG], empty: no key
    QTest::addColumn<int>("level");
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("3") << QByteArray("TIJIAO_BUY=3") << 3;
    QTest::newRow("not a number reads as missing") << QByteArray("TIJIAO_BUY=abc") << 0;
    QTest::newRow("empty reads as missing") << QByteArray("TIJIAO_BUY=") << 0;
    QTest::newRow("a number and text reads as missing") << QByteArray("TIJIAO_BUY=2x") << 0;
    QTest::newRow("above 4") << QByteArray("TIJIAO_BUY=7") << int(TIJIAO_INVALID);
    QTest::newRow("below 0") << QByteArray("TIJIAO_BUY=-1") << int(TIJIAO_INVALID);
}

void TstBrokerSettings::levels_read()
{
    QFETCH(QByteArray, line);
    QFETCH(int, level);
    TempAppDir app;
    app.write("quanshang.ini", "[QUANSHANG]\n" + line + "\n");
    // A value that no row expects, so a load that left the level alone would fail for the missing
    // key too.
    g_nTiJiaoBuy = 2;
    loadini_quanshang();
    QCOMPARE(g_nTiJiaoBuy.load(), level);
}

// A level outside 0 to 4 has to stay invalid all the way through load, dialog and save, and must
// not turn into level 0, which is a real price level.
void TstBrokerSettings::level_outside_range()
{
    TempAppDir app;
    app.write("quanshang.ini", "[QUANSHANG]\nTIJIAO_BUY=7\nTIJIAO_SELL=abc\n");
    loadini_quanshang();
    QCOMPARE(g_nTiJiaoBuy.load(), TIJIAO_INVALID);
    QCOMPARE(g_nTiJiaoSell.load(), 0);  // not a number: as a missing key
    selectQuanShangDlg dlg;
    QCOMPARE(combo(dlg, "comboBox_2")->currentIndex(), -1);
    QCOMPARE(combo(dlg, "comboBox_3")->currentText(), QString("买五"));
    dlg.findChild<QPushButton *>("pushButton")->click();
    QCOMPARE(stored("/QUANSHANG/TIJIAO_BUY").toString(), QString("-1"));  // still no order
    // Each level is judged by itself: 9 becomes invalid while 2 is stored.
    save_quanshang(9, 2, "X");
    QCOMPARE(g_nTiJiaoBuy.load(), TIJIAO_INVALID);
    QCOMPARE(g_nTiJiaoSell.load(), 2);
}

// The title is 401 bytes, two for each Chinese character and one for the X. A cut at 255 bytes
// would take the first half of the 128th character, so 127 characters make 254.
void TstBrokerSettings::overlong_title_cut_at_a_character()
{
    TempAppDir app;
    set_quanshang_name(QString(200, QChar(0x4E2D)) + "X");  // 400 GBK bytes
    const QByteArray title = quanshang_title();
    QCOMPARE(title.size(), 254);  // 127 whole characters, none cut in half
    QCOMPARE(from_gbk(title), QString(127, QChar(0x4E2D)));
}

QTEST_MAIN(TstBrokerSettings)
#include "tst_broker_settings.moc"
