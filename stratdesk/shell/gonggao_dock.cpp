/*
 * Shows the records of two message stores in two docks and passes typed text to the poster. Poller
 * signals arrive queued: one makes each dock append what its store gained since the last shown
 * record, the other raises the taskbar flash. Stores are read under g_gonggao_mutex, and each dock
 * remembers the time and date of its last shown record. New records after a dock's first filling
 * play the sound and arm the flash, which stays armed until a flash signal finds the window
 * active. Closing the window stops further appending.
 */
#include "gonggao_dock.h"

#include "gonggao_poller.h"
#include "gonggao_store.h"
#include "globals.h"
#include "msgbox.h"
#include "table_cells.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QSound>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// Kept at file level because play_gonggao_sound is a free function with no object to hold a hook.
static std::function<void()> s_sound_hook;
static std::function<void(QWidget *)> s_flash_hook;

void GonggaoDocks::set_sound_hook(std::function<void()> hook) { s_sound_hook = std::move(hook); }
void GonggaoDocks::set_flash_hook(std::function<void(QWidget *)> hook) { s_flash_hook = std::move(hook); }

void play_gonggao_sound()
{
    if (s_sound_hook) {
        s_sound_hook();
        return;
    }
    if (QFile::exists(g_strGongGaoSoundPath))
        QSound::play(g_strGongGaoSoundPath);
}

// Appends one paragraph as plain text: a message is never read as markup, links or images.
static void append_plain(QTextBrowser *browser, const QString &text, const QColor &color)
{
    QTextCursor cursor(browser->document());
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so inserting another would leave a blank first
    // line.
    if (!browser->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(color);
    cursor.insertText(text, format);
}

GonggaoDock::GonggaoDock(GonggaoKind kind, QDockWidget *dock, QMainWindow *window)
    : QObject(dock), m_kind(kind), m_dock(dock), m_window(window)
{
    const bool news = kind == GonggaoKind::News;
    dock->setWindowTitle(news ? QStringLiteral("资讯信息") : QStringLiteral("公告信息"));
    dock->setStyleSheet(QStringLiteral("border: 1px solid  #000000"));

    // Created without a parent, like the input and buttons below; holder->setLayout makes them all
    // children of holder, which then owns them.
    m_browser = new QTextBrowser;
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setAcceptRichText(false);
    m_action = new QAction(news ? QStringLiteral("添加资讯信息") : QStringLiteral("添加公告"), window);
    m_browser->addAction(m_action);
    m_browser->setContextMenuPolicy(Qt::ActionsContextMenu);

    m_add = new QPushButton(QStringLiteral("添加"));
    m_cancel = new QPushButton(QStringLiteral("取消"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_cancel);
    m_input = new QTextEdit;
    m_input->setAcceptRichText(false);
    auto *box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_browser);
    box->addWidget(m_input);
    box->addLayout(buttons);

    auto *holder = new QWidget(window);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setLayout(box);
    dock->setWidget(holder);
    // A dock the window has already placed keeps its area; only an unplaced one is added.
    if (window->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
        window->addDockWidget(Qt::RightDockWidgetArea, dock);

    connect(m_add, &QPushButton::clicked, this, &GonggaoDock::onAddGongGao);
    connect(m_cancel, &QPushButton::clicked, this, &GonggaoDock::onCancleGongGao);
    connect(m_action, &QAction::triggered, this, &GonggaoDock::onShowAddGongGao);
    // Gives the dock its resting state, the browser alone, until the context action opens the
    // input area.
    onCancleGongGao();
}

GONGGAO_STORE *GonggaoDock::store() const
{
    // The global is read afresh on each call, so a store mapped after the dock was built is picked
    // up.
    return m_kind == GonggaoKind::News ? g_pGongGaoLanchuan2 : g_pGongGaoLanchuan1;
}

void GonggaoDock::set_input_visible(bool visible)
{
    m_input->setVisible(visible);
    m_cancel->setVisible(visible);
    m_add->setVisible(visible);
}

void GonggaoDock::onShowAddGongGao()
{
    // Clearing on opening rather than on cancelling keeps the text of a cancelled or posted
    // message from reappearing.
    m_input->clear();
    set_input_visible(true);
}

void GonggaoDock::onCancleGongGao()
{
    set_input_visible(false);
}

void GonggaoDock::onAddGongGao()
{
    const GonggaoPostOutcome out = post_gonggao(m_kind, m_input->toPlainText());
    // The message and the hiding are independent parts of the outcome; when the input stays open,
    // the typed text is kept.
    if (!out.message.isEmpty())
        msg_warning(m_window, out.message);
    if (out.hide_input)
        set_input_visible(false);
}

int GonggaoDock::show_new_gonggao()
{
    if (!g_pclient_handle.load())
        return 0;
    // Held until the return, because the loop and the marks below read the records in place
    // through s.
    std::lock_guard<std::mutex> lock(g_gonggao_mutex);
    const GONGGAO_STORE *s = store();
    if (!s)
        return 0;
    const int first = gonggao_first_to_show(s, m_shown_time, m_shown_date);
    if (first < 0)
        return 0;
    const int n = gonggao_count(s);
    // With first 3 and n 5, records 3 and 4 are appended, record 4 becomes the mark for the next
    // call, and 2 is returned.
    for (int i = first; i < n; ++i) {
        const GONGGAO_DATA &r = s->rec[i];
        append_plain(m_browser, gonggao_time_line(r), QColor(255, 0, 0));
        append_plain(m_browser, QStringLiteral("  ") + gonggao_text(r), QColor(0, 0, 0));
        m_browser->moveCursor(QTextCursor::End);
    }
    m_shown_time = s->rec[n - 1].time;
    m_shown_date = s->rec[n - 1].date;
    return n - first;
}

GonggaoDocks::GonggaoDocks(QDockWidget *gonggao, QDockWidget *zixun, QMainWindow *window)
    : QObject(window), m_window(window),
      m_gonggao(new GonggaoDock(GonggaoKind::Announcement, gonggao, window)),
      m_zixun(new GonggaoDock(GonggaoKind::News, zixun, window))
{
    window->installEventFilter(this);
    GonggaoPoller *poller = GonggaoPoller::instance();
    // Queued delivery runs the slots from the event loop of this object's thread, so the widgets
    // are not touched from the thread that emits.
    connect(poller, &GonggaoPoller::addonegonggao, this, &GonggaoDocks::onAddOneGongGao, Qt::QueuedConnection);
    connect(poller, &GonggaoPoller::Wnd_ShanShuo, this, &GonggaoDocks::onWnd_ShanShuo, Qt::QueuedConnection);
    // The first showing fills the browsers with what the stores kept, without sound.
    onAddOneGongGao();
}

void GonggaoDocks::onAddOneGongGao()
{
    if (m_closing)
        return;
    for (GonggaoDock *dock : {m_gonggao, m_zixun}) {
        // Taken before show_new_gonggao, which overwrites the date with that of the last record.
        const int32_t before = dock->shownDate();
        const int n = dock->show_new_gonggao();
        // A date of 0 means this dock had shown nothing yet, so its first filling stays silent
        // even if it comes later than construction. Each dock is judged alone.
        if (n > 0 && before >= 1) {
            play_gonggao_sound();
            qDebug() << "QSound::play(g_strGongGaoSoundPath)----------";
            if (m_flash == 0)
                m_flash = 1;
        }
    }
}

bool GonggaoDocks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        m_closing = true;
    // The filter only observes: the base returns false, so the window still handles its own close.
    return QObject::eventFilter(watched, event);
}

void GonggaoDocks::onWnd_ShanShuo()
{
    // The flag is not cleared by flashing, so each signal flashes again until one arrives while
    // the window is active.
    if (m_flash == 0)
        return;
    if (m_window->isActiveWindow()) {
        m_flash = 0;
        return;
    }
    if (s_flash_hook)
        s_flash_hook(m_window);
    else
        QApplication::alert(m_window);
}
