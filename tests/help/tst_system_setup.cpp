// The system settings dialog, the login thread and the ping reachability test.
#include "globals.h"
#include "qsystemsetup.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtTest>

namespace {
// The dialog's widgets by their object names.
struct Form {
    // findChild searches the whole tree under the dialog by type and object name and gives null
    // when nothing matches, so a renamed widget shows up as a null pointer rather than a compile
    // error.
    explicit Form(QWidget *d)
        : listWidget(d->findChild<QListWidget *>(QStringLiteral("listWidget"))),
          stackedWidget(d->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))),
          page(d->findChild<QWidget *>(QStringLiteral("page"))),
          page_2(d->findChild<QWidget *>(QStringLiteral("page_2"))),
          PasswordNow(d->findChild<QLineEdit *>(QStringLiteral("PasswordNow"))),
          PasswordNew1(d->findChild<QLineEdit *>(QStringLiteral("PasswordNew1"))),
          PasswordNew2(d->findChild<QLineEdit *>(QStringLiteral("PasswordNew2"))),
          EditID(d->findChild<QLineEdit *>(QStringLiteral("EditID"))),
          EditUser(d->findChild<QLineEdit *>(QStringLiteral("EditUser"))),
          BTN_Resetpassword(d->findChild<QPushButton *>(QStringLiteral("BTN_Resetpassword"))),
          BTN_ResetUserInfo(d->findChild<QPushButton *>(QStringLiteral("BTN_ResetUserInfo")))
    {
    }
    // Borrowed pointers: the widgets belong to the dialog, which must outlive this struct.
    QListWidget *listWidget;
    QStackedWidget *stackedWidget;
    QWidget *page, *page_2;
    QLineEdit *PasswordNow, *PasswordNew1, *PasswordNew2, *EditID, *EditUser;
    QPushButton *BTN_Resetpassword, *BTN_ResetUserInfo;
};
}  // namespace

class TstSystemSetup : public QObject {
    Q_OBJECT
private slots:
    // Walks through one dialog in order: its fixed look, the switching of pages, then the buttons.
    // The last check depends on the row chosen before it.
    void pages()
    {
        QSystemSetup dlg;
        const Form f(&dlg);
        const Form *ui = &f;
        // Comes first because a failed QVERIFY leaves the slot, so the widgets tested here are not
        // dereferenced when null.
        QVERIFY(ui->listWidget && ui->stackedWidget && ui->page && ui->page_2 && ui->EditID && ui->BTN_ResetUserInfo);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("系统设置"));
        QCOMPARE(dlg.size(), QSize(557, 489));
        QCOMPARE(dlg.font().pixelSize(), 15);
        QCOMPARE(ui->listWidget->count(), 2);
        // The four leading spaces are part of the item's text and must match exactly.
        QCOMPARE(ui->listWidget->item(0)->text(), QStringLiteral("    修改密码"));
        QCOMPARE(ui->listWidget->item(1)->text(), QStringLiteral("    用户资料"));
        QCOMPARE(ui->listWidget->spacing(), 5);
        // Before any row is chosen the user information shows.
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->page_2);
        // Row 0 is chosen first because page_2 is already showing, so this has to cause a real
        // switch. Row 1 then proves the way back.
        ui->listWidget->setCurrentRow(0);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->page);
        ui->listWidget->setCurrentRow(1);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->page_2);
        for (QLineEdit *e : {ui->PasswordNow, ui->PasswordNew1, ui->PasswordNew2})
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        QVERIFY(ui->EditID->isReadOnly());

        // The confirm buttons change nothing.
        ui->PasswordNow->setText(QStringLiteral("a"));
        // setText works on a field whether or not its page is the visible one, so both can be
        // filled without switching pages.
        ui->EditUser->setText(QStringLiteral("b"));
        ui->BTN_Resetpassword->click();
        ui->BTN_ResetUserInfo->click();
        QCOMPARE(ui->PasswordNow->text(), QStringLiteral("a"));
        QCOMPARE(ui->EditUser->text(), QStringLiteral("b"));
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->page_2);
    }

    // The stop flag is false before the start and is raised after the thread has been joined, so
    // this checks the flag itself and not the interruption of running work.
    void login_thread()
    {
        loginThread t;
        QVERIFY(!t.stopRequested());
        t.start();
        QVERIFY(t.join(20000));  // its work is empty
        t.stop();
        QVERIFY(t.stopRequested());
    }

    // The result is 0 for an address that answered and -1 for everything else, including text that
    // ping could take for options.
    void ping_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("result");
        QTest::newRow("loopback answers") << "127.0.0.1" << 0;
        QTest::newRow("an option is only an address") << "-c" << -1;
        QTest::newRow("options glued to an address") << "-h 127.0.0.1" << -1;
        QTest::newRow("no answer") << "unreachable.invalid" << -1;  // .invalid never resolves
    }

    // Checks the return value together with its side effect: g_serverip takes the address on
    // success and keeps its old value on failure.
    void ping()
    {
        QFETCH(QString, address);
        QFETCH(int, result);
        // findExecutable gives an empty string when the program is not on the path. The test is
        // then skipped, since a failure would say nothing about ping_test.
        if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
            QSKIP("the ping program is not installed (Debian package iputils-ping)");
        {
            // A known value to recognise an untouched g_serverip by. The inner block frees the
            // mutex before ping_test is called, as a std::mutex held here could not be locked
            // again by the same thread.
            std::lock_guard<std::mutex> lock(g_server_mutex);
            g_serverip = QStringLiteral("before");
        }
        QCOMPARE(ping_test(address), result);
        std::lock_guard<std::mutex> lock(g_server_mutex);
        QCOMPARE(g_serverip, result == 0 ? address : QStringLiteral("before"));
    }
};

// QTEST_MAIN supplies the QApplication that the dialog needs.
QTEST_MAIN(TstSystemSetup)
#include "tst_system_setup.moc"
