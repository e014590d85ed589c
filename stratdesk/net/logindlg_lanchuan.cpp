/*
 * Runs the phone login window: it fills in the remembered number, sends the code and login
 * requests through request_chosen_server and answers presses on the background picture. Three
 * timers work between the clicks: the countdown on the code button, the hiding of a message, and
 * one check of the version threads that the constructor starts. They all arrive in timerEvent, and
 * an id field of 0 means that timer is not running. Requests and the version wait run on the GUI
 * thread, so busy flags and disabled buttons are set before a request goes out. A successful login
 * or a newer version on the servers ends the window with accept().
 */
#include "logindlg_lanchuan.h"

#include "globals.h"
#include "hw_address.h"
#include "mythread.h"
#include "phone_login.h"
#include "qnetsetupdlg.h"
#include "server_select.h"
#include "ui_logindlg_lanchuan.h"

#include <QBitmap>
#include <QDeadlineTimer>
#include <QDebug>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>

namespace {

const char *kCodeButtonNormal =
    "background-color:rgba(218,227,251,255);color:rgba(48,118,254,255);border-radius:5px;";
const char *kCodeButtonGrey = "border:1px solid rgb(189,209,250);background-color:rgba(240,240,240,255);"
                              "color:rgba(160,160,160,255);border-radius:5px;";

}  // namespace

loginDlg_lanchuan::loginDlg_lanchuan(QWidget *parent) : QDialog(parent), ui(new Ui::loginDlg_lanchuan)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);

    QMargins m = ui->usrname->textMargins();
    m.setLeft(10);
    ui->usrname->setTextMargins(m);
    // The limit is set before the stored number is filled in below, so a longer number from the
    // settings is cut to 11 characters too.
    ui->usrname->setMaxLength(11);
    ui->usrname->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]+$")), ui->usrname));
    m = ui->password->textMargins();
    m.setLeft(10);
    ui->password->setTextMargins(m);
    // This bounds the value, not the length: 12 passes as a number, so the login slot still checks
    // for exactly six characters.
    ui->password->setValidator(new QIntValidator(0, 999999, ui->password));

    readini_shouji();
    ui->usrname->setFocus();
    // The number is filled in only when the user chose to keep it. The focus moves on to the code
    // field only if there really is a number; otherwise it stays on the number field.
    if (m_nSaveShoujihao == 1) {
        ui->usrname->setText(m_strShoujihao);
        if (!m_strShoujihao.isEmpty())
            ui->password->setFocus();
        ui->checkBox->setChecked(true);
    }

    m_strMac = find_local_mac();

    ui->pushButton->setStyleSheet(QLatin1String(kCodeButtonNormal));
    m_bDrag = false;

    m_pMsgLabel = new QLabel(this);
    // Server texts are shown as they come, never interpreted as markup.
    m_pMsgLabel->setTextFormat(Qt::PlainText);
    m_pMsgLabel->setAlignment(Qt::AlignCenter);
    m_pMsgLabel->setStyleSheet(QStringLiteral("background-color:rgba(93,98,119,255);color:white;border-radius:2px;"));
    m_pMsgLabel->hide();

    ui->label_erweima->hide();
    ui->label_erweima->installEventFilter(this);

    // Each thread asks one server, index 0 to 2. The mode and the index must be set before
    // start(), because work() reads them as soon as the thread runs.
    for (int i = 0; i < 3; ++i) {
        m_pVersionThread[i] = new MyThread(this);
        m_pVersionThread[i]->m_nVersion = 1;
        m_pVersionThread[i]->m_nIndex = i;
        m_pVersionThread[i]->start();
    }
    // The check blocks the GUI thread while it waits, so it is put off by 300 ms to let the event
    // loop show the window first. version_tick kills this repeating timer, which makes it run
    // once.
    m_nTimerId_version = startTimer(300, Qt::CoarseTimer);
}

loginDlg_lanchuan::~loginDlg_lanchuan()
{
    qDebug().noquote() << "loginDlg_lanchuan::~loginDlg_lanchuan()";
    // Must come before ui is deleted, since it reads the number field. It also runs when the login
    // was cancelled.
    saveini_shouji();
    for (int *id : {&m_nTimerId_countdown, &m_nTimerId_msg, &m_nTimerId_version}) {
        if (*id) {
            killTimer(*id);
            *id = 0;
        }
    }
    // A version probe still under way ends within the library's connect and answer time-outs.
    for (MyThread *t : m_pVersionThread)
        stop_and_wait(t);
    delete ui;
}

void loginDlg_lanchuan::readini_shouji()
{
    const ShoujiSettings s = read_shouji_settings();
    m_nSaveShoujihao = s.save;
    m_strShoujihao = s.number;
}

void loginDlg_lanchuan::saveini_shouji() { save_shouji_settings(m_nSaveShoujihao, ui->usrname->text()); }

void loginDlg_lanchuan::on_checkBox_clicked() { m_nSaveShoujihao = ui->checkBox->isChecked() ? 1 : 0; }

// Shows text in the middle of the window for kMessageMs. Killing a running timer first gives a new
// message its full time; otherwise the old timer would hide it early.
void loginDlg_lanchuan::show_message(const QString &text)
{
    if (m_nTimerId_msg) {
        killTimer(m_nTimerId_msg);
        m_nTimerId_msg = 0;
    }
    const QString shown = g_proxy.nqiyong == 1 ? QStringLiteral("网络代理启用  ") + text : text;
    m_pMsgLabel->setText(shown);
    m_pMsgLabel->setFixedHeight(35);
    // The size is fixed before the move, which needs the final width: a text 120 pixels wide gives
    // a label of 160, placed at x = 200 - 80 = 120.
    m_pMsgLabel->setFixedWidth(fontMetrics().horizontalAdvance(shown) + 40);
    m_pMsgLabel->move(200 - m_pMsgLabel->width() / 2, height() / 2 - m_pMsgLabel->height() / 2);
    m_pMsgLabel->show();
    m_pMsgLabel->raise();
    m_nTimerId_msg = startTimer(kMessageMs, Qt::CoarseTimer);
}

void loginDlg_lanchuan::hide_message()
{
    killTimer(m_nTimerId_msg);
    m_nTimerId_msg = 0;
    m_pMsgLabel->hide();
}

// Makes the code button usable again, after a failed request or at the end of the countdown. The
// button text is left alone, so the resend label set by countdown_tick stays.
int loginDlg_lanchuan::reset_code_button()
{
    m_nGetCodeBusy = 0;
    ui->pushButton->setEnabled(true);
    ui->pushButton->setStyleSheet(QLatin1String(kCodeButtonNormal));
    return 0;
}

PhoneRequest loginDlg_lanchuan::request_texts() const
{
    return PhoneRequest{ui->usrname->text(), ui->password->text(), m_strMac};
}

// Starts the wait before another code can be asked for. The button text changes only with the
// first tick, one second later, which shows 59s.
void loginDlg_lanchuan::start_countdown()
{
    ui->pushButton->setEnabled(false);
    m_nCountdown = kCountdownSeconds;
    if (m_nTimerId_countdown)
        killTimer(m_nTimerId_countdown);
    m_nTimerId_countdown = startTimer(1000, Qt::CoarseTimer);
}

// Counts one second down. The tick that reaches 0 stops the timer, replaces the 0s text at once
// and releases the button.
void loginDlg_lanchuan::countdown_tick()
{
    --m_nCountdown;
    ui->pushButton->setText(QStringLiteral("%1s").arg(m_nCountdown));
    if (m_nCountdown == 0 && m_nTimerId_countdown) {
        killTimer(m_nTimerId_countdown);
        m_nTimerId_countdown = 0;
        ui->pushButton->setText(QStringLiteral("重发"));
        reset_code_button();
    }
}

// Asks the server for an SMS code. On success m_nGetCodeBusy stays 1 through the whole countdown
// and is cleared by reset_code_button; on failure it is cleared at once so the user can try again.
void loginDlg_lanchuan::on_pushButton_clicked()
{
    qDebug().noquote() << "loginDlg_lanchuan::on_pushButton_clicked() ---";
    const QString phone = ui->usrname->text();
    if (phone.isEmpty()) {
        show_message(QStringLiteral("手机号不能为空！"));
        return;
    }
    if (phone.size() > 11) {
        show_message(QStringLiteral("手机号长度不能大于11位！"));
        return;
    }
    if (m_nGetCodeBusy == 1)
        return;
    select_server_lanchuan();
    m_nGetCodeBusy = 1;
    ui->pushButton->setEnabled(false);
    ui->pushButton->setStyleSheet(QLatin1String(kCodeButtonGrey));
    const int rc = request_chosen_server(SHOUJI_MODE_SEND_CODE, request_texts(),
                                         [this](const QString &t) { show_message(t); });
    // The connection is closed whether or not the code was sent; the login opens its own.
    close_phone_connection("yazhengma");
    if (rc != 0)
        reset_code_button();
    else
        start_countdown();
}

// Logs in with the number and the code. The input checks come before the busy flag is set, so a
// rejected input leaves nothing to undo.
void loginDlg_lanchuan::on_pushButton_2_clicked()
{
    const QString phone = ui->usrname->text();
    if (phone.isEmpty()) {
        show_message(QStringLiteral("手机号不能为空！"));
        return;
    }
    if (ui->password->text().size() != 6) {
        show_message(QStringLiteral("验证码应为6位,请检查！"));
        return;
    }
    if (phone.size() > 11) {
        show_message(QStringLiteral("手机号长度不能大于11位！"));
        return;
    }
    // Return in keyPressEvent calls this slot directly, past the disabled button, so the flag is
    // needed to keep out a second login.
    if (m_nLoginBusy == 1)
        return;
    select_server_lanchuan();
    m_nLoginBusy = 1;
    ui->pushButton_2->setEnabled(false);
    const int rc = request_chosen_server(SHOUJI_MODE_LOGIN, request_texts(),
                                         [this](const QString &t) { show_message(t); });
    m_nLoginBusy = 0;
    ui->pushButton_2->setEnabled(true);
    // After a success the connection stays open for the program that follows; a failed attempt
    // closes it, so the next one starts with a new connection.
    if (rc == 0) {
        accept();
        return;
    }
    close_phone_connection("login");
}

// Collects the results of the version threads. The deadline is shared: if the first thread takes
// 10 of the 15 seconds, the other two have 5 left between them.
void loginDlg_lanchuan::version_tick()
{
    qDebug().noquote() << "loginDlg_lanchuan::timerEvent m_nTimerId_version start";
    // The GUI thread waits for the probes, but never longer than the bound: a thread that has not
    // ended by then counts as a server without a version.
    const QDeadlineTimer deadline(kVersionWaitMs);
    bool all_ended = true;
    for (MyThread *t : m_pVersionThread) {
        t->stop();
        // join stands on the left so that it is called for each thread; the other way round, one
        // late thread would skip the joins after it.
        all_ended = t->join(deadline) && all_ended;
    }
    select_server_lanchuan();
    const int32_t versions[3] = {g_server_version[0].load(), g_server_version[1].load(), g_server_version[2].load()};
    // The versions count only if all three threads have ended, because a late one may not have
    // stored its result yet.
    if (all_ended && version_check_accepts(versions, g_version)) {
        g_userInfo.server_version = versions[0];
        qDebug().noquote() << QStringLiteral("loginDlg_lanchuan::timerEvent m_nTimerId_version  accept ***  g_version=%1")
                                  .arg(g_version);
        accept();
    }
    if (m_nTimerId_version) {
        killTimer(m_nTimerId_version);
        m_nTimerId_version = 0;
    }
    qDebug().noquote() << QStringLiteral("loginDlg_lanchuan::timerEvent m_nTimerId_version exit  g_version=%1").arg(g_version);
}

void loginDlg_lanchuan::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // Stopped timers have id 0, so an event with id 0 would match one of them below.
    if (id == 0)
        return;
    if (id == m_nTimerId_countdown)
        countdown_tick();
    else if (id == m_nTimerId_msg)
        hide_message();
    else if (id == m_nTimerId_version)
        version_tick();
}

// A press on the visible QR picture hides it. The event is still passed on, not swallowed.
bool loginDlg_lanchuan::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->label_erweima && event->type() == QEvent::MouseButtonPress && ui->label_erweima->isVisible())
        ui->label_erweima->hide();
    return QDialog::eventFilter(watched, event);
}

// Shows the network settings and returns when they are closed. The dialog has no parent and
// deletes itself on closing, so dlg must not be used after exec().
void loginDlg_lanchuan::open_network_settings()
{
    auto *dlg = new QNetSetupDlg();
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->exec();
    // An open connection would be reused by the next request with its old settings, so it is
    // closed before the server is selected again.
    if (g_pclient_handle.load()) {
        close_phone_connection("settings");
        qDebug().noquote() << "loginDlg_lanchuan nflag_check    nflag_check2   -    ir_close_not_unint(g_pclient_handle)";
    }
    select_server_lanchuan();
}

void loginDlg_lanchuan::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press point is kept in screen coordinates, because window coordinates shift while the
    // window moves under the mouse.
    m_bDrag = true;
    m_ptPress = event->globalPos();
    m_ptWindow = frameGeometry().topLeft();
    const QPoint pos = event->pos();
    qDebug().noquote() << QStringLiteral("loginDlg_lanchuan::mousePressEvent x=%1 y=%2").arg(pos.x()).arg(pos.y());
    switch (hit_area(pos)) {
    case HitArea::Close:
        qDebug().noquote() << "loginDlg_lanchuan::mousePressEvent x----------------";
        reject();
        break;
    case HitArea::Settings:
        qDebug().noquote() << "loginDlg_lanchuan::mousePressEvent 22----------------";
        open_network_settings();
        break;
    case HitArea::Register: {
        QLabel *qr = ui->label_erweima;
        qr->move(200 - qr->width() / 2, height() / 2 - qr->height() / 2);
        qr->show();
        qr->raise();
        qDebug().noquote() << "loginDlg_lanchuan::mousePressEvent 33----------------";
        break;
    }
    case HitArea::None:
        break;
    }
}

// Moves the window by the whole distance from the press point, so rounding or skipped events do
// not add up. A window at (100,100) pressed at (300,200) and dragged to (350,180) goes to
// (150,80).
void loginDlg_lanchuan::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_bDrag)
        move(m_ptWindow + (event->globalPos() - m_ptPress));
}

void loginDlg_lanchuan::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bDrag = false;
}

void loginDlg_lanchuan::keyPressEvent(QKeyEvent *event)
{
    qDebug().noquote() << "loginDlg_lanchuan::keyPressEvent";
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ui->password->text().size() == 6)
        on_pushButton_2_clicked();
    // Nothing goes on to QDialog: Escape does not close, Return presses no default button.
}

// Cuts the window to a rectangle with corners of radius 10. The mask depends on the size, so it is
// built anew on each resize; pixels left at color0 are not part of the window.
void loginDlg_lanchuan::resizeEvent(QResizeEvent *event)
{
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height();
    QPainterPath path;
    path.moveTo(10, 0);
    // Each corner is a quarter of a 20 x 20 circle. The path runs counter-clockwise, as Qt counts
    // angles: this arc starts at 90 degrees, the point (10,0), and ends at 180 degrees, the point
    // (0,10).
    path.arcTo(0, 0, 20, 20, 90, 90);
    path.lineTo(0, h - 10);
    path.arcTo(0, h - 20, 20, 20, 180, 90);
    path.lineTo(w - 10, h);
    path.arcTo(w - 20, h - 20, 20, 20, 270, 90);
    path.lineTo(w, 10);
    path.arcTo(w - 20, 0, 20, 20, 0, 90);
    path.closeSubpath();
    p.fillPath(path, Qt::color1);
    // The painter has to let go of the bitmap before it is used as the mask.
    p.end();
    setMask(mask);
    QDialog::resizeEvent(event);
}
