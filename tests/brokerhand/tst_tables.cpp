// Reading the terminals' tables into a TableRecord: the cross-process list-view reader with its
// limits and failure paths, the Wenhua readers, and the TDX positions export and its parser.
#include "bh_fixture.h"
#include "sim_tdx.h"
#include "sim_wenhua.h"

#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace winsim;

// Reads tables out of simulated TDX and Wenhua terminals through the Get_ functions and compares
// the TableRecord with what was put in. A test fills a simulated list or an export text with GBK
// bytes, calls a function with the terminal's title, and turns the record back into strings with
// header_of and rows_of. The terminal must exist before the call, as the title is what the
// function finds it by. Tests of failure also look at what is left behind on the desktop, and a
// record that must stay untouched is checked with all_zero.
typedef QList<QStringList> Rows;
// Lets Rows be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Rows)

namespace {

// The empty parentheses value-initialise the record; all_zero counts on a new one being all zero
// bytes. It lives on the heap because 1500 rows of 16 cells of 32 bytes are 768,000 bytes already.
std::unique_ptr<TableRecord> new_record() { return std::unique_ptr<TableRecord>(new TableRecord()); }

// Takes an array of exactly 32 bytes, and the search for the terminator stops at its end. "600000"
// gives 6 bytes; a cell without a terminator gives all 32 instead of running into the next cell.
QString cell(const char (&c)[32])
{
    const void *end = std::memchr(c, 0, 32);
    return from_gbk(QByteArray(c, end ? int(static_cast<const char *>(end) - c) : 32));
}

// Drops empty cells at the end and keeps those in between: {"a", "", "9", ""} becomes {"a", "",
// "9"}. So a cell wrongly written after a gap still shows in a comparison.
QStringList trimmed(QStringList cells)
{
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

QStringList header_of(const TableRecord &r)
{
    QStringList out;
    for (const auto &c : r.header)
        out << cell(c);
    return trimmed(out);
}

// Rows in use: up to the first row whose cell 0 is empty.
Rows rows_of(const TableRecord &r)
{
    Rows out;
    for (const auto &row : r.rows) {
        // A zero first byte is an empty cell. A record with all its rows in use has no such row,
        // and the loop then ends with the array.
        if (!row[0][0])
            break;
        QStringList cells;
        for (const auto &c : row)
            cells << cell(c);
        out << trimmed(cells);
    }
    return out;
}

QList<QByteArray> to_gbk_list(const QStringList &l)
{
    QList<QByteArray> out;
    for (const QString &s : l)
        out << to_gbk(s);
    return out;
}

QList<QList<QByteArray>> to_gbk_rows(const Rows &rows)
{
    QList<QList<QByteArray>> out;
    for (const QStringList &r : rows)
        out << to_gbk_list(r);
    return out;
}

// Looks at each byte of the record, padding included, so a stray write to any field is noticed,
// whichever it is.
bool all_zero(const TableRecord &r)
{
    const char *p = reinterpret_cast<const char *>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        if (p[i])
            return false;
    return true;
}

// Sixteen characters of two bytes each. A cell has room for 31 bytes and the terminator, so 15
// characters (30 bytes) fit and the 16th would be split.
const QString kChinese16 = QStringLiteral("浦发银行浦发银行浦发银行浦发银行");   // 32 GBK bytes

} // namespace

class TstTables : public BrokerhandTest {
    Q_OBJECT
private slots:
    void list_view_rules_data();
    void list_view_rules();
    void list_view_limits();
    void list_view_failures_data();
    void list_view_failures();
    void export_guards();
    void wenhua_tables();
    void export_parse_data();
    void export_parse();
    void export_of_1600_lines();
    void export_file_checks_data();
    void export_file_checks();
};

void TstTables::list_view_rules_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("want_header");
    QTest::addColumn<Rows>("want_rows");

    const QStringList h{"证券代码", "证券名称", "股票余额", "可用余额"};
    QTest::newRow("plain") << h << Rows{{"600000", "浦发银行", "1000", "500"}, {"000001", "平安银行", "200", "200"}} << h
                           << Rows{{"600000", "浦发银行", "1000", "500"}, {"000001", "平安银行", "200", "200"}};
    // The row after the empty one has a proper code and must still be left out: reading stops
    // there, it does not skip.
    QTest::newRow("empty first cell ends the table")
        << h << Rows{{"600000", "a", "1"}, {"", "b", "2"}, {"000001", "c", "3"}} << h << Rows{{"600000", "a", "1"}};
    // The first cell is a totals line of 15 GBK bytes: 12 for the six Chinese characters, 3 for
    // the colon, space and digit.
    QTest::newRow("first cell over 12 bytes ends the table")
        << h << Rows{{"600000", "a"}, {"合计: 共2只股票", "x"}, {"000001", "c"}} << h << Rows{{"600000", "a"}};
    // The other side of the limit: exactly 12 bytes.
    QTest::newRow("12 bytes are still a row") << h << Rows{{"123456789012", "a"}} << h << Rows{{"123456789012", "a"}};
    QTest::newRow("row cells end at the first empty one")
        << h << Rows{{"600000", "a", "", "9"}} << h << Rows{{"600000", "a"}};
    // Three ways to reach the limit of 31 bytes: 40 letters are cut to 31, 16 Chinese characters
    // to 15 (30 bytes, as half a character may not stay), and "x" with 15 characters fills the 31
    // exactly.
    QTest::newRow("long texts cut without splitting a character")
        << QStringList{QString(40, 'H'), kChinese16, "x" + kChinese16}
        << Rows{{"600000", kChinese16, "x" + kChinese16}}
        << QStringList{QString(31, 'H'), kChinese16.left(15), "x" + kChinese16.left(15)}
        << Rows{{"600000", kChinese16.left(15), "x" + kChinese16.left(15)}};
    QTest::newRow("no rows") << h << Rows{} << h << Rows{};
}

// The lists are set as GBK bytes and compared as strings, so a character cut in half would show up
// as a difference.
void TstTables::list_view_rules()
{
    QFETCH(QStringList, header);
    QFETCH(Rows, rows);
    QFETCH(QStringList, want_header);
    QFETCH(Rows, want_rows);
    SimTdx tdx;
    tdx.positions_list()->set(to_gbk_list(header), to_gbk_rows(rows));
    auto rec = new_record();
    QCOMPARE(Get_ChiCangList_ListView(rec.get(), tdx.title().constData()), 0);
    QCOMPARE(header_of(*rec), want_header);
    QCOMPARE(rows_of(*rec), want_rows);
    // Every cell that was written is terminated within its 32 bytes.
    for (const auto &c : rec->header)
        QVERIFY(std::memchr(c, 0, 32));
}

void TstTables::list_view_limits()
{
    // 20 columns and 1600 rows: 16 header cells, 16 cells a row, rows 0 to 1499.
    SimTdx tdx;
    QStringList header;
    for (int c = 0; c < 20; ++c)
        header << QString("col%1").arg(c);
    // Full rows at the edges; the rows between stay short to keep the run quick.
    Rows rows;
    for (int r = 0; r < 1600; ++r) {
        QStringList row;
        // Full width matters where cells are cut off at 16: in the first row, the last row kept
        // and the first row dropped. Cell texts such as "1499.15" name their place, so a shifted
        // row or column is seen.
        const int cells = (r == 0 || r == 1499 || r == 1500) ? 20 : 2;
        for (int c = 0; c < cells; ++c)
            row << QString("%1.%2").arg(r).arg(c);
        rows << row;
    }
    tdx.positions_list()->set(to_gbk_list(header), to_gbk_rows(rows));
    auto rec = new_record();
    QCOMPARE(Get_ChiCangList_ListView(rec.get(), tdx.title().constData()), 0);
    QCOMPARE(header_of(*rec), QStringList(header.mid(0, 16)));
    const Rows got = rows_of(*rec);
    QCOMPARE(got.size(), 1500);
    QCOMPARE(got[0], rows[0].mid(0, 16));
    QCOMPARE(got[1], rows[1]);
    QCOMPARE(got[1499], rows[1499].mid(0, 16));
    int highest_row = -1;
    // For LVM_GETITEMTEXTA the wparam is the row index. If no such message was logged, highest_row
    // stays -1 and the comparison fails.
    for (const LogEntry &e : desktop().log())
        if (e.msg == LVM_GETITEMTEXTA)
            highest_row = std::max(highest_row, int(e.wparam));
    QCOMPARE(highest_row, 1499);   // row 1500 is never asked for
}

// nth says which call of that kind fails, counted from 1, and is not used for "open". header_read
// says whether the header should be in the record by then.
void TstTables::list_view_failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("header_read");

    QTest::newRow("process refuses to open") << "open" << 0 << false;
    // With the first or second reservation failing no header is obtained; from the third on it is
    // already in the record and the rows suffer.
    for (int n = 1; n <= 5; ++n)
        QTest::addRow("reservation %d fails", n) << "alloc" << n << (n >= 3);
    QTest::newRow("first write fails") << "write" << 1 << false;
    QTest::newRow("a row write fails") << "write" << 6 << true;
    QTest::newRow("first read fails") << "read" << 1 << false;
    QTest::newRow("a row read fails") << "read" << 7 << true;
}

// Runs the same faults against both terminals. A reader may give up halfway but must release its
// memory in the other process and close its handles on each way out.
void TstTables::list_view_failures()
{
    QFETCH(QString, fault);
    QFETCH(int, nth);
    QFETCH(bool, header_read);
    for (int path = 0; path < 2; ++path) {   // TDX positions list, Wenhua orders list
        // Each pass starts on a new desktop, so neither windows nor faults from the first terminal
        // reach the second. The terminal objects belong to the loop body and are gone before the
        // next desktop is made.
        fresh_desktop();
        const QStringList header{"代码", "名称", "数量"};
        const Rows rows{{"600000", "a", "1"}, {"000001", "b", "2"}, {"000002", "c", "3"}};
        std::unique_ptr<SimTdx> tdx;
        std::unique_ptr<SimWenhua> wh;
        DWORD pid;
        if (path == 0) {
            tdx.reset(new SimTdx);
            tdx->positions_list()->set(to_gbk_list(header), to_gbk_rows(rows));
            pid = tdx->pid();
        } else {
            wh.reset(new SimWenhua);
            wh->list("orders")->set(to_gbk_list(header), to_gbk_rows(rows));
            pid = wh->pid();
        }
        // Faults are set after the list is filled, just before the reader runs.
        if (fault == "open")
            desktop().fail_open_process(pid, true);
        else if (fault == "alloc")
            desktop().fail_alloc_nth(nth);
        else if (fault == "write")
            desktop().fail_write_nth(nth);
        else
            desktop().fail_read_nth(nth);
        auto rec = new_record();
        const int r = path == 0 ? Get_ChiCangList_ListView(rec.get(), tdx->title().constData())
                                : Get_weituoInfo(rec.get(), SimWenhua::title().constData());
        QCOMPARE(r, 0);   // the exports report no reader failure; the record shows what was read
        // Counts blocks still reserved in the terminal's process; one left over from a failed
        // reading would stay there.
        QCOMPARE(desktop().live_blocks(pid), 0);
        QCOMPARE(desktop().open_handles(), 0);
        QCOMPARE(!header_of(*rec).isEmpty(), header_read);
        // Fewer than the three rows that were set: a partial table is accepted, a full one would
        // mean that the fault never struck.
        QVERIFY(rows_of(*rec).size() < rows.size());
        // The same reader without a fault reads everything.
        desktop().fail_open_process(pid, false);
        desktop().fail_alloc_nth(0);
        desktop().fail_write_nth(0);
        desktop().fail_read_nth(0);
        // A second record, since the first holds what the failed reading got.
        auto again = new_record();
        QCOMPARE(path == 0 ? Get_ChiCangList_ListView(again.get(), tdx->title().constData())
                           : Get_weituoInfo(again.get(), SimWenhua::title().constData()),
                 0);
        QCOMPARE(rows_of(*again), rows);
    }
}

// Order matters here: the calls expecting -1 need a desktop without terminals, and one record
// serves throughout, so each all_zero also covers the calls before it.
void TstTables::export_guards()
{
    auto rec = new_record();
    QCOMPARE(Get_ChiCangInfo(rec.get(), to_gbk("通达信网上交易").constData()), -1);   // no terminal
    QCOMPARE(Get_ChiCangList_ListView(rec.get(), SimWenhua::title().constData()), -1);
    SimTdx tdx;
    QCOMPARE(Get_ChiCangInfo(nullptr, tdx.title().constData()), -2);
    QCOMPARE(Get_weituoInfo(nullptr, tdx.title().constData()), -2);
    // TDX has no orders or deals readers; Wenhua has no list-view positions reader.
    QCOMPARE(Get_weituoInfo(rec.get(), tdx.title().constData()), 0);
    QCOMPARE(Get_ChengJiaoInfo(rec.get(), tdx.title().constData()), 0);
    QVERIFY(all_zero(*rec));
    SimWenhua wh;
    QCOMPARE(Get_ChiCangList_ListView(rec.get(), SimWenhua::title().constData()), 0);
    QVERIFY(all_zero(*rec));
    // A list view without columns is not read.
    tdx.positions_list()->set({}, to_gbk_rows(Rows{{"600000"}}));
    QCOMPARE(Get_ChiCangList_ListView(rec.get(), tdx.title().constData()), 0);
    QVERIFY(all_zero(*rec));
}

// The three lists hold different words, so a function that read the wrong one would fail. The
// inner block ends the first terminal before the desktop is replaced.
void TstTables::wenhua_tables()
{
    {
        SimWenhua wh;
        wh.list("positions")->set(to_gbk_list({"合约", "数量"}), to_gbk_rows(Rows{{"600000", "100"}}));
        wh.list("orders")->set(to_gbk_list({"委托", "状态"}), to_gbk_rows(Rows{{"600000", "已报"}}));
        wh.list("fills")->set(to_gbk_list({"成交", "价格"}), to_gbk_rows(Rows{{"000001", "9.80"}}));
        auto pos = new_record(), ord = new_record(), fil = new_record();
        QCOMPARE(Get_ChiCangInfo(pos.get(), SimWenhua::title().constData()), 0);
        QCOMPARE(Get_weituoInfo(ord.get(), SimWenhua::title().constData()), 0);
        QCOMPARE(Get_ChengJiaoInfo(fil.get(), SimWenhua::title().constData()), 0);
        QCOMPARE(pos->funds, 85000.50);
        QCOMPARE(header_of(*pos), QStringList({"合约", "数量"}));
        QCOMPARE(rows_of(*pos), Rows({{"600000", "100"}}));
        QCOMPARE(rows_of(*ord), Rows({{"600000", "已报"}}));
        QCOMPARE(header_of(*fil), QStringList({"成交", "价格"}));
        QCOMPARE(rows_of(*fil), Rows({{"000001", "9.80"}}));
    }
    fresh_desktop();
    WenhuaConfig four_boxes;
    // Without this box the call still returns 0 and funds stays 0.0, which looks the same as an
    // account with no money available.
    four_boxes.funds_box = false;
    SimWenhua wh(four_boxes);
    auto rec = new_record();
    QCOMPARE(Get_ChiCangInfo(rec.get(), SimWenhua::title().constData()), 0);
    QCOMPARE(rec->funds, 0.0);
}

void TstTables::export_parse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("funds");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Rows>("rows");

    // Eight spaces end a column in the export, the last column included, which is why the head
    // line closes with them too.
    const QString g8(8, ' ');
    // Three amounts, of which funds must take the one after 可用, 85000.50.
    const QString summary = "人民币: 余额:100000.00  可用:85000.50  参考市值:12000.00";
    const QString head = "证券代码" + g8 + "证券名称" + g8 + "股票余额" + g8 + "参考盈亏" + g8;
    QTest::newRow("typical") << QStringList{summary, "", head, "600000" + g8 + "浦发银行" + g8 + "1000" + g8 + "-12.5" + g8,
                                            "000001" + g8 + "平安银行" + g8 + "200" + g8 + "3.0" + g8}
                             << 85000.50 << QStringList{"证券代码", "证券名称", "股票余额", "参考盈亏"}
                             << Rows{{"600000", "浦发银行", "1000", "-12.5"}, {"000001", "平安银行", "200", "3.0"}};
    // The 余额 amount is there but must not stand in for the missing 可用; funds is 0.0.
    QTest::newRow("no funds in the summary") << QStringList{"人民币: 余额:100.00", head} << 0.0
                                             << QStringList{"证券代码", "证券名称", "股票余额", "参考盈亏"} << Rows{};
    // The row stands where the header should be. Funds are still read, but without a header no
    // rows are taken.
    QTest::newRow("no header line") << QStringList{summary, "600000" + g8 + "x" + g8} << 85000.50 << QStringList{}
                                    << Rows{};
    // "1000" is followed by three spaces, so the cell does not count as ended and two cells
    // remain.
    QTest::newRow("last column without 8 spaces is dropped")
        << QStringList{summary, head, "600000" + g8 + "浦发银行" + g8 + "1000   "} << 85000.50
        << QStringList{"证券代码", "证券名称", "股票余额", "参考盈亏"} << Rows{{"600000", "浦发银行"}};
    // After the second name come 16 spaces: the header stops and 备注 is not taken.
    QTest::newRow("header ends at a 16-space gap")
        << QStringList{summary, "证券代码" + g8 + "证券名称" + g8 + g8 + "备注" + g8} << 85000.50
        << QStringList{"证券代码", "证券名称"} << Rows{};
    // In a row a wide gap is one separator: 11 spaces lead to "ST 浦发", whose single space stays,
    // and 16 lead to "1000". Leading spaces of the first cell are kept.
    QTest::newRow("wide gaps separate row cells; names keep short spaces")
        << QStringList{summary, head, "   600000" + g8 + "   " + "ST 浦发" + g8 + g8 + "1000" + g8} << 85000.50
        << QStringList{"证券代码", "证券名称", "股票余额", "参考盈亏"} << Rows{{"   600000", "ST 浦发", "1000"}};
    QStringList twenty;
    QString wide;
    for (int c = 0; c < 20; ++c) {
        twenty << QString("证券代码%1").arg(c);
        wide += twenty.last() + g8;
    }
    // The names are numbered 0 to 19, and those numbered 0 to 15 must remain.
    QTest::newRow("header with 20 columns") << QStringList{summary, wide} << 85000.50 << QStringList(twenty.mid(0, 16)) << Rows{};
    // A blank line is harmless before the header, as in "typical", but closes the table after it.
    QTest::newRow("blank line after the header ends the rows")
        << QStringList{summary, head, "600000" + g8 + "a" + g8, "", "000001" + g8 + "b" + g8} << 85000.50
        << QStringList{"证券代码", "证券名称", "股票余额", "参考盈亏"} << Rows{{"600000", "a"}};
    QTest::newRow("long cell cut at a character")
        << QStringList{summary, head, "600000" + g8 + kChinese16 + g8} << 85000.50
        << QStringList{"证券代码", "证券名称", "股票余额", "参考盈亏"} << Rows{{"600000", kChinese16.left(15)}};
}

void TstTables::export_parse()
{
    QFETCH(QStringList, lines);
    QFETCH(double, funds);
    QFETCH(QStringList, header);
    QFETCH(Rows, rows);
    // Declared before the terminal, so the folder outlives it and is removed last.
    QTemporaryDir dir;
    TdxConfig cfg;
    cfg.export_dir = dir.path();
    cfg.export_text = to_gbk(lines.join("\r\n") + "\r\n");
    SimTdx tdx(cfg);
    auto rec = new_record();
    QCOMPARE(Get_ChiCangInfo(rec.get(), tdx.title().constData()), 0);
    QCOMPARE(rec->funds, funds);
    // The file's lines end in "\r\n" while the summary keeps a bare "\n", so the "\r" must have
    // been dropped.
    QCOMPARE(from_gbk(QByteArray(rec->summary)), lines[0] + "\n");
    QCOMPARE(header_of(*rec), header);
    QCOMPARE(rows_of(*rec), rows);
    // The file was read once and removed; the dialog and the editor are gone.
    QCOMPARE(tdx.exports(), 1);
    QVERIFY(!QFile::exists(tdx.export_path()));
    QCOMPARE(FindWinByTitle("Notepad", "zjgf1214"), nullptr);
    QCOMPARE(FindWinByTitle("#32770", to_gbk("输出").constData()), nullptr);
}

void TstTables::export_of_1600_lines()
{
    QTemporaryDir dir;
    TdxConfig cfg;
    cfg.export_dir = dir.path();
    QStringList lines{"可用:1.5", "证券代码        证券名称        "};
    for (int i = 2; i < 1600; ++i)
        lines << QString("%1        x        ").arg(i, 6, 10, QChar('0'));
    cfg.export_text = to_gbk(lines.join("\n") + "\n");
    SimTdx tdx(cfg);
    auto rec = new_record();
    QCOMPARE(Get_ChiCangInfo(rec.get(), tdx.title().constData()), 0);
    const Rows got = rows_of(*rec);
    // Reading stops after 1500 lines, the summary and header counted among them: 1500 - 2 = 1498
    // rows.
    QCOMPARE(got.size(), 1498);   // lines 2 to 1499
    QCOMPARE(got.last().first(), QString("001499"));
}

// The result tells the stages apart: -1 for a path that will not do, -2, -3 and -4 for the missing
// export button, the foreign dialog and the missing button in the dialog.
void TstTables::export_file_checks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("empty path") << "empty" << -1;
    QTest::newRow("path is a folder") << "folder" << -1;
    QTest::newRow("path is a link") << "link" << -1;
    QTest::newRow("path is a pipe") << "fifo" << -1;
    QTest::newRow("export dialog of another program") << "foreign" << -3;
    QTest::newRow("export dialog without its button") << "no ok" << -4;
    QTest::newRow("no export button") << "no button" << -2;
}

// Each case ends in an error with the record untouched. The victim file is the measure: it must
// keep its content whichever way the export goes wrong.
void TstTables::export_file_checks()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.txt");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me\n");
    }
    TdxConfig cfg;
    cfg.export_dir = dir.path();
    cfg.export_text = to_gbk("可用:1\n");
    // The folder, link or pipe is put at this path before the terminal starts.
    const QString path = dir.filePath("zjgf1214.txt");
    if (kind == "empty")
        cfg.export_path = "";
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("zjgf1214.txt"));
    // Writing, reading or emptying through the link would reach the victim, whose content is
    // compared at the end.
    if (kind == "link")
        QVERIFY(QFile::link(victim, path));
    // Opening a pipe that has no writer for reading normally blocks, so a reader that did not look
    // at the file type first could hang here.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "foreign")
        cfg.export_dialog = false;
    if (kind == "no ok")
        cfg.export_ok_button = false;
    SimTdx tdx(cfg);
    const DWORD other = desktop().create_process("other");
    // The dialog has the class and title of the export dialog but belongs to another process, and
    // its edit holds the victim's path. The terminal shows none of its own in this case, so the
    // owner is what has to give it away.
    if (kind == "foreign") {
        HWND dlg = foreign_window("#32770", "输出", "other.export", nullptr, other);
        sim_edit(other, dlg, "Edit", QString(), victim, "other.path");
        sim_button(other, dlg, "确  定", "other.ok", [] {});
    }
    // Removed after the terminal is built, so the rest of its window is complete.
    if (kind == "no button")
        desktop().destroy_window(tdx.window("pos.export"));
    auto rec = new_record();
    QCOMPARE(Get_ChiCangInfo(rec.get(), tdx.title().constData()), result);
    QVERIFY(all_zero(*rec));
    // The other process exists in each case and must have received no message at all, not even a
    // question for the path.
    QCOMPARE(sim_messages(other), QStringList());
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me\n"));
    // What stood at the path is still there; the clean-up that removes a real export must not
    // touch it.
    if (kind == "folder")
        QVERIFY(QFileInfo(path).isDir());
    if (kind == "link" || kind == "fifo")
        QVERIFY(QFileInfo(path).isSymLink() || QFileInfo(path).exists());
}

QTEST_GUILESS_MAIN(TstTables)
#include "tst_tables.moc"
