// The combined-information page: its thread hands a record over only on success, the table
// shows the record's values and colours, and a double click jumps to the family page's history
// in the real main window.
#include "../lists/list_fixture.h"
#include "ctl_codes.h"
#include "globals.h"
#include "infoall_nav.h"
#include "infoall_sample.h"
#include "infoall_table.h"
#include "infoall_thread.h"
#include "list_page.h"
#include "mainwindow.h"
#include "qinfoall.h"
#include "qjiangenzhengfang.h"
#include "qpage2.h"
#include "qpage4.h"
#include "qpage5.h"
#include "q4ka.h"
#include "temp_app_dir.h"
#include "view_ids.h"
#include "wirehub.h"

#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// A missing item gives an invalid QColor, which equals no valid expected colour, so the comparison
// fails instead of dereferencing null.
QColor cell_color(QStandardItemModel *m, int row, int column)
{
    return m->item(row, column) ? m->item(row, column)->background().color() : QColor();
}

// Numbers as a reader sees them (a float cell holds 10.13f, shown as 10.13).
QString cell_text(QStandardItemModel *m, int row, int column)
{
    // Widened to double, 10.13f is about 10.1300001; six significant digits bring it back to
    // 10.13. Cells of other types go through toString().
    const QVariant v = m->index(row, column).data();
    return v.userType() == QMetaType::Float ? QString::number(double(v.toFloat()), 'g', 6) : v.toString();
}

// QByteArray copies the bytes, so a temporary record may be passed and the result outlives it.
QByteArray bytes_of_info(const INFOALL_DATA &d) { return QByteArray(reinterpret_cast<const char *>(&d), INFOALL_BYTES); }

}  // namespace

// One object runs every test: the settings directory lives as long as the object, while the
// application directory and the scripted server are made anew by init() and dropped by cleanup().
class TstInfoall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void threadHandsOverOnlySuccessfulAnswers();
    void valuesAndColours_data();
    void valuesAndColours();
    void gateColoursUseNeighbours();
    void findBoxSendsMarketKey();
    void navigation_data();
    void navigation();
    void navigationIgnoresEmptyAndHistorylessRows_data();
    void navigationIgnoresEmptyAndHistorylessRows();

private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<ScriptedServer> server;
};

// Both settings formats are redirected, so user-scope settings go to the temporary directory
// instead of the real profile. This runs once, before any test builds a window or page.
void TstInfoall::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    init_wirehub();
}

// The replacements go in after the reset, so that they start from a known set of services.
// Starting a program reports success without launching anything, and the exit hook does nothing,
// so a window cannot end the test's event loop.
void TstInfoall::init()
{
    m_app = std::make_unique<TempAppDir>();
    server = std::make_unique<ScriptedServer>();
    reset_main_window_services();
    main_window_services().start_detached = [](const QString &, const QStringList &, const QString &) { return true; };
    main_window_services().exit_event_loop = [](int) {};
}

// Releases things in the reverse order of init(). The view number is a global which the tests
// change, so it is put back to keep one test from steering the next.
void TstInfoall::cleanup()
{
    server.reset();
    reset_main_window_services();
    g_nCurrentViewID = VIEW_CHART;
    m_app.reset();
}

void TstInfoall::threadHandsOverOnlySuccessfulAnswers()
{
    g_nCurrentViewID = VIEW_INFOALL;
    infoallThread thread(nullptr);
    SignalCounter updates(&thread, &infoallThread::updateView);
    thread.start();

    // The first wake requests the index, as its int32 key.
    server->answer(CTL_INFOALL, bytes_of_info(infoall_sample_record()));
    thread.wake();
    QVERIFY(updates.waitFor(1));
    // Copied with memcpy because a byte array's data may not be aligned for an int32_t.
    int32_t sent;
    std::memcpy(&sent, server->sent().last().request.constData(), 4);
    QCOMPARE(sent, 10000001);
    // The record keeps the unrounded price 10.126; rounding to 10.13 happens when the table is
    // written.
    QCOMPARE(thread.info().band.day.price, 10.126f);
    QCOMPARE(thread.infoSid(), QStringLiteral("10000001"));

    // A failed answer scribbles nothing into the page's record and announces nothing.
    INFOALL_DATA junk;
    std::memset(&junk, 0x5a, sizeof junk);
    // The failing answer still carries a full record of 0x5a bytes, so a thread that stored the
    // data before looking at the return code would change the price checked below.
    server->answer(CTL_INFOALL, bytes_of_info(junk), -5);
    thread.setSid(QStringLiteral("10600000"));
    thread.wake();
    // A failure emits no signal to wait for, so the request count is polled instead, for up to 30
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(server->count(CTL_INFOALL), 2, 30000);
    QCOMPARE(thread.info().band.day.price, 10.126f);
    QCOMPARE(thread.infoSid(), QStringLiteral("10000001"));

    // Views 501 and 502 announce without a request; other views do neither.
    g_nCurrentViewID = 501;
    thread.wake();
    QVERIFY(updates.waitFor(2));
    QCOMPARE(server->count(CTL_INFOALL), 2);
    g_nCurrentViewID = VIEW_JIANGENZHENGFANG;
    thread.wake();
    g_nCurrentViewID = VIEW_INFOALL;
    // The same junk bytes now come without an error code. The key is not set again: 10600000 has
    // been pending since the failed request and becomes the record's key only with this answer.
    server->answer(CTL_INFOALL, bytes_of_info(junk));
    thread.wake();
    QVERIFY(updates.waitFor(3));
    QCOMPARE(thread.infoSid(), QStringLiteral("10600000"));
    // Five wakes give three updates: the first answer, view 501 and the last answer. The failed
    // request and the wake for the other view add none.
    QCOMPARE(updates.count(), 3);

    // The thread object is on the stack, so its thread has to finish before the function returns.
    thread.stop();
    QVERIFY(thread.join(60000));
}

// Titles stand in even rows and their values in the odd row below, so a block's title is always at
// row - 1.
void TstInfoall::valuesAndColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");  // invalid: not checked
    // The colour none is valid but has alpha 0, so a transparent cell is really compared. A
    // default QColor() is invalid and skips the colour check.
    const QColor red(255, 0, 0), yellow(255, 255, 0), green(0, 255, 0), cyan(0, 255, 255), magenta(255, 0, 255),
        white(255, 255, 255), none(1, 0, 0, 0);
    QTest::newRow("code") << 1 << 1 << "600000" << QColor();
    QTest::newRow("code of the last block") << 13 << 1 << "600000" << QColor();
    QTest::newRow("price rounded") << 1 << 3 << "10.13" << QColor();
    QTest::newRow("pho1 350 + 10: magenta") << 1 << 5 << "350" << magenta;
    QTest::newRow("band date") << 1 << 16 << "20261211" << QColor();
    QTest::newRow("total density") << 3 << 8 << "42" << QColor();
    // The levels of row 7 are coloured by their side of the price: 9 lies below it, 11 above it,
    // and the level of 10 equals it and gets no colour.
    QTest::newRow("support below price: red") << 7 << 4 << "9" << red;
    QTest::newRow("pressure above price: green") << 7 << 6 << "11" << green;
    QTest::newRow("pressure equal: transparent") << 7 << 7 << "10" << none;
    QTest::newRow("KA1 state 2: red") << 9 << 3 << "1.01" << red;
    QTest::newRow("KA2 state -2: green") << 9 << 4 << "0" << green;
    QTest::newRow("mark 2 of kind 1: transparent") << 9 << 9 << "2" << none;
    QTest::newRow("mark -1 of kind 1: green") << 9 << 10 << "-1" << green;
    QTest::newRow("day rate 9: red") << 11 << 3 << "9" << red;
    QTest::newRow("week rate -5: cyan") << 11 << 4 << "-5" << cyan;
    // The zone is displayed one step nearer to zero: 3 becomes 2 and -3 becomes -2. Zero has no
    // number to show, so the cell holds a space and an opaque white background.
    QTest::newRow("zone 3 shows 2 on red") << 13 << 3 << "2" << red;
    QTest::newRow("zone -3 shows -2 on green") << 13 << 4 << "-2" << green;
    QTest::newRow("zone 0 shows a space on white") << 13 << 5 << " " << white;
    // No row of this table expects yellow; gateColoursUseNeighbours() covers that colour.
    Q_UNUSED(yellow);
}

void TstInfoall::valuesAndColours()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QStandardItemModel model(INFOALL_ROWS, 18);
    infoall_write_titles(&model);
    infoall_write_headings(&model);
    // The displayed code and name are passed separately from the record, and the code is the plain
    // six digits without the market prefix.
    infoall_write_values(&model, infoall_sample_record(), QStringLiteral("600000"), QStringLiteral("浦发"));
    QCOMPARE(cell_text(&model, row, column), text);
    if (color.isValid())
        QCOMPARE(cell_color(&model, row, column), color);
    // Title rows stay as built.
    QCOMPARE(cell_text(&model, row - 1, 1), QStringLiteral("SID"));
    // The padding blanks belong to the heading. Writing the values last shows that they leave the
    // headings alone.
    QCOMPARE(cell_text(&model, 12, 3), QStringLiteral("  日  "));
}

// Changes single fields of the sample record and writes it again into the same model, so each
// colour also has to replace the one left by the previous write.
void TstInfoall::gateColoursUseNeighbours()
{
    QStandardItemModel model(INFOALL_ROWS, 18);
    INFOALL_DATA d = infoall_sample_record();
    infoall_write_values(&model, d, QString(), QString());
    // Close 10.0 between B2 = 9.5 and B1 = 10.5: B1 red, B2 green; B3 (9.0) and T1 transparent.
    QCOMPARE(cell_color(&model, 5, 7), QColor(255, 0, 0));
    // Columns 5 to 8 run from the lowest gate upwards. Only the two gates enclosing the close are
    // coloured, so 9.0 stays transparent although it is below the close too.
    QCOMPARE(cell_color(&model, 5, 6), QColor(0, 255, 0));
    QCOMPARE(cell_color(&model, 5, 5), QColor(1, 0, 0, 0));
    QCOMPARE(cell_color(&model, 5, 8), QColor(1, 0, 0, 0));
    // pho1 exactly 360 is red; 350 with an addend of 5 yellow.
    d.band.day.pho1 = 360.0f;
    infoall_write_values(&model, d, QString(), QString());
    QCOMPARE(cell_color(&model, 1, 5), QColor(255, 0, 0));
    d.band.day.pho1 = 350.0f;
    // 350 + 5 = 355 stays short of 360, while the sample's 350 + 10 = 360 reaches it and is
    // magenta.
    d.band.day.step = 5;
    infoall_write_values(&model, d, QString(), QString());
    QCOMPARE(cell_color(&model, 1, 5), QColor(255, 255, 0));
}

void TstInfoall::findBoxSendsMarketKey()
{
    g_nCurrentViewID = VIEW_INFOALL;
    server->answer(CTL_INFOALL, bytes_of_info(infoall_sample_record()));
    Qinfoall page;
    SignalCounter updates(page.m_pThread, &infoallThread::updateView);
    // Five digits are no complete code, so this Return must send nothing; the request count of 1
    // further down proves it.
    page.m_pLineEdit->setText(QStringLiteral("15994"));
    QTest::keyClick(&page, Qt::Key_Return);
    page.m_pLineEdit->setText(QStringLiteral("159949"));
    QTest::keyClick(&page, Qt::Key_Enter);
    QVERIFY(updates.waitFor(1));
    QCoreApplication::processEvents();
    QCOMPARE(server->count(CTL_INFOALL), 1);
    int32_t sent;
    std::memcpy(&sent, server->sent().last().request.constData(), 4);
    // The six digits get the market prefix 30 in front: 30000000 + 159949 = 30159949.
    QCOMPARE(sent, 30159949);
    // The table is polled because the page may fill it later than the counter sees the signal. It
    // shows the typed code, not the prefixed key.
    QTRY_COMPARE(cell_text(page.m_pModel, 1, 1), QStringLiteral("159949"));
    QCOMPARE(cell_text(page.m_pModel, 1, 3), QStringLiteral("10.13"));
}

// A title row leads to the same place as its value row. The two dates differ because each comes
// from its own block of the record; rows without a date expect an empty selection.
void TstInfoall::navigation_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("date");
    QTest::newRow("band window value row") << 1 << int(PAGE_2) << int(VIEW_JIANGENZHENGFANG) << "20261211";
    QTest::newRow("band window title row") << 0 << int(PAGE_2) << int(VIEW_JIANGENZHENGFANG) << "20261211";
    QTest::newRow("4KA value row") << 9 << int(PAGE_4) << int(VIEW_KA4) << QString();
    QTest::newRow("4KA title row") << 8 << int(PAGE_4) << int(VIEW_KA4) << QString();
    QTest::newRow("time resistance") << 3 << int(PAGE_2) << int(VIEW_SHIJIANMIDU) << "20261210";
    QTest::newRow("moving average") << 11 << int(PAGE_4) << int(VIEW_JUNZHI) << QString();
    QTest::newRow("volume zone title row") << 12 << int(PAGE_4) << int(VIEW_YUCELIANGCHUANYUENWAY) << QString();
}

void TstInfoall::navigation()
{
    QFETCH(int, row);
    QFETCH(int, page);
    QFETCH(int, view);
    QFETCH(QString, date);
    MainWindow w;
    Qinfoall *info = static_cast<Qpage5 *>(w.page_container(PAGE_5))->m_pinfoall;
    infoall_write_values(info->m_pModel, infoall_sample_record(), QStringLiteral("600000"), QString());
    QpageBase *container = w.page_container(page);
    // A title row is first mapped to the value row below it, for example 8 to 9, and the jump is
    // looked up for that row. The result is null for a row that leads nowhere.
    const InfoallJump *jump = infoall_jump(infoall_value_row(row));
    QVERIFY(jump);
    auto *target = qobject_cast<ListPage *>(container->m_pTabWidget->widget(container->tab_index_of_place(jump->tab)));
    QVERIFY(target);
    // Another tab is current where there is one, so the jump has to switch it.
    container->m_pTabWidget->setCurrentIndex(container->m_pTabWidget->count() - 1);
    g_nCurrentViewID = VIEW_INFOALL;

    // The click lands in column 4, away from the code in column 1, so the jump has to work from
    // the row.
    info->RowDoubleClicked(info->m_pModel->index(row, 4));
    QCOMPARE(w.page_stack()->currentIndex(), page);
    QCOMPARE(g_nCurrentViewID.load(), view);
    QCOMPARE(container->m_pTabWidget->currentWidget(), static_cast<QWidget *>(target));
    // The history thread receives the full market key: 600000 on the page becomes 10600000.
    QCOMPARE(target->hisThread->sid(), QStringLiteral("10600000"));
    QCOMPARE(target->selectDate, date);
    QCOMPARE(target->tabWidget->currentIndex(), 1);
}

// Without values the band row has no security to jump to, although it leads somewhere when filled.
// The other two rows lead nowhere even with a full record.
void TstInfoall::navigationIgnoresEmptyAndHistorylessRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("filled");
    QTest::newRow("empty band row") << 1 << false;
    QTest::newRow("space gates") << 5 << true;
    QTest::newRow("pressure title") << 6 << true;
}

void TstInfoall::navigationIgnoresEmptyAndHistorylessRows()
{
    QFETCH(int, row);
    QFETCH(bool, filled);
    MainWindow w;
    Qinfoall *info = static_cast<Qpage5 *>(w.page_container(PAGE_5))->m_pinfoall;
    if (filled)
        infoall_write_values(info->m_pModel, infoall_sample_record(), QStringLiteral("600000"), QString());
    auto *p2 = static_cast<Qpage2 *>(w.page_container(PAGE_2));
    // Page and view are noted after the window is built, since building it may set them; the click
    // must leave both as they were.
    const int stack = w.page_stack()->currentIndex();
    const int32_t id = g_nCurrentViewID.load();
    info->RowDoubleClicked(info->m_pModel->index(row, 3));
    QCOMPARE(w.page_stack()->currentIndex(), stack);
    QCOMPARE(g_nCurrentViewID.load(), id);
    // "0" is the key the history thread holds before any jump, so no security was handed over.
    QCOMPARE(p2->m_pJiangEnZhengFang->hisThread->sid(), QStringLiteral("0"));
}

QTEST_MAIN(TstInfoall)
#include "tst_infoall.moc"
