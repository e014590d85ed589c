// The phone login window: remembered number, message label, keys, hit areas, the version check
// against three real servers, and a whole login (SMS code, countdown, refusals, login) followed
// by a killed server whose loss the watch thread repairs; and the server's side of the phone
// login: the limits on codes and who holds a number.
#include "app_dir.h"
#include "connection.h"
#include "ctl_codes.h"
#include "fake_clock.h"
#include "fixed_text.h"
#include "globals.h"
#include "hub_process.h"
#include "log_capture.h"
#include "logindlg_lanchuan.h"
#include "mythread.h"
#include "net_fixture.h"
#include "phone_login.h"
#include "records/login.h"
#include "settings.h"
#include "startup.h"
#include "temp_app_dir.h"
#include "wirehub.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kPhone = QStringLiteral("13800138000");

QByteArray phones_ini(int version, const QString &outbox = QString())
{
    QByteArray ini = "[server]\nversion=" + QByteArray::number(version) + "\n";
    ini += "[phones]\nnumbers=13800138000, 13900139000\n";
    if (!outbox.isEmpty())
        ini += "[sms]\noutbox=" + outbox.toUtf8() + "\n";
    return ini;
}

// The last code the server "texted" to the number; empty when none.
QString last_code(const QString &outbox, const QString &phone)
{
    QFile f(outbox);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString code;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 3 && w[0] == "sms" && w[1] == phone.toLatin1())
            code = QString::fromLatin1(w[2]);
    }
    return code;
}

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    Q_ASSERT(c);
    return c;
}

void fire_timer(QObject &o, int id)
{
    QTimerEvent ev(id);
    QCoreApplication::sendEvent(&o, &ev);
}

// Waits until the dialog's version check has run (its timer is gone).
bool version_checked(loginDlg_lanchuan &dlg)
{
    QElapsedTimer t;
    t.start();
    while (dlg.timer_id_version() != 0 && dlg.result() == 0 && t.elapsed() < 30000)
        QTest::qWait(20);
    return dlg.timer_id_version() == 0;
}

int count_of(const QList<int> &log, int code) { return int(log.count(code)); }

// One request of the phone login on a client of its own, which is closed afterwards unless
// *keep takes it; false when the request failed.
bool shouji(int port, int32_t mode, const QString &code, SHOUJI_LOGIN_RESPONSE *answer, ClientHandle **keep = nullptr)
{
    ClientHandle *h = nullptr;
    if (ir_open_not_init(&h, "127.0.0.1", port, 9, nullptr, 0) != 0)
        return false;
    const SHOUJI_LOGIN_REQUEST req = build_shouji_request({kPhone, code, QString()}, mode);
    *answer = SHOUJI_LOGIN_RESPONSE{};
    const bool done = user_ctl(h, CTL_SHOUJI_LOGIN, &req, sizeof req, answer, sizeof *answer) == 0;
    if (keep)
        *keep = h;
    else
        ir_close_not_unint(h);
    return done;
}

// A code that is not the one given.
QString other_than(const QString &code)
{
    return code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
}

}  // namespace

class TestPhoneDialog : public NetDirTest {
    Q_OBJECT
private slots:
    void init()
    {
        NetDirTest::init();
        g_version = 0;
    }

    void pictures_need_no_conversion();
    void remembered_number_data();
    void remembered_number();
    void message_label();
    void keys();
    void hit_areas();
    void version_check_data();
    void version_check();
    void phone_login_and_reconnect();
    void code_limits_data();
    void code_limits();
    void number_holder_data();
    void number_holder();
    void outbox_owner_only_data();
    void outbox_owner_only();
};

// The dialog's pictures load in the pixmap's own format at the size they are shown, so Qt
// neither converts nor scales them on its pooled threads while the dialog is built.
void TestPhoneDialog::pictures_need_no_conversion()
{
    loginDlg_lanchuan dlg;
    const QImage background(QStringLiteral(":/view/qrc/login_lanchuan.png"));
    const QImage code(QStringLiteral(":/view/qrc/二维码-lanchuan.png"));
    QCOMPARE(background.format(), QImage::Format_RGB32);
    QCOMPARE(code.format(), QImage::Format_RGB32);
    QCOMPARE(code.size(), child<QLabel>(dlg, "label_erweima")->size());
}

void TestPhoneDialog::remembered_number_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("filled");
    QTest::newRow("remembered") << "1" << true;
    QTest::newRow("not remembered") << "0" << false;
}

void TestPhoneDialog::remembered_number()
{
    QFETCH(QString, flag);
    QFETCH(bool, filled);
    ini_write(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/save_shoujihao"), flag);
    ini_write(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"), kPhone);
    {
        loginDlg_lanchuan dlg;
        QCOMPARE(child<QLineEdit>(dlg, "usrname")->text(), filled ? kPhone : QString());
        QCOMPARE(child<QCheckBox>(dlg, "checkBox")->isChecked(), filled);
        QCOMPARE(dlg.focusWidget(), filled ? child<QWidget>(dlg, "password") : child<QWidget>(dlg, "usrname"));
        QCOMPARE(dlg.mac().size(), 17);
        // The user unticks the box (or ticks it) and closes.
        child<QCheckBox>(dlg, "checkBox")->click();
    }
    QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/save_shoujihao")), filled ? "0" : "1");
    // Unticked: the number is gone. Ticked with an empty field: the stored one stays.
    const QVariant number = ini_value(IniFile::Para, QStringLiteral("/LOGIN_SHOUJI/shoujihao"));
    QCOMPARE(number.isValid(), !filled);
    if (!filled)
        QCOMPARE(number.toString(), kPhone);
}

void TestPhoneDialog::message_label()
{
    loginDlg_lanchuan dlg;
    dlg.show();
    QLabel *label = dlg.message_label();
    const QString markup = QStringLiteral("<b>服务器</b> 文字");
    dlg.show_message(markup);
    QVERIFY(label->isVisible());
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), markup);
    QCOMPARE(label->width(), dlg.fontMetrics().horizontalAdvance(markup) + 40);
    QCOMPARE(label->height(), 35);
    QCOMPARE(label->pos(), QPoint(200 - label->width() / 2, 200 - 35 / 2));

    // A second message replaces the first at once and starts its 3 seconds again.
    // The dialog's version probes read the proxy meanwhile: it changes under its lock.
    ProxyRecord proxy = proxy_snapshot();
    proxy.nqiyong = 1;
    set_proxy_record(proxy);
    dlg.show_message(QStringLiteral("第二条"));
    QCOMPARE(label->text(), QStringLiteral("网络代理启用  第二条"));
    QVERIFY(dlg.timer_id_msg() != 0);
    fire_timer(dlg, dlg.timer_id_msg());
    QVERIFY(!label->isVisible());
    QCOMPARE(dlg.timer_id_msg(), 0);
}

void TestPhoneDialog::keys()
{
    loginDlg_lanchuan dlg;
    dlg.show();
    QLineEdit *code = child<QLineEdit>(dlg, "password");
    child<QLineEdit>(dlg, "usrname")->setText(kPhone);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(dlg.isVisible());
    code->setText(QStringLiteral("12345"));
    QTest::keyClick(&dlg, Qt::Key_Return);
    QVERIFY(!dlg.message_label()->isVisible());
    // Six digits log in (here without any server: the open fails and says so).
    code->setText(QStringLiteral("123456"));
    QTest::keyClick(&dlg, Qt::Key_Enter);
    QVERIFY2(dlg.message_label()->text().endsWith(QStringLiteral(": 网络连接失败!")), qPrintable(dlg.message_label()->text()));
    QVERIFY(dlg.isVisible());
    QVERIFY(child<QPushButton>(dlg, "pushButton_2")->isEnabled());
    // The validator keeps letters out of the phone field; the length check catches program input.
    child<QLineEdit>(dlg, "usrname")->setText(QStringLiteral("123456789012"));
    QCOMPARE(child<QLineEdit>(dlg, "usrname")->text().size(), 11);
}

void TestPhoneDialog::hit_areas()
{
    loginDlg_lanchuan dlg;
    dlg.show();
    QLabel *qr = child<QLabel>(dlg, "label_erweima");
    QVERIFY(!qr->isVisible());
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(200, 307));
    QVERIFY(qr->isVisible());
    QCOMPARE(qr->pos(), QPoint(200 - qr->width() / 2, 200 - qr->height() / 2));
    QTest::mouseClick(qr, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!qr->isVisible());

    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(627, 29));
    QVERIFY(dlg.isVisible());
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(626, 29));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TestPhoneDialog::version_check_data()
{
    QTest::addColumn<QVector<int>>("versions");  // 0 = server down
    QTest::addColumn<int>("local");
    QTest::addColumn<bool>("accepts");
    QTest::newRow("12,12,12 local 11") << QVector<int>{12, 12, 12} << 11 << true;
    QTest::newRow("12,12,down") << QVector<int>{12, 12, 0} << 11 << false;
    QTest::newRow("12,13,12") << QVector<int>{12, 13, 12} << 11 << false;
    QTest::newRow("equal") << QVector<int>{12, 12, 12} << 12 << false;
}

void TestPhoneDialog::version_check()
{
    QFETCH(QVector<int>, versions);
    QFETCH(int, local);
    QFETCH(bool, accepts);
    std::vector<std::unique_ptr<HubProcess>> hubs;
    QVector<int> ports;
    for (int v : versions) {
        hubs.push_back(std::make_unique<HubProcess>(QStringList{}, phones_ini(v == 0 ? 1 : v)));
        QVERIFY(hubs.back()->started());
        ports << hubs.back()->port();
        if (v == 0)
            hubs.back()->kill();
    }
    set_server_ports(ports);
    g_version = local;
    loginDlg_lanchuan dlg;
    dlg.show();
    QVERIFY(version_checked(dlg));
    QTest::qWait(50);
    QCOMPARE(dlg.result() == QDialog::Accepted, accepts);
    QCOMPARE(dlg.isVisible(), !accepts);
    QCOMPARE(g_userInfo.server_version, accepts ? versions[0] : 0);
    QVERIFY(!g_pclient_handle.load());
    for (size_t i = 0; i < hubs.size(); ++i) {
        if (versions[int(i)] == 0)
            continue;
        const QList<int> log = hubs[i]->requestLog();
        QCOMPARE(log, QList<int>{CTL_VERSION});  // nothing else is sent
    }
}

// A whole login against three servers: a refused code request for an unknown number, a code, its
// countdown, a wrong code, the right code. The number first logs in on server 1 (so that server
// knows it), then on server 0; server 0 is killed and the watch thread brings the session back on
// server 1.
void TestPhoneDialog::phone_login_and_reconnect()
{
    const QString outbox = m_dir->file(QStringLiteral("sms.txt"));
    HubProcess hub0({}, phones_ini(7, outbox)), hub1({}, phones_ini(7, outbox)), hub2({}, phones_ini(7, outbox));
    QVERIFY(hub0.started() && hub1.started() && hub2.started());
    set_server_ports({hub0.port(), hub1.port(), hub2.port()});
    g_version = 7;
    g_select_auto = -1;

    auto login_on = [&](int index, bool with_refusals) {
        g_select_index = index;
        loginDlg_lanchuan dlg;
        dlg.show();
        if (!version_checked(dlg))
            return false;
        QLineEdit *phone = child<QLineEdit>(dlg, "usrname");
        QLineEdit *code = child<QLineEdit>(dlg, "password");
        QPushButton *code_button = child<QPushButton>(dlg, "pushButton");
        QPushButton *login_button = child<QPushButton>(dlg, "pushButton_2");
        if (with_refusals) {
            phone->setText(QStringLiteral("13700137000"));
            code_button->click();
            if (dlg.message_label()->text() != QStringLiteral("未注册,请扫码下载APP完成注册") || !code_button->isEnabled())
                return false;
        }
        phone->setText(kPhone);
        code_button->click();
        if (!dlg.message_label()->text().contains(QStringLiteral("验证码已发送")) || code_button->isEnabled()
            || dlg.timer_id_countdown() == 0 || g_pclient_handle.load())
            return false;
        const int port = (index == 0 ? hub0 : hub1).port();
        if (ini_text(IniFile::Para, QStringLiteral("/update/port")) != QString::number(port))
            return false;
        const QString sms = last_code(outbox, kPhone);
        if (sms.size() != 6)
            return false;
        if (with_refusals) {
            code->setText(sms == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000"));
            login_button->click();
            if (dlg.result() != 0 || g_pclient_handle.load() || !login_button->isEnabled()
                || dlg.message_label()->text() != QStringLiteral("验证码错误或已过期"))
                return false;
            // The countdown runs on: one tick reads 59s, the sixtieth sends again.
            fire_timer(dlg, dlg.timer_id_countdown());
            if (code_button->text() != QStringLiteral("59s") || code_button->isEnabled())
                return false;
            for (int i = 0; i < 59; ++i)
                fire_timer(dlg, dlg.timer_id_countdown());
            if (code_button->text() != QStringLiteral("重发") || !code_button->isEnabled() || dlg.timer_id_countdown() != 0)
                return false;
            // Asked again within the minute: no code is sent and the one sent stays good.
            code_button->click();
            if (dlg.message_label()->text() != QStringLiteral("验证码发送过于频繁,请稍后再试") ||
                !code_button->isEnabled() || last_code(outbox, kPhone) != sms)
                return false;
            // After the minute a fresh code: the one before is no longer good.
            if (!hub0.command(QStringLiteral("advance 60000")))
                return false;
            code_button->click();
            const QString fresh = last_code(outbox, kPhone);
            if (!dlg.message_label()->text().contains(QStringLiteral("验证码已发送")) || fresh.size() != 6)
                return false;
            if (fresh != sms) {
                code->setText(sms);
                login_button->click();
                if (dlg.result() != 0 || dlg.message_label()->text() != QStringLiteral("验证码错误或已过期"))
                    return false;
            }
        }
        code->setText(last_code(outbox, kPhone));
        login_button->click();
        return dlg.result() == QDialog::Accepted && g_pclient_handle.load() != nullptr;
    };

    QVERIFY(login_on(1, false));
    close_connection();
    QVERIFY(login_on(0, true));
    QCOMPARE(g_strUserID, kPhone);
    QCOMPARE(g_userInfo.server_version, 7);
    QCOMPARE(chosen_server().port, QString::number(hub0.port()));
    QCOMPARE(count_of(hub2.requestLog(), CTL_SHOUJI_LOGIN), 0);

    // The same number from a second client on server 0 is refused while this session lives.
    {
        ClientHandle *other = nullptr;
        QCOMPARE(ir_open_not_init(&other, "127.0.0.1", hub0.port(), 9, nullptr, 0), 0);
        const SHOUJI_LOGIN_REQUEST req = build_shouji_request({kPhone, QStringLiteral("123456"), QString()}, 2);
        SHOUJI_LOGIN_RESPONSE answer{};
        QCOMPARE(user_ctl(other, CTL_SHOUJI_LOGIN, &req, sizeof req, &answer, sizeof answer), 0);
        ir_close_not_unint(other);
        QCOMPARE(answer.logged_in, 1);
        QCOMPARE(evaluate_login_answer(answer).result, int(PHONE_ALREADY_LOGGED_IN));
    }

    g_login_mode = 1;
    g_select_index = 1;
    LogCapture log;
    FakeClock clock;
    g_last_reconnect_time = clock.now();
    MyThread watch;
    watch.m_nWatch = 1;
    watch.start();
    struct StopOnExit {
        MyThread &t;
        ~StopOnExit() { stop_and_wait(&t); }
    } guard{watch};
    hub0.kill();
    // The first re-announce on the new connection must be accepted.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("CTL_SHOUJI_LOGIN_AGAIN is"), 60000);
    watch.stop();
    QVERIFY2(!log.contains("CTL_SHOUJI_LOGIN_AGAIN is err"), "server 1 refused the number it knows");
    QVERIFY(log.contains("CTL_SHOUJI_LOGIN_AGAIN is ok"));
    QVERIFY(log.contains("ir_open_not_init is ok"));
    QCOMPARE(chosen_server().port, QString::number(hub1.port()));
    QCOMPARE(count_of(hub1.requestLog(), CTL_SHOUJI_LOGIN_AGAIN), 1);
    QVERIFY(g_pclient_handle.load() && g_pclient_handle.load()->link_state.load() != 1);
}

void TestPhoneDialog::code_limits_data()
{
    // Wrong codes tried, each from a client of its own, then the server's clock moved on and
    // the number's code asked for again (-1: not); whether the first code logs in then, and
    // how many codes were texted in all.
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("ask_again_after_ms");
    QTest::addColumn<bool>("good");
    QTest::addColumn<int>("texted");
    QTest::newRow("two wrong tries, then the code") << 2 << -1 << true << 1;
    QTest::newRow("three wrong tries void it") << 3 << -1 << false << 1;
    QTest::newRow("asked again within the minute: none sent, the code stays good") << 0 << 59000 << true << 1;
    QTest::newRow("asked again after the minute: a new one, the first void") << 0 << 60000 << false << 2;
    QTest::newRow("void, then asked again within the minute: none sent") << 3 << 30000 << false << 1;
}

void TestPhoneDialog::code_limits()
{
    QFETCH(int, wrong);
    QFETCH(int, ask_again_after_ms);
    QFETCH(bool, good);
    QFETCH(int, texted);
    const QString outbox = m_dir->file(QStringLiteral("sms.txt"));
    HubProcess hub({}, phones_ini(7, outbox));
    QVERIFY(hub.started());
    SHOUJI_LOGIN_RESPONSE answer;
    QVERIFY(shouji(hub.port(), SHOUJI_MODE_SEND_CODE, QString(), &answer));
    QCOMPARE(answer.status, 1);
    const QString sms = last_code(outbox, kPhone);
    QCOMPARE(sms.size(), 6);
    for (int i = 0; i < wrong; ++i) {
        QVERIFY(shouji(hub.port(), SHOUJI_MODE_LOGIN, other_than(sms), &answer));
        QCOMPARE(answer.status, 0);
    }
    if (ask_again_after_ms >= 0) {
        QVERIFY(hub.command(QStringLiteral("advance %1").arg(ask_again_after_ms)));
        QVERIFY(shouji(hub.port(), SHOUJI_MODE_SEND_CODE, QString(), &answer));
        QCOMPARE(evaluate_code_answer(answer).result == 0, texted == 2);
    }
    QFile f(outbox);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("sms "), texted);
    // A new code that happens to equal the first would log in: nothing to tell then.
    if (last_code(outbox, kPhone) != sms || texted == 1) {
        QVERIFY(shouji(hub.port(), SHOUJI_MODE_LOGIN, sms, &answer));
        QCOMPARE(evaluate_login_answer(answer).result == 0, good);
    }
}

void TestPhoneDialog::number_holder_data()
{
    // The number logged in with a code on a link that lives on or has ended; another client
    // re-announces it (or not); then a new code and a login with it from a third client.
    QTest::addColumn<bool>("owner_lives");
    QTest::addColumn<bool>("reannounced");
    QTest::addColumn<int>("result");
    QTest::newRow("proved on a live link: refused") << true << false << int(PHONE_ALREADY_LOGGED_IN);
    QTest::newRow("proved on a link that ended: logs in") << false << false << 0;
    QTest::newRow("re-announced after that: taken over") << false << true << 0;
}

void TestPhoneDialog::number_holder()
{
    QFETCH(bool, owner_lives);
    QFETCH(bool, reannounced);
    QFETCH(int, result);
    const QString outbox = m_dir->file(QStringLiteral("sms.txt"));
    HubProcess hub({}, phones_ini(7, outbox));
    QVERIFY(hub.started());
    SHOUJI_LOGIN_RESPONSE answer;
    ClientHandle *owner = nullptr;
    QVERIFY(shouji(hub.port(), SHOUJI_MODE_SEND_CODE, QString(), &answer));
    QVERIFY(shouji(hub.port(), SHOUJI_MODE_LOGIN, last_code(outbox, kPhone), &answer, &owner));
    QCOMPARE(evaluate_login_answer(answer).result, 0);
    if (!owner_lives) {
        ir_close_not_unint(owner);
        owner = nullptr;
    }
    ClientHandle *other = nullptr;
    if (reannounced) {
        QCOMPARE(ir_open_not_init(&other, "127.0.0.1", hub.port(), 9, nullptr, 0), 0);
        LOGIN_AGAIN_REQUEST again{};
        set_fixed_bytes(again.user_id, kPhone.toLatin1());
        QCOMPARE(user_ctl(other, CTL_SHOUJI_LOGIN_AGAIN, &again, sizeof again, nullptr, 0), 0);
    }
    QVERIFY(hub.command(QStringLiteral("advance 60000")));
    QVERIFY(shouji(hub.port(), SHOUJI_MODE_SEND_CODE, QString(), &answer));
    QVERIFY(shouji(hub.port(), SHOUJI_MODE_LOGIN, last_code(outbox, kPhone), &answer));
    QCOMPARE(evaluate_login_answer(answer).result, result);
    for (ClientHandle *h : {owner, other})
        if (h)
            ir_close_not_unint(h);
}

// The outbox holds live codes: only its owner may read it, whether the server makes it or finds
// it made, wider, before.
void TestPhoneDialog::outbox_owner_only_data()
{
    QTest::addColumn<int>("before");  // the file's mode before the server writes; -1: no file
    QTest::newRow("made by the server") << -1;
    QTest::newRow("found readable by all") << 0644;
    QTest::newRow("found writable by all") << 0666;
}

void TestPhoneDialog::outbox_owner_only()
{
    QFETCH(int, before);
    const QString outbox = m_dir->file(QStringLiteral("sms.txt"));
    if (before >= 0) {
        QFile f(outbox);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sms 13900139000 123456\n");
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(outbox).constData(), mode_t(before)), 0);
    }
    HubProcess hub({}, phones_ini(7, outbox));
    QVERIFY(hub.started());
    SHOUJI_LOGIN_RESPONSE answer;
    QVERIFY(shouji(hub.port(), SHOUJI_MODE_SEND_CODE, QString(), &answer));
    QCOMPARE(answer.status, 1);
    QCOMPARE(last_code(outbox, kPhone).size(), 6);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(outbox).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

QTEST_MAIN(TestPhoneDialog)
#include "tst_phone_dialog.moc"
