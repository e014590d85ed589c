/*
 * Runs the updater's window and carries the worker's reports to it across threads. The worker's
 * signals call post(), which queues them in m_mail under a lock; a timer on the dialog's thread
 * calls deliverMail(), which empties the queue into the widgets. A Close report ends the dialog
 * through accept() and done(). OnDestroy() then waits for the worker, frees what is held and,
 * after a successful update, starts the main program; it takes effect once, whether done() or the
 * destructor gets there first.
 */
#include "refresher_dlg.h"

#include "err_info.h"
#include "ui_about_dlg.h"
#include "ui_refresher_dlg.h"
#include "update_thread.h"
#include "updater_config.h"
#include "updater_state.h"

#include <QAction>
#include <QDebug>
#include <QCoreApplication>
#include <QProcess>
#include <QStyle>

namespace {
// Used both as the delivery interval and as the length of each wait for the worker on close.
constexpr int MAIL_INTERVAL_MS = 30;
}

QString about_menu_text() { return QStringLiteral("关于 refresher(&A)..."); }

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent), ui(new Ui::CAboutDlg)
{
    ui->setupUi(this);
    ui->labelIcon->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
}

CAboutDlg::~CAboutDlg() = default;

CrefresherDlg::CrefresherDlg(QWidget *parent) : QDialog(parent), ui(new Ui::CrefresherDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The default launcher; set_launcher() can replace it until OnDestroy() uses it.
    m_launcher = [](const QString &program, const QString &folder) {
        return QProcess::startDetached(program, QStringList(), folder);
    };
    const QString about = about_menu_text();
    if (!about.isEmpty()) {
        m_about = new QAction(about, this);
        connect(m_about, &QAction::triggered, this, &CrefresherDlg::OnAbout);
        addAction(m_about);
        // With this policy a right click shows the widget's own actions, which is how the About
        // entry is reached.
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    m_hIcon = style()->standardIcon(QStyle::SP_BrowserReload);
    setWindowIcon(m_hIcon);
}

CrefresherDlg::~CrefresherDlg()
{
    // Covers a dialog destroyed without done(). It must run here in the body, while ui and the
    // mail queue still exist.
    OnDestroy();
}

bool CrefresherDlg::OnInitDialog()
{
    ReadParaIni();
    ReadServerIni();
    // Trimmed before the first line is added, so this run's opening lines are not lost.
    TrimErrInfo();
    // Three lines with a stamp and no text set this run apart from the one before.
    AppendErrInfo(QString());
    AppendErrInfo(QString());
    AppendErrInfo(QString());
    AppendErrInfo(QStringLiteral("打开-软件!"));

    m_worker = new UpdateThread(this);
    // A direct connection runs the lambda in the thread that emits, so it may only call post() and
    // must not touch a widget. All four kinds share one queue, which keeps their order.
    connect(m_worker, &UpdateThread::statusChanged, this, [this](const QString &t) { post({Mail::Status, t}); },
            Qt::DirectConnection);
    connect(m_worker, &UpdateThread::progressChanged, this,
            [this](int v) { post({Mail::Progress, QString(), v}); }, Qt::DirectConnection);
    connect(m_worker, &UpdateThread::logAdded, this, [this](const QString &t) { post({Mail::Log, t}); },
            Qt::DirectConnection);
    connect(m_worker, &UpdateThread::closeRequested, this, [this] { post({Mail::Close, QString()}); },
            Qt::DirectConnection);
    connect(&m_mailTimer, &QTimer::timeout, this, &CrefresherDlg::deliverMail);
    m_mailTimer.start(MAIL_INTERVAL_MS);
    // Started after the connections are made, so no early report is missed.
    m_worker->start(QThread::NormalPriority);
    return true;
}

QString CrefresherDlg::statusText() const { return ui->labelStatus->text(); }
int CrefresherDlg::progressValue() const { return ui->progressBar->value(); }

QStringList CrefresherDlg::logLines() const
{
    QStringList lines;
    for (int i = 0; i < ui->listLog->count(); ++i)
        lines << ui->listLog->item(i)->text();
    return lines;
}

// Worker thread.
void CrefresherDlg::post(Mail mail)
{
    std::lock_guard<std::mutex> lock(m_mail_mutex);
    m_mail.push_back(std::move(mail));
}

void CrefresherDlg::deliverMail()
{
    std::vector<Mail> mail;
    {
        // Only the swap is done under the lock. Close leads through accept() to OnDestroy(), which
        // calls deliverMail() again; holding the mutex through the loop would deadlock there.
        std::lock_guard<std::mutex> lock(m_mail_mutex);
        mail.swap(m_mail);
    }
    for (const Mail &m : mail) {
        switch (m.kind) {
        case Mail::Status: onStatus(m.text); break;
        case Mail::Progress: onProgress(m.value); break;
        case Mail::Log: onLog(m.text); break;
        case Mail::Close:
            // Once closing has begun, a late Close must not enter done() again.
            if (!m_destroyed)
                accept();
            break;
        }
    }
}

void CrefresherDlg::onStatus(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->labelStatus->setText(shown);
}

// QProgressBar ignores a value outside its range, so 130 is shown as 100 instead of being dropped.
void CrefresherDlg::onProgress(int percent) { ui->progressBar->setValue(qBound(0, percent, 100)); }

void CrefresherDlg::onLog(const QString &text)
{
    ui->listLog->addItem(text);
    // Making the new row current scrolls it into view.
    ui->listLog->setCurrentRow(ui->listLog->count() - 1);
}

void CrefresherDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CrefresherDlg::done(int result)
{
    QDialog::done(result);
    OnDestroy();
}

void CrefresherDlg::OnDestroy()
{
    if (m_destroyed)
        return;
    // Set before the wait below, because processEvents() may bring another close request back into
    // this method.
    m_destroyed = true;
    qDebug() << "CrefresherDlg::OnDestroy() ---";
    g_bExit = 1;
    // Wait for the worker whether or not it got as far as marking itself running; its
    // reports are shown meanwhile.
    if (m_worker) {
        g_bRunning = 0;
        // join() gives up after 30 ms, so reports and window events are handled between tries.
        while (!m_worker->join(MAIL_INTERVAL_MS)) {
            deliverMail();
            QCoreApplication::processEvents();
        }
        m_mailTimer.stop();
        // Picks up reports posted between the last delivery in the loop and the worker's end.
        deliverMail();
    }
    // The exchange leaves null behind, so the handle taken here cannot be taken a second time.
    if (ClientHandle *h = g_hClient.exchange(nullptr))
        ir_close(h);
    g_pZipBuffer = QByteArray();

    if (g_bUpdateOk == 1) {
        QString program = restart_path();
        QString folder = program;
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // "/opt/app/main" gives "/opt/app". Without a slash lastIndexOf() is -1, which qMax turns
        // into an empty folder.
        folder = folder.left(qMax(0, folder.lastIndexOf(QLatin1Char('/'))));
        if (!program.isEmpty() && m_launcher && !m_launcher(program, folder))
            qDebug() << "CrefresherDlg::OnDestroy()  cannot start" << program;
    }
    AppendErrInfo(QStringLiteral("退出-软件!"));
}
