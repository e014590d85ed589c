/*
 * Shows the help page that belongs to a view. QWebDlg looks the view id up in a static table and
 * has MhtBrowser load the file, or shows a notice when there is no entry. The browser keeps the
 * parsed archive and answers the document's resource requests from it alone. The window is raised
 * by a short timer after loading, and closing only hides it, so one dialog can serve many
 * requests.
 */
#include "qwebdlg.h"

#include "app_dir.h"
#include "mainwindow.h"
#include "ui_qwebdlg.h"
#include "view_ids.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStackedWidget>
#include <QTime>
#include <QTimerEvent>
#include <QVBoxLayout>

// One row per view id. The lookup returns the first match, so ids must be unique; titles and file
// names are UTF-8, and the files are looked for in the help folder.
static const HelpTopic kTopics[] = {
    {100, "日内交易帮助说明", "日内交易.mht"},
    {200, "波段窗口 - 帮助说明", "波段窗口.mht"},
    {201, "时间阻力 - 帮助说明", "时间阻力.mht"},
    {202, "波段综合 - 帮助说明", "波段综合.mht"},
    {300, "空间关口 - 帮助说明", "空间关口.mht"},
    {301, "压力支撑 - 帮助说明", "压力支撑.mht"},
    {400, "4KA - 帮助说明", "4KA.mht"},
    {401, "油箱 - 帮助说明", "油箱.mht"},
    {402, "均值 - 帮助说明", "均值.mht"},
    {403, "量高能区 - 帮助说明", "量高能区.mht"},
    {500, "综合结构 - 帮助说明", "综合结构.mht"},
    {600, "AK - 帮助说明", "AK.mht"},
    {601, "共振 - 帮助说明", "共振.mht"},
    {700, "指数监控 - 帮助说明", "指数监控.mht"},
};

// The result points into the static table and must not be freed; it is null for an id without
// help.
const HelpTopic *help_topic(int32_t view_id)
{
    for (const HelpTopic &t : kTopics)
        if (t.view_id == view_id)
            return &t;
    return nullptr;
}

const HelpTopic *help_topics(int *count)
{
    *count = int(sizeof kTopics / sizeof kTopics[0]);
    return kTopics;
}

MhtBrowser::MhtBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // With both settings off, a click on a link never leaves the page; it is only signalled.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void MhtBrowser::show_notice(const QString &text)
{
    // Forgets the old archive, so its images are no longer served to the notice.
    m_doc = MhtDocument();
    setPlainText(text);
}

int MhtBrowser::load_mht(const QString &path)
{
    // Read into a local first; m_doc changes only once the outcome is known, and a failure empties
    // it through show_notice.
    MhtDocument doc;
    const int rc = read_mht_file(path, &doc);
    if (rc != MHT_OK) {
        qDebug() << "MhtBrowser::load_mht" << path << rc;
        show_notice(QStringLiteral("无法打开帮助页面。"));
        return rc;
    }
    m_doc = doc;
    // Drop the document's cached resources of the previous page before the new one asks.
    document()->clear();
    // m_doc must already hold the new archive here, because the document fetches its images
    // through loadResource.
    setHtml(m_doc.html);
    return rc;
}

QVariant MhtBrowser::loadResource(int type, const QUrl &name)
{
    QString key = name.toString();
    // The name is tried as written first, which finds cid: references and full locations.
    auto it = m_doc.resources.constFind(key);
    if (it == m_doc.resources.constEnd() && !m_doc.location.isEmpty()) {
        // A relative reference, resolved against the page's own location.
        key = QUrl(m_doc.location).resolved(name).toString();
        it = m_doc.resources.constFind(key);
    }
    // Never from disk or the network: an empty answer (not a null one, which would make the
    // document read a local file itself).
    if (it == m_doc.resources.constEnd())
        return QVariant(QByteArray(""));
    if (type == QTextDocument::ImageResource) {
        QImage img;
        img.loadFromData(it.value());
        return img;
    }
    return it.value();
}

QWebDlg::QWebDlg(QWidget *parent) : QDialog(parent), ui(new Ui::QWebDlg)
{
    ui->setupUi(this);
    QTime started = QTime::currentTime();
    setWindowFlags(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Two thirds of the screen each way, so 1920 x 1080 gives 1280 x 720; without a screen the
    // form's size stays.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        resize(desk.width() * 2 / 3, desk.height() * 2 / 3);
    }
    m_pStack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pWebWidget = new MhtBrowser(this);
    m_pWebWidget->setObjectName(QStringLiteral("webWidget"));
    m_pWebWidget->setFocusPolicy(Qt::StrongFocus);
    m_pWebWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pStack->addWidget(m_pWebWidget);
    qDebug() << "QWebDlg::QWebDlg QTime.currentTime =" << started.msecsTo(QTime::currentTime())
             << "ms ------------++++++";
}

QWebDlg::~QWebDlg()
{
    // Timer id 0 means that no timer is running.
    if (m_nShowTimer)
        killTimer(m_nShowTimer);
    if (m_nFocusTimer)
        killTimer(m_nFocusTimer);
    // Deleting a child takes it off its parent's list, so Qt does not delete it a second time.
    delete m_pWebWidget;
    delete ui;
}

void QWebDlg::onUpdateView()
{
    show_view_help(g_nCurrentViewID.load());
}

void QWebDlg::show_view_help(int32_t view_id)
{
    // Updates are held off while the page loads and turned on again, so the viewer repaints.
    setUpdatesEnabled(false);
    const HelpTopic *topic = help_topic(view_id);
    if (topic) {
        setWindowTitle(QString::fromUtf8(topic->title));
        m_strFile = QString::fromUtf8(topic->file);
        // The return code can be ignored, as load_mht shows its own notice on failure.
        m_pWebWidget->load_mht(app_path(QStringLiteral("help/") + m_strFile));
    } else {
        m_strFile.clear();
        m_pWebWidget->show_notice(QStringLiteral("当前页面没有帮助说明。"));
    }
    setUpdatesEnabled(true);
    // A new request restarts the delay, so several within 200 ms raise the window once, 200 ms
    // after the last.
    if (m_nShowTimer)
        killTimer(m_nShowTimer);
    m_nShowTimer = startTimer(200, Qt::CoarseTimer);
}

void QWebDlg::timerEvent(QTimerEvent *event)
{
    // Qt timers repeat until killed, so each branch stops its timer and clears the id, making it
    // fire once.
    if (event->timerId() == m_nShowTimer) {
        setWindowState(Qt::WindowActive);
        activateWindow();
        show();
        killTimer(m_nShowTimer);
        m_nShowTimer = 0;
    } else if (event->timerId() == m_nFocusTimer) {
        if (g_pthisMain) {
            g_pthisMain->activateWindow();
            g_pthisMain->setFocus(Qt::OtherFocusReason);
        }
        killTimer(m_nFocusTimer);
        m_nFocusTimer = 0;
    } else {
        // Timers that are not this class's own go on to the base class.
        QDialog::timerEvent(event);
    }
}

void QWebDlg::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: the next help request reuses this viewer.
    event->ignore();
    // The ignored event no longer closes the window, so it is hidden by hand.
    hide();
    if (g_pthisMain)
        g_pthisMain->setFocus(Qt::OtherFocusReason);
}
