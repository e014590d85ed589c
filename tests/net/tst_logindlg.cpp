// The password login dialog, offscreen against a real server: its form, the inputs it refuses
// without sending anything, the answers of the server (a refusal carries no id or text), the lock
// after ten wrong passwords and the server's wait after a user's wrong passwords.
#include "ctl_codes.h"
#include "fake_clock.h"
#include "fixed_text.h"
#include "globals.h"
#include "hub_process.h"
#include "log_capture.h"
#include "logindlg.h"
#include "msgbox.h"
#include "net_fixture.h"
#include "records/login.h"
#include "settings.h"
#include "temp_app_dir.h"
#include "wirehub.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// One server process, m_hub, serves the whole run, while each case gets its own program folder and
// fake clock, so saved counts and times do not leak between cases. Cases that need other server
// settings start a local HubProcess and point the chosen server at it. Message boxes go through a
// hook into m_boxes.
class TestLoginDlg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void form();
    void refused_without_sending_data();
    void refused_without_sending();
    void answers_data();
    void answers();
    void lock_ends_after_150_seconds_data();
    void lock_ends_after_150_seconds();
    void tenth_wrong_password_locks();
    void server_slows_a_users_guesses_data();
    void server_slows_a_users_guesses();
    void server_version_zero_is_a_dropped_connection();
    void connection_failure_names_the_server();
    void old_connection_is_replaced();

private:
    // What is left of one login click after its dialog is gone: the result, the status label and
    // the boxes shown, each as "title|text".
    struct Attempt {
        bool accepted = false;
        QString label;
        QStringList boxes;
    };
    // Builds a dialog, types, clicks 登录 once and destroys the dialog (which saves the count).
    Attempt attempt(const QString &user, const QString &password);
    // Stores the count of wrong passwords and the time of the last one, in seconds since the
    // epoch, as an earlier dialog would have left them. Call it before attempt().
    void preset_errors(int count, qint64 err_time_secs);

    std::unique_ptr<HubProcess> m_hub;
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<FakeClock> m_clock;
    QStringList m_boxes;
};

void TestLoginDlg::initTestCase()
{
    init_wirehub();
    m_hub = std::make_unique<HubProcess>(QStringList{}, accounts_ini());
    QVERIFY(m_hub->started());
    // The hook records each box and answers Ok at once, so no case waits for a user. It captures
    // this, which is why cleanupTestCase() has to take it out again.
    set_msgbox_hook([this](QMessageBox::Icon, const QString &title, const QString &text, QMessageBox::StandardButtons) {
        m_boxes << title + QLatin1Char('|') + text;
        return QMessageBox::Ok;
    });
}

void TestLoginDlg::cleanupTestCase()
{
    // The client side is closed while the server still runs, and the library is shut down last.
    reset_connection_state();
    m_hub.reset();
    set_msgbox_hook(nullptr);
    uninit_wirehub();
}

void TestLoginDlg::init()
{
    // The reset also clears the chosen server, so it has to come before set_chosen_server below.
    reset_connection_state();
    m_dir = std::make_unique<TempAppDir>();
    m_clock = std::make_unique<FakeClock>();
    set_chosen_server(QStringLiteral("127.0.0.1"), QString::number(m_hub->port()));
    // The dialog fills its user field from this value; a name left by an earlier case would show
    // up in the next one.
    g_strLastUser.clear();
    m_boxes.clear();
}

void TestLoginDlg::cleanup()
{
    reset_connection_state();
    m_clock.reset();
    m_dir.reset();
}

void TestLoginDlg::preset_errors(int count, qint64 err_time_secs)
{
    ini_write(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count"), QString::number(count));
    ini_write(IniFile::Para, QStringLiteral("/ERR_TIME/err_time"), QString::number(err_time_secs));
}

// Drives the dialog without exec(): click() runs the connected handler before it returns, so the
// result, label and boxes can be read straight after it. They are copied into the Attempt because
// the dialog is destroyed on return.
TestLoginDlg::Attempt TestLoginDlg::attempt(const QString &user, const QString &password)
{
    // Cleared here as well as in init(), since some cases make two attempts and compare the boxes
    // of each on its own.
    m_boxes.clear();
    loginDlg dlg;
    dlg.show();
    dlg.findChild<QLineEdit *>(QStringLiteral("usrname"))->setText(user);
    dlg.findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
    QPushButton *login = dlg.findChild<QPushButton *>(QStringLiteral("loginBtn"));
    login->click();
    Attempt a;
    a.accepted = dlg.result() == QDialog::Accepted;
    a.label = dlg.findChild<QLabel *>(QStringLiteral("label_3"))->text();
    a.boxes = m_boxes;
    // Only a warning: QVERIFY leaves the function with a plain return, which does not fit one that
    // returns an Attempt.
    if (!login->isEnabled())
        qWarning("login button left disabled");
    return a;
}

void TestLoginDlg::form()
{
    // Has to be set before the dialog is built, which is when the user field takes it over.
    g_strLastUser = QStringLiteral("alice");
    loginDlg dlg;
    QCOMPARE(dlg.objectName(), QStringLiteral("loginDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("中国澜川证券-Lumen Tactics Club"));
    QCOMPARE(dlg.size(), QSize(339, 223));
    // Qt adds the title and menu hints itself; what counts is the close button without help.
    QCOMPARE(dlg.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dlg.font().pixelSize(), 16);
    // children() lists the widgets in the order they were created, which is also Qt's default tab
    // order. Moving a widget in the dialog's setup therefore fails this comparison even when the
    // geometry stays the same.
    const QStringList order{"label", "usrname", "password", "label_2", "loginBtn", "exitBtn", "label_3"};
    QStringList names;
    for (QObject *child : dlg.children())
        if (child->isWidgetType())
            names << child->objectName();
    QCOMPARE(names, order);
    auto *user = dlg.findChild<QLineEdit *>(QStringLiteral("usrname"));
    QCOMPARE(user->text(), QStringLiteral("alice"));
    QCOMPARE(user->geometry(), QRect(140, 50, 131, 21));
    QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("password"))->echoMode(), QLineEdit::Password);
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("会员姓名："));
    QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("label_2"))->text(), QStringLiteral("登录密码："));
    QCOMPARE(dlg.findChild<QPushButton *>(QStringLiteral("loginBtn"))->text(), QStringLiteral("登录"));
    auto *status = dlg.findChild<QLabel *>(QStringLiteral("label_3"));
    // Empty only before the first click; after an accepted or locally refused attempt the label
    // holds a single space, as the cases below expect.
    QVERIFY(status->text().isEmpty());
    QCOMPARE(status->alignment(), Qt::AlignCenter);
    QCOMPARE(status->geometry(), QRect(30, 190, 271, 21));
    // 退出 rejects.
    dlg.show();
    dlg.findChild<QPushButton *>(QStringLiteral("exitBtn"))->click();
    // Rejected is also the result of a dialog nobody has answered, so the visibility check below
    // is what shows that the click closed it.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
}

void TestLoginDlg::refused_without_sending_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("errors");
    // Seconds between the stored time of the last error and the fake clock's now.
    QTest::addColumn<int>("errors_ago");
    QTest::addColumn<QString>("box");
    QTest::newRow("empty user name") << "" << "secret1" << 0 << 0 << QStringLiteral("用户名不能为空！");
    QTest::newRow("empty password") << "alice" << "" << 0 << 0 << QStringLiteral("密码不能为空！");
    // The limit counts GBK bytes, not characters: eight Chinese characters take 2 bytes each,
    // which makes 16, one over the limit of 15.
    QTest::newRow("user name of 16 GBK bytes") << QStringLiteral("一二三四五六七八") << "secret1" << 0 << 0
                                             << QStringLiteral("用户名长度不能大于15位！");
    QTest::newRow("password of 16 bytes") << "alice" << "abcdefghijklmnop" << 0 << 0
                                        << QStringLiteral("密码长度不能大于15位！");
    QTest::newRow("password of 16 GBK bytes") << "alice" << QStringLiteral("密码密码密码密码") << 0 << 0
                                            << QStringLiteral("密码长度不能大于15位！");
    // Exactly 150 s is still inside the lock; lock_ends_after_150_seconds covers 151. The password
    // is right here, so only the stored count can cause the refusal.
    QTest::newRow("ten errors, last 150 s ago") << "alice" << "secret1" << 10 << 150
                                              << QStringLiteral("密码错误次数太多,请稍后再登录！");
    // A count above ten locks just as ten does.
    QTest::newRow("twelve errors, last just now") << "alice" << "secret1" << 12 << 0
                                                << QStringLiteral("密码错误次数太多,请稍后再登录！");
}

void TestLoginDlg::refused_without_sending()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, errors);
    QFETCH(int, errors_ago);
    QFETCH(QString, box);
    // The time is reckoned from the fake clock, so the age of the error is exact and the 150 s
    // edge does not depend on how fast the test runs.
    preset_errors(errors, m_clock->now().toSecsSinceEpoch() - errors_ago);
    // The hub's log grows with each request it gets, so an unchanged size shows that nothing was
    // sent. The null handle checked further down shows that no connection was left open either.
    const int before = m_hub->requestLog().size();
    const Attempt a = attempt(user, password);
    QVERIFY(!a.accepted);
    QCOMPARE(a.boxes, QStringList{QStringLiteral("警告|") + box});
    QCOMPARE(a.label, QStringLiteral(" "));
    QCOMPARE(m_hub->requestLog().size(), before);
    QVERIFY(!g_pclient_handle.load());
    // The user name is remembered even when it is refused (also when empty).
    QCOMPARE(ini_value(IniFile::UserInfo, QStringLiteral("/USERID/USERID")).toString(), user);
    // A local refusal is not a wrong password: a stored 10 stays 10 and 12 stays 12.
    QCOMPARE(ini_int(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count")), errors);
}

void TestLoginDlg::answers_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("label");  // after the address; empty for an accepted login
    QTest::addColumn<QString>("box");
    // Only a wrong password adds one (3 becomes 4) and only a plain success clears the count to 0;
    // other refusals leave it at 3.
    QTest::addColumn<int>("errors_after");  // starting from 3
    const QString none;
    QTest::newRow("accepted") << "alice" << "secret1" << int(CTL_LOGIN) << none << none << 0;
    // Eleven digits switch the request code. The rows with 10 digits, 12 digits and a letter in
    // the last place mark the edges of that rule: they go out as CTL_LOGIN and find no such user.
    QTest::newRow("11 digits: phone-number login") << "13800138000" << "phonepw" << int(CTL_LOGIN_SHOUJIHAO) << none
                                                   << none << 0;
    QTest::newRow("unknown user (-2)") << "bob" << "secret1" << int(CTL_LOGIN) << QStringLiteral(": 用户名 不存在!")
                                       << QStringLiteral("用户名 不存在！") << 3;
    QTest::newRow("wrong password (-3)") << "alice" << "secret2" << int(CTL_LOGIN) << QStringLiteral(": 密码 错误!")
                                         << QStringLiteral("密码 错误！") << 4;
    // The password matches this account, but the account has no user_id entry, so the refusal is
    // about the id and is not counted as an error.
    QTest::newRow("no id (-1)") << "noid" << "secret1" << int(CTL_LOGIN) << QStringLiteral(": ID 不存在!")
                                << QStringLiteral("ID 不存在！") << 3;
    QTest::newRow("already logged in (-5)") << "s_m5" << "x" << int(CTL_LOGIN) << QStringLiteral(": 账户已经登录!")
                                            << QStringLiteral("账户已经登录！") << 3;
    QTest::newRow("unlisted negative status (-4) is a refusal")
        << "s_m4" << "x" << int(CTL_LOGIN) << QStringLiteral(": 登录被拒绝!") << QStringLiteral("登录被拒绝！") << 3;
    // Any status that is not negative lets the user in, but this one leaves the count at 3 where
    // the accepted rows above clear it.
    QTest::newRow("unlisted positive status (1) logs in, count kept") << "s_p1" << "x" << int(CTL_LOGIN) << none
                                                                      << none << 3;
    QTest::newRow("10 digits") << "1380013800" << "phonepw" << int(CTL_LOGIN) << QStringLiteral(": 用户名 不存在!")
                               << QStringLiteral("用户名 不存在！") << 3;
    QTest::newRow("12 digits") << "138001380001" << "phonepw" << int(CTL_LOGIN)
                               << QStringLiteral(": 用户名 不存在!") << QStringLiteral("用户名 不存在！") << 3;
    QTest::newRow("11 characters, not all digits") << "1380013800x" << "phonepw" << int(CTL_LOGIN)
                                                   << QStringLiteral(": 用户名 不存在!")
                                                   << QStringLiteral("用户名 不存在！") << 3;
    // Seven characters of 2 bytes and one letter make 15 GBK bytes, the longest name that is still
    // sent.
    QTest::newRow("user name of 15 GBK bytes is sent") << QStringLiteral("一二三四五六七a") << "secret1"
                                                       << int(CTL_LOGIN) << QStringLiteral(": 用户名 不存在!")
                                                       << QStringLiteral("用户名 不存在！") << 3;
}

void TestLoginDlg::answers()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QString, label);
    QFETCH(QString, box);
    QFETCH(int, errors_after);
    // Three errors are below the ten that lock, so the request goes out and the count can be seen
    // to rise, clear or stay.
    preset_errors(3, m_clock->now().toSecsSinceEpoch() - 1000);
    const int before = m_hub->requestLog().size();
    // Has to exist before the attempt, so that what the login logs is captured for the check at
    // the end.
    LogCapture log;
    const Attempt a = attempt(user, password);

    // The part of the log after the old size must be exactly one entry: one click sends one
    // request, with the expected code.
    QCOMPARE(m_hub->requestLog().mid(before), QList<int>{code});
    // An empty label column doubles as the mark of an accepted login.
    QCOMPARE(a.accepted, label.isEmpty());
    if (label.isEmpty()) {
        QCOMPARE(a.label, QStringLiteral(" "));
        QVERIFY(a.boxes.isEmpty());
        QVERIFY(g_pclient_handle.load());
        // 7 is the default version that accounts_ini() writes into the server's settings.
        QVERIFY(g_userInfo.server_version == 7);
        QCOMPARE(g_strUserID, QString::number(g_userInfo.user_id));
    } else {
        QCOMPARE(a.label, QStringLiteral("127.0.0.1") + label);
        QCOMPARE(a.boxes, QStringList{QStringLiteral("警告|") + box});
        // A refusal tells nothing of the account.
        QCOMPARE(g_userInfo.user_id, 0);
        // The whole array is compared, not just the text up to the first zero byte, so leftover
        // bytes behind a terminator would fail too.
        QCOMPARE(QByteArray(g_userInfo.user_text, sizeof g_userInfo.user_text), QByteArray(sizeof g_userInfo.user_text, '\0'));
    }
    if (user == QLatin1String("alice") && a.accepted)
        QCOMPARE(QString::fromLatin1(g_userInfo.user_text), QStringLiteral("Alice"));
    if (code == CTL_LOGIN_SHOUJIHAO)
        QCOMPARE(g_userInfo.user_id, 2002);
    QCOMPARE(ini_int(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count")), errors_after);
    // The server of the last successful open, for the updater.
    QCOMPARE(ini_value(IniFile::Para, QStringLiteral("/update/port")).toString(), QString::number(m_hub->port()));
    // Neither the password nor its digest reaches the log.
    const QString all = log.all();
    // The search is for the bare password, so in the rows whose password is "x" a single small x
    // anywhere in the captured log fails the case.
    QVERIFY(!all.contains(password) && !all.contains(QString::fromLatin1(md5_hex_gbk(password))));
}

void TestLoginDlg::lock_ends_after_150_seconds_data()
{
    QTest::addColumn<qint64>("errors_ago");
    // One second past the 150 that still lock.
    QTest::newRow("151 s ago") << qint64(151);
    // A negative age puts the stored time an hour ahead of the clock. Such a time does not lock,
    // so setting the clock back cannot keep a user out until it catches up.
    QTest::newRow("error time an hour in the future") << qint64(-3600);
}

void TestLoginDlg::lock_ends_after_150_seconds()
{
    QFETCH(qint64, errors_ago);
    preset_errors(10, m_clock->now().toSecsSinceEpoch() - errors_ago);
    const Attempt a = attempt(QStringLiteral("alice"), QStringLiteral("secret1"));
    QVERIFY(a.accepted);
    // The accepted login takes the stored count from 10 back to 0.
    QCOMPARE(ini_int(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count")), 0);
}

void TestLoginDlg::tenth_wrong_password_locks()
{
    // Nine errors do not lock yet, so the next attempt reaches the server and its refusal becomes
    // the tenth.
    preset_errors(9, 0);
    Attempt a = attempt(QStringLiteral("alice"), QStringLiteral("wrong"));
    QCOMPARE(a.boxes, QStringList{QStringLiteral("警告|密码 错误！")});
    QCOMPARE(ini_int(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count")), 10);
    // The wrong answer also stores the time, from which the lock is counted. It can be compared
    // exactly because it comes from the fake clock.
    QCOMPARE(ini_value(IniFile::Para, QStringLiteral("/ERR_TIME/err_time")).toLongLong(),
             m_clock->now().toSecsSinceEpoch());

    // Even the right password is refused locally now, across a new dialog.
    m_clock->advance_ms(150 * 1000);
    // Taken after the first attempt, which did send a request; only the second must leave the log
    // as it is.
    const int before = m_hub->requestLog().size();
    a = attempt(QStringLiteral("alice"), QStringLiteral("secret1"));
    QVERIFY(!a.accepted);
    QCOMPARE(a.boxes, QStringList{QStringLiteral("警告|密码错误次数太多,请稍后再登录！")});
    QCOMPARE(m_hub->requestLog().size(), before);
}

void TestLoginDlg::server_slows_a_users_guesses_data()
{
    // Wrong passwords sent for a user from other clients, each on a link of its own, with the
    // server's clock moved on by the given ms before each; then the clock moved on again and
    // the right password typed into the dialog. The server lets three through, then waits a
    // minute, doubled with each further one.
    QTest::addColumn<QString>("guessed");
    QTest::addColumn<QList<int>>("guesses");
    QTest::addColumn<int>("then");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("accepted");
    const QString alice = QStringLiteral("alice"), phone = QStringLiteral("13800138000");
    // Two failures stay below the three free ones, so no wait has begun.
    QTest::newRow("two wrong, then the right one") << alice << QList<int>{0, 0} << 0 << alice << true;
    // The third failure starts a wait of 60000 ms. At 59000 the right password is still refused;
    // at exactly 60000, in the next row, it is accepted.
    QTest::newRow("three wrong: refused within the minute") << alice << QList<int>{0, 0, 0} << 59000 << alice << false;
    QTest::newRow("three wrong: the minute passed") << alice << QList<int>{0, 0, 0} << 60000 << alice << true;
    // The fourth guess comes when the first wait is over, so it is checked and counts, and the
    // wait doubles to 120000 ms. Another 60000 is therefore too early, and the next row's 120000
    // is enough.
    QTest::newRow("four wrong, the last after the minute: two minutes then")
        << alice << QList<int>{0, 0, 0, 60000} << 60000 << alice << false;
    QTest::newRow("four wrong, the last after the minute: two minutes passed")
        << alice << QList<int>{0, 0, 0, 60000} << 120000 << alice << true;
    // All six guesses arrive at the same clock time. Three count and start the minute; if the
    // other three counted too, the wait would have doubled three times to 480000 ms and the login
    // after 60000 would fail.
    QTest::newRow("guesses within the minute are not checked and do not count")
        << alice << QList<int>{0, 0, 0, 0, 0, 0} << 60000 << alice << true;
    QTest::newRow("another user's wrong passwords") << phone << QList<int>{0, 0, 0} << 0 << alice << true;
    QTest::newRow("the phone-number login waits as well") << phone << QList<int>{0, 0, 0} << 0 << phone << false;
}

void TestLoginDlg::server_slows_a_users_guesses()
{
    QFETCH(QString, guessed);
    QFETCH(QList<int>, guesses);
    QFETCH(int, then);
    QFETCH(QString, user);
    QFETCH(bool, accepted);
    // A hub of its own, because the case moves the server's clock and sets the limits itself:
    // three free failures and a first wait of 60000 ms.
    HubProcess hub({QStringLiteral("--set"), QStringLiteral("accounts/free_failures=3"), QStringLiteral("--set"),
                    QStringLiteral("accounts/failure_wait_ms=60000")},
                   accounts_ini());
    QVERIFY(hub.started());
    // The same choice the dialog makes for these names: the 11-digit one goes by the phone-number
    // code.
    const int32_t code = guessed.size() == 11 ? CTL_LOGIN_SHOUJIHAO : CTL_LOGIN;
    for (int ms : guesses) {
        QVERIFY(hub.command(QStringLiteral("advance %1").arg(ms)));
        ClientHandle *other = nullptr;
        // Guesses made during the wait get the same bad-password answer as checked ones, so the
        // loop expects one status throughout. Each guess has its own handle, so the wait must
        // follow the user and not the link.
        QCOMPARE(login_other_client(hub.port(), guessed, QStringLiteral("wrong"), &other, code), int(LOGIN_BAD_PASSWORD));
        ir_close_not_unint(other);
    }
    QVERIFY(hub.command(QStringLiteral("advance %1").arg(then)));
    set_chosen_server(QStringLiteral("127.0.0.1"), QString::number(hub.port()));
    const Attempt a = attempt(user, user.size() == 11 ? QStringLiteral("phonepw") : QStringLiteral("secret1"));
    QCOMPARE(a.accepted, accepted);
    // In the dialog, too, the wait looks like an ordinary wrong password, although the password
    // typed was right.
    if (!accepted)
        QCOMPARE(a.boxes, QStringList{QStringLiteral("警告|密码 错误！")});
}

void TestLoginDlg::server_version_zero_is_a_dropped_connection()
{
    // The account and password are valid; version 0 in the server's settings is the one difference
    // from an accepted login.
    HubProcess hub({}, accounts_ini(0));
    QVERIFY(hub.started());
    set_chosen_server(QStringLiteral("127.0.0.1"), QString::number(hub.port()));
    preset_errors(3, 0);
    const Attempt a = attempt(QStringLiteral("alice"), QStringLiteral("secret1"));
    QVERIFY(!a.accepted);
    QCOMPARE(a.label, QStringLiteral("127.0.0.1: 客户端断开连接!"));
    QCOMPARE(a.boxes, QStringList{QStringLiteral("警告|客户端断开连接!")});
    // Not counted as a wrong password: the stored 3 stays.
    QCOMPARE(ini_int(IniFile::Para, QStringLiteral("/ERR_COUNT/password_err_count")), 3);
}

void TestLoginDlg::connection_failure_names_the_server()
{
    int dead_port;
    {
        // Started only to learn a port. Once the inner block ends the process is gone, and
        // connecting to that port should fail.
        HubProcess gone;
        dead_port = gone.port();
    }
    set_chosen_server(QStringLiteral("127.0.0.1"), QString::number(dead_port));
    const Attempt a = attempt(QStringLiteral("alice"), QStringLiteral("secret1"));
    QVERIFY(!a.accepted);
    QCOMPARE(a.label, QStringLiteral("127.0.0.1: 网络连接失败!-1"));
    // Unlike a refusal by the server, a failed connection is told in the label alone, without a
    // box.
    QVERIFY(a.boxes.isEmpty());
    QVERIFY(!g_pclient_handle.load());
    // The updater's port is written only after a successful open, so either the ini file does not
    // exist or it holds no port.
    QVERIFY(!QFileInfo::exists(m_dir->file(QStringLiteral("para.ini"))) ||
            ini_value(IniFile::Para, QStringLiteral("/update/port")).toString().isEmpty());
}

// A refused attempt leaves its connection open; the next click replaces it.
void TestLoginDlg::old_connection_is_replaced()
{
    Attempt a = attempt(QStringLiteral("alice"), QStringLiteral("wrong"));
    QVERIFY(!a.accepted);
    ClientHandle *first = g_pclient_handle.load();
    // The first login was refused, yet its handle is still set; the second click therefore starts
    // with an open connection.
    QVERIFY(first);
    a = attempt(QStringLiteral("alice"), QStringLiteral("secret1"));
    QVERIFY(a.accepted);
    QVERIFY(g_pclient_handle.load());
}

// The test class is defined in this .cpp and uses Q_OBJECT, so the moc output has to be included
// below.
QTEST_MAIN(TestLoginDlg)
#include "tst_logindlg.moc"
