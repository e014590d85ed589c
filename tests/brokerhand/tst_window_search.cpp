// The top-level window search and the terminal search over simulated terminals.
#include "bh_fixture.h"
#include "log_capture.h"
#include "sim_tdx.h"
#include "sim_wenhua.h"

using namespace winsim;

Q_DECLARE_METATYPE(TdxConfig)

class TstWindowSearch : public BrokerhandTest {
    Q_OBJECT
private slots:
    void find_win_by_title_data();
    void find_win_by_title();
    void find_win_by_title_cap_data();
    void find_win_by_title_cap();
    void tdx_terminal_data();
    void tdx_terminal();
    void wenhua_terminal();
    void longer_wenhua_title_takes_tdx_path();
    void impostors_are_passed_over();
    void dialog_main_window_found_by_its_panels();
    void wenhua_panel_matcher_skips_untitled_dialogs();
    void debug_lines_read_as_utf8();
};

// Windows are given in Z order, front first: "class|caption" with a leading "!" for a topmost
// window and "~" for a null prefix; the expected result is the index in that list, or -1.
void TstWindowSearch::find_win_by_title_data()
{
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<QString>("class_prefix");   // "~" = null
    QTest::addColumn<QString>("caption_prefix"); // "~" = null
    QTest::addColumn<int>("expected");

    QTest::newRow("caption prefix") << QStringList{"A|记事本", "B|通达信网上交易V6", "C|通达信网上交易V7"} << "~"
                                    << "通达信网上交易" << 1;
    QTest::newRow("class prefix filters") << QStringList{"Notepad|通达信.txt", "TdxW_Main|通达信V6"} << "TdxW"
                                          << "通达信" << 1;
    QTest::newRow("class prefix alone is not enough") << QStringList{"TdxW_Main|行情"} << "TdxW" << "通达信" << -1;
    QTest::newRow("topmost window never tested") << QStringList{"!Top|通达信A", "B|通达信B"} << "~" << "通达信" << 1;
    QTest::newRow("only the topmost matches") << QStringList{"!Top|通达信A", "B|行情"} << "~" << "通达信" << -1;
    QTest::newRow("empty prefix matches an empty caption") << QStringList{"A|x", "B|", "C|"} << "~" << "" << 1;
    QTest::newRow("empty prefix with class") << QStringList{"A|", "#32770|"} << "#32770" << "" << 1;
    QTest::newRow("null caption prefix never matches") << QStringList{"A|", "B|x"} << "~" << "~" << -1;
    QTest::newRow("prefix longer than caption") << QStringList{"A|通达信"} << "~" << "通达信网上交易" << -1;
    QTest::newRow("caption is read up to 199 bytes")
        << QStringList{"A|" + QString(199, 'x') + "yz"} << "~" << QString(199, 'x') + "y" << -1;
    QTest::newRow("199 bytes still match") << QStringList{"A|" + QString(199, 'x') + "yz"} << "~" << QString(199, 'x')
                                           << 0;
}

void TstWindowSearch::find_win_by_title()
{
    QFETCH(QStringList, windows);
    QFETCH(QString, class_prefix);
    QFETCH(QString, caption_prefix);
    QFETCH(int, expected);

    const DWORD pid = desktop().create_process("other");
    std::vector<HWND> made(size_t(windows.size()));
    // New windows open on top of their band, so create from the back.
    for (int i = windows.size() - 1; i >= 0; --i) {
        QString spec = windows[i];
        WindowSpec w;
        w.pid = pid;
        w.topmost = spec.startsWith('!');
        if (w.topmost)
            spec.remove(0, 1);
        w.cls = to_gbk(spec.section('|', 0, 0));
        w.text = to_gbk(spec.section('|', 1));
        w.name = QString::number(i);
        made[size_t(i)] = desktop().create_window(w);
    }
    const QByteArray cls = to_gbk(class_prefix), cap = to_gbk(caption_prefix);
    HWND found = FindWinByTitle(class_prefix == "~" ? nullptr : cls.constData(),
                                caption_prefix == "~" ? nullptr : cap.constData());
    QCOMPARE(found, expected < 0 ? nullptr : made[size_t(expected)]);
}

void TstWindowSearch::find_win_by_title_cap_data()
{
    QTest::addColumn<int>("in_front");
    QTest::addColumn<bool>("found");
    // The taskbar is the topmost window; the target sits behind in_front other windows.
    QTest::newRow("5000th window tested") << 4999 << true;
    QTest::newRow("5001st window not tested") << 5000 << false;
}

void TstWindowSearch::find_win_by_title_cap()
{
    QFETCH(int, in_front);
    QFETCH(bool, found);
    const DWORD pid = desktop().create_process("many");
    HWND target = foreign_window("Target", "通达信", "target", nullptr, pid);
    for (int i = 0; i < in_front; ++i)
        foreign_window("Filler", "x", QString(), nullptr, pid);
    QCOMPARE(FindWinByTitle(nullptr, to_gbk("通达信").constData()), found ? target : nullptr);
}

void TstWindowSearch::tdx_terminal_data()
{
    QTest::addColumn<TdxConfig>("config");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("code");

    TdxConfig normal;
    QTest::newRow("terminal ready") << normal << "通达信网上交易" << 0;
    TdxConfig c = normal;
    c.buy_panel = false;
    QTest::newRow("no buy panel") << c << "通达信网上交易" << -1;
    c = normal;
    c.sell_panel = false;
    QTest::newRow("no sell panel") << c << "通达信网上交易" << -2;
    c = normal;
    c.positions_panel = false;
    QTest::newRow("no positions panel") << c << "通达信网上交易" << -3;
    c = normal;
    c.positions_visible = false;
    QTest::newRow("positions page not shown") << c << "通达信网上交易" << -3;
    c = normal;
    c.simulated = true;
    QTest::newRow("simulated trading terminal") << c << "通达信模拟交易终端" << 0;
    c.positions_visible = false;
    QTest::newRow("simulated, positions hidden") << c << "通达信模拟交易终端" << -3;
    c = normal;
    c.simulated = true;
    c.caption = "通达信网上交易 模拟";
    QTest::newRow("simulated panel under the normal title") << c << "通达信网上交易" << -3;
}

void TstWindowSearch::tdx_terminal()
{
    QFETCH(TdxConfig, config);
    QFETCH(QString, title);
    QFETCH(int, code);
    SimTdx tdx(config);
    const QByteArray t = to_gbk(title);
    QCOMPARE(Find_QuanShang(t.constData()), code == 0 ? tdx.main() : nullptr);
    QCOMPARE(FindWnd_AllDlg(tdx.main(), t.constData()), code);
    QCOMPARE(FindWnd_AllDlg(nullptr, t.constData()), -10);
    QVERIFY(tdx.messages().isEmpty());   // looking sends the terminal nothing that acts
}

void TstWindowSearch::wenhua_terminal()
{
    const QByteArray title = SimWenhua::title();
    QCOMPARE(Find_QuanShang(title.constData()), nullptr);
    QCOMPARE(Find_QuanShang(nullptr), nullptr);
    {
        WenhuaConfig no_panel;
        no_panel.panel = false;
        SimWenhua wh(no_panel);
        QCOMPARE(Find_QuanShang(title.constData()), wh.main());   // no panel test on this path
    }
    SimWenhua wh;
    QCOMPARE(Find_QuanShang(title.constData()), wh.main());
    // The TDX title finds nothing while only the Wenhua client runs.
    QCOMPARE(Find_QuanShang(to_gbk("通达信").constData()), nullptr);
}

void TstWindowSearch::longer_wenhua_title_takes_tdx_path()
{
    SimWenhua wh;
    const QByteArray longer = to_gbk("文华交易客户端 -");
    QCOMPARE(FindWinByTitle(nullptr, longer.constData()), wh.main());   // the search matches by prefix
    QCOMPARE(Find_QuanShang(longer.constData()), nullptr);               // but the TDX panels are missing
}

void TstWindowSearch::impostors_are_passed_over()
{
    SimTdx tdx;
    SimWenhua wh;
    // In front of the terminals: another program's window and one of this program's own, both
    // titled like the terminals.
    foreign_window("Chrome_WidgetWin_1", "通达信网上交易 - 下载", "browser");
    foreign_window("QWidget", "文华交易客户端 设置", "own", nullptr, desktop().caller_pid());
    QCOMPARE(Find_QuanShang(tdx.title().constData()), tdx.main());
    QCOMPARE(Find_QuanShang(SimWenhua::title().constData()), wh.main());
}

// A terminal whose main window is a dialog is found by its panels, an order goes through it, and a
// message box of its own titled like it is passed over.
void TstWindowSearch::dialog_main_window_found_by_its_panels()
{
    TdxConfig c;
    c.main_class = "#32770";
    SimTdx tdx(c);
    foreign_window("#32770", from_gbk(tdx.title()), "tdx.box", nullptr, tdx.pid());
    QCOMPARE(Find_QuanShang(tdx.title().constData()), tdx.main());
    QCOMPARE(Sell_Operation(tdx.main(), "600000", "10.52", "500", tdx.title().constData()), 0);
    QCOMPARE(tdx.orders().size(), 1);
    QVERIFY(desktop().exists(tdx.main()));
}

void TstWindowSearch::wenhua_panel_matcher_skips_untitled_dialogs()
{
    // The client's first untitled dialog is a toolbar without "1/2"; reading the positions
    // through the panel proves the matcher went past it.
    SimWenhua wh;
    wh.list("positions")->set({"代码", "名称"}, {{"600000", to_gbk("浦发银行")}});
    std::unique_ptr<TableRecord> rec(new TableRecord());
    QCOMPARE(Get_ChiCangInfo(rec.get(), SimWenhua::title().constData()), 0);
    QCOMPARE(QByteArray(rec->rows[0][0]), QByteArray("600000"));
}

void TstWindowSearch::debug_lines_read_as_utf8()
{
    LogCapture log;
    // The terminal search logs the GBK title it was given when no terminal answers.
    const QString title = QStringLiteral("网上交易终端");
    QCOMPARE(Find_QuanShang(to_gbk(title).constData()), nullptr);
    OutputDebugStringA(to_gbk(QStringLiteral("brokerhand::test 持仓 %d")).constData());
    OutputDebugStringA("plain ASCII");
    QCOMPARE(log.count(title + QStringLiteral(" - 0 - -10\n")), 1);
    QCOMPARE(log.count(QStringLiteral("brokerhand::test 持仓 %d")), 1);
    QCOMPARE(log.count(QStringLiteral("plain ASCII")), 1);
    QCOMPARE(log.count(QChar(QChar::ReplacementCharacter)), 0);
}

QTEST_GUILESS_MAIN(TstWindowSearch)
#include "tst_window_search.moc"
