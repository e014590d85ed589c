/*
 * Sets up a settings dialog whose list selects the visible page of a stacked widget, and tests
 * whether a host answers by running the system's ping program. An address that answers is
 * published in a global under its mutex.
 */
#include "qsystemsetup.h"

#include "globals.h"
#include "ui_qsystemsetup.h"

#include <QDebug>
#include <QProcess>

QSystemSetup::QSystemSetup(QWidget *parent) : QDialog(parent), ui(new Ui::QSystemSetup)
{
    ui->setupUi(this);
    QFont f = font();
    f.setPixelSize(15);
    setFont(f);
    ui->listWidget->setSpacing(5);
    ui->listWidget->addItem(QStringLiteral("    修改密码"));
    ui->listWidget->addItem(QStringLiteral("    用户资料"));
    // List row n shows stacked page n, so the items above must keep the order of the form's pages.
    connect(ui->listWidget, &QListWidget::currentRowChanged, ui->stackedWidget, &QStackedWidget::setCurrentIndex);
}

QSystemSetup::~QSystemSetup()
{
    delete ui;
}

void QSystemSetup::on_BTN_Resetpassword_clicked() {}

void QSystemSetup::on_BTN_ResetUserInfo_clicked() {}

loginThread::loginThread(QObject *parent) : JoinableThread(parent), m_pParent(parent) {}

void loginThread::work() {}

int ping_test(const QString &address)
{
    // One echo, 2 s wait; "--" ends the options so an address is never read as one.
    QProcess ping;
    ping.start(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                        QStringLiteral("2"), QStringLiteral("--"), address});
    // Blocks the calling thread for up to 10 s, well beyond ping's own wait.
    const bool done = ping.waitForFinished(10000);
    if (done && ping.exitStatus() == QProcess::NormalExit && ping.exitCode() == 0) {
        {
            // The lock covers just the assignment, not the slow ping before it.
            std::lock_guard<std::mutex> lock(g_server_mutex);
            g_serverip = address;
        }
        qDebug() << "ping_test server is ok----------";
        return 0;
    }
    // A ping still running after the wait is ended here and counts as no answer.
    if (!done)
        ping.kill();
    qDebug() << "ping_test server is err----------";
    return -1;
}
