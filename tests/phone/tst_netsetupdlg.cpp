// The network settings dialog: server choice boxes, proxy fields, what closing stores, and the
// delays measured by its probe thread against real servers.
#include "globals.h"
#include "hub_process.h"
#include "mythread.h"
#include "net_fixture.h"
#include "qnetsetupdlg.h"
#include "settings.h"
#include "temp_app_dir.h"
#include "wirehub.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextCodec>
#include <cstring>
#include <QtTest>
#include <memory>

namespace {

// Drives the network settings dialog through its widgets, found by object name, and checks what it
// shows and what it stores. The tests set the globals and the proxy record before creating the
// dialog, because it reads them when it opens. They then click and type as a user would, and
// compare the server choice, the proxy record and para.ini afterwards. The last test lets the
// dialog's own thread probe hub processes and reads the delay labels.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    Q_ASSERT(c);
    return c;
}

// Gives one character per box, in the order automatic, server 0, server 1, server 2. The object
// names are not in that order: checkBox_5 is the automatic box, so server 1 chosen by hand reads
// "--x-".
QString ticked(QWidget *dlg)
{
    QString s;
    for (const char *name : {"checkBox_5", "checkBox_2", "checkBox_3", "checkBox_4"})
        s += child<QCheckBox>(dlg, name)->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
    return s;
}

}  // namespace

class TestNetSetupDlg : public NetDirTest {
    Q_OBJECT
private slots:
    void server_boxes_data();
    void server_boxes();
    void proxy_fields_and_close_data();
    void proxy_fields_and_close();
    void delay_labels();
};

void TestNetSetupDlg::server_boxes_data()
{
    QTest::addColumn<int>("select_auto");
    QTest::addColumn<int>("select_index");
    QTest::addColumn<QString>("at_open");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("after");
    // A click normally unticks a ticked check box; here it must stay ticked, so a click cannot
    // leave the dialog without a choice.
    QTest::newRow("manual 1, click ticked") << -1 << 1 << "--x-" << "checkBox_3" << "--x-";
    QTest::newRow("auto, click server 2") << 0 << 1 << "x---" << "checkBox_4" << "---x";
    // Index 5 matches no server, so the dialog opens with no box ticked until one is clicked.
    QTest::newRow("bad index, click auto") << -1 << 5 << "----" << "checkBox_5" << "x---";
}

void TestNetSetupDlg::server_boxes()
{
    QFETCH(int, select_auto);
    QFETCH(int, select_index);
    QFETCH(QString, at_open);
    QFETCH(QString, click);
    QFETCH(QString, after);
    g_select_auto = select_auto;
    g_select_index = select_index;
    auto *dlg = new QNetSetupDlg;
    QCOMPARE(ticked(dlg), at_open);
    // click() emits clicked as a real mouse click does, whereas setChecked() would not.
    child<QCheckBox>(dlg, click.toLatin1())->click();
    QCOMPARE(ticked(dlg), after);
    dlg->apply_to_settings();
    // A leading x is the automatic box, stored as 0; a server chosen by hand is stored as -1.
    QCOMPARE(g_select_auto, after.startsWith('x') ? 0 : -1);
    delete dlg;
}

void TestNetSetupDlg::proxy_fields_and_close_data()
{
    QTest::addColumn<bool>("use");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("port_stored");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("user_stored");
    QTest::newRow("on, good port") << true << "1080" << 1080 << "张三" << "张三";
    // 65535 is the highest port accepted, and the fields are stored even though the proxy is
    // switched off.
    QTest::newRow("off, texts kept") << false << "65535" << 65535 << "bob" << "bob";
    // A refused port leaves the earlier 9050 in place, as in the next two rows.
    QTest::newRow("port not a number") << true << "abc" << 9050 << "bob" << "bob";
    QTest::newRow("port 0") << true << "0" << 9050 << "bob" << "bob";
    QTest::newRow("port too big") << true << "65536" << 9050 << "bob" << "bob";
    // Sixteen Chinese characters take 32 bytes in GBK. The name is refused as a whole and not cut,
    // so the earlier "old" stays.
    QTest::newRow("user too long") << true << "1080" << 1080 << QString(16, QChar(0x5F20)) << "old";
}

// Closing the window stores like 开始测试: the record, the choice and para.ini.
void TestNetSetupDlg::proxy_fields_and_close()
{
    QFETCH(bool, use);
    QFETCH(QString, port);
    QFETCH(int, port_stored);
    QFETCH(QString, user);
    QFETCH(QString, user_stored);
    ProxyRecord before{};
    // The record starts as the opposite of the wanted state, so the single click on checkBox below
    // ends at the value of use.
    before.nqiyong = use ? 0 : 1;
    before.nport = 9050;
    std::strcpy(before.user, "old");
    set_proxy_record(before);
    g_select_auto = 0;

    auto *dlg = new QNetSetupDlg;
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    QLineEdit *address = child<QLineEdit>(dlg, "lineEdit");
    QCOMPARE(address->isEnabled(), !use);  // from the record
    QCOMPARE(child<QLineEdit>(dlg, "lineEdit_2")->text(), QStringLiteral("9050"));
    QCOMPARE(child<QLineEdit>(dlg, "lineEdit_4")->echoMode(), QLineEdit::Password);
    child<QCheckBox>(dlg, "checkBox")->click();
    QCOMPARE(address->isEnabled(), use);
    QCOMPARE(child<QRadioButton>(dlg, "radioButton_2")->isEnabled(), use);
    // Qt lets code change disabled widgets, so the row with the proxy off can fill in the same
    // fields.
    child<QRadioButton>(dlg, "radioButton_2")->setChecked(true);
    address->setText(QStringLiteral("10.1.2.3"));
    child<QLineEdit>(dlg, "lineEdit_2")->setText(port);
    child<QLineEdit>(dlg, "lineEdit_3")->setText(user);
    child<QLineEdit>(dlg, "lineEdit_4")->setText(QStringLiteral("pw"));
    // Picks server 1 by hand, which moves g_select_auto from 0 to -1 and sets g_select_index to 1.
    child<QCheckBox>(dlg, "checkBox_3")->click();
    // The dialog is deleted later from the event loop, not inside close(). The guarded pointer
    // turns null at that moment, and the retrying check below keeps events running until then; dlg
    // must not be used after close().
    QPointer<QNetSetupDlg> alive(dlg);
    dlg->show();
    dlg->close();  // the window's close button: the dialog deletes itself
    QTRY_VERIFY(alive.isNull());

    const ProxyRecord p = proxy_snapshot();
    QCOMPARE(p.nqiyong, use ? 1 : 0);
    QCOMPARE(p.ntype, 1);
    QCOMPARE(QByteArray(p.ip), QByteArray("10.1.2.3"));
    QCOMPARE(p.nport, port_stored);
    // The record holds the user name as GBK bytes, so it is decoded before the comparison.
    QCOMPARE(QTextCodec::codecForName("GBK")->toUnicode(p.user), user_stored);
    QCOMPARE(g_select_auto, -1);
    QCOMPARE(g_select_index, 1);
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/PROXY/nqiyong")), use ? "1" : "0");
    // For a refused port the file also receives the kept 9050, not the text that was typed.
    QCOMPARE(ini_int(IniFile::Para, QStringLiteral("/PROXY/nport")), port_stored);
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/PROXY/ip")), QStringLiteral("10.1.2.3"));
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/SELECT_SERVER/AUTO")), QStringLiteral("-1"));
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/SELECT_SERVER/NINDEX")), QStringLiteral("1"));
}

void TestNetSetupDlg::delay_labels()
{
    HubProcess hub0, hub1, hub2;
    QVERIFY(hub0.started() && hub1.started() && hub2.started());
    set_server_ports({hub0.port(), hub1.port(), hub2.port()});
    hub1.kill();
    auto *dlg = new QNetSetupDlg;
    QLabel *labels[3] = {child<QLabel>(dlg, "label_delay1"), child<QLabel>(dlg, "label_delay2"),
                         child<QLabel>(dlg, "label_delay3")};
    // The thread reports the servers in index order, so once the last label has text the other two
    // are filled as well.
    QTRY_VERIFY_WITH_TIMEOUT(!labels[2]->text().isEmpty(), 20000);
    // toInt() gives 0 for text that is not a number, so this also fails if the label shows 超时.
    QVERIFY(labels[0]->text().toInt() >= 1);
    QCOMPARE(labels[1]->text(), QStringLiteral("超时"));
    QVERIFY(labels[2]->text().toInt() >= 1);

    // 开始测试 chooses from the delays so far (server 1 is down: the fastest of 0 and 2) and
    // probes again.
    g_select_auto = 0;
    // Emptied so that any text seen later must come from the second probe.
    labels[0]->clear();
    QMetaObject::invokeMethod(dlg, "on_pushButton_clicked");
    const QString port = chosen_server().port;
    // Servers 0 and 2 are both local and about equally fast, so either may win; only server 1 is
    // ruled out.
    QVERIFY(port == QString::number(hub0.port()) || port == QString::number(hub2.port()));
    QTRY_VERIFY_WITH_TIMEOUT(!labels[0]->text().isEmpty(), 20000);

    // Reported delays from the thread: 10000 reads 超时, other values as numbers, other indexes
    // are ignored; once closing, nothing is written.
    QMetaObject::invokeMethod(dlg, "update_delay", Q_ARG(int, 2), Q_ARG(int, 35));
    // The slot runs directly, as caller and dialog share a thread. No events are processed between
    // these lines, so a queued report from the probe cannot overwrite the label before it is
    // compared.
    QCOMPARE(labels[2]->text(), QStringLiteral("35"));
    QMetaObject::invokeMethod(dlg, "update_delay", Q_ARG(int, 0), Q_ARG(int, 10000));
    QCOMPARE(labels[0]->text(), QStringLiteral("超时"));
    QMetaObject::invokeMethod(dlg, "update_delay", Q_ARG(int, 3), Q_ARG(int, 1));
    delete dlg;
}

QTEST_MAIN(TestNetSetupDlg)
#include "tst_netsetupdlg.moc"
