// Posting and polling of announcements and news against a real hubserver.
#include "gonggao_dock.h"
#include "gonggao_poller.h"
#include "gonggao_poster.h"
#include "gonggao_store.h"
#include "gonggao_test_client.h"
#include "globals.h"
#include "joinable_thread.h"
#include "hub_process.h"
#include "ctl_codes.h"
#include "fixed_text.h"
#include "msgbox.h"
#include "temp_app_dir.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>
#include <atomic>
#include <cstring>

namespace {

// The watch thread's share in these tests: one poll per pass.
class PollLoop : public JoinableThread {
public:
    // Set by the test thread and read by the worker, hence atomic. A pass already running is
    // completed before the flag is seen again.
    std::atomic<bool> stop{false};

protected:
    void work() override
    {
        while (!stop) {
            gonggao_poll_pass();
            QThread::msleep(5);
        }
    }
};

// Every fragment of the browser's document: no image, no link may come from a message.
bool has_markup(QTextBrowser *browser)
{
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // One matching fragment is enough. A link is recognised by the anchor flag or by its
            // address, whichever the format carries.
            if (f.isImageFormat() || f.isAnchor() || !f.anchorHref().isEmpty())
                return true;
        }
    }
    return false;
}

}  // namespace

// Every test function, and every row of post(), starts with a new temporary directory, newly
// mapped stores and empty records of boxes, sounds and flashes. The hooks are installed once for
// the whole run and write into these members. A test that puts a link into g_pclient_handle hands
// it over: cleanup() closes it, even when a failed check has left the test early.
class TstGonggaoServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(init_wirehub(), 0);
        // Records each box as "title|text" and answers Ok at once, so a click that ends in a
        // message returns without anyone having to close a dialog.
        set_msgbox_hook([this](QMessageBox::Icon, const QString &title, const QString &text,
                               QMessageBox::StandardButtons) {
            m_boxes << title + QLatin1Char('|') + text;
            return QMessageBox::Ok;
        });
        GonggaoDocks::set_sound_hook([this] { ++m_sounds; });
        GonggaoDocks::set_flash_hook([this](QWidget *) { ++m_flashes; });
        GonggaoPoller::instance()->set_interval_ms(20);
    }

    void cleanupTestCase()
    {
        // The hooks capture this object, so they are removed before it goes away.
        set_msgbox_hook({});
        GonggaoDocks::set_sound_hook({});
        GonggaoDocks::set_flash_hook({});
        uninit_wirehub();
    }

    void init()
    {
        m_app.reset(new TempAppDir);
        // The mapping below needs the dat directory in place; the check after it stops the test if
        // either store is missing.
        QVERIFY(QDir(m_app->path()).mkpath(QStringLiteral("dat")));
        map_gonggao_lanchuan_files();
        QVERIFY(g_pGongGaoLanchuan1 && g_pGongGaoLanchuan2);
        m_boxes.clear();
        m_sounds = 0;
        m_flashes = 0;
        // Clears the user data so that nothing of one test's login carries over to the next.
        std::memset(&g_userInfo, 0, sizeof g_userInfo);
    }

    void cleanup()
    {
        // exchange() takes the handle out and leaves null in one step, so the link is closed once
        // and the global never points to a closed one. Tests without a connection find null and
        // skip this.
        if (ClientHandle *h = g_pclient_handle.exchange(nullptr))
            ir_close_not_unint(h);
        // The stores are unmapped before the directory holding their files is removed.
        unmap_gonggao_lanchuan_files();
        m_app.reset();
    }

    // The rows cover the answers 1, -1, 2 and 3, and the posts that get no answer: text too long,
    // no connection, server gone. In these rows the input closes on 1 and 3 and stays open in all
    // other cases. A number in a row's name is the status in the server's answer.
    void post_data()
    {
        QTest::addColumn<bool>("news");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<bool>("login");
        QTest::addColumn<int>("earlier_posts");
        QTest::addColumn<bool>("kill_server");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: no box
        QTest::addColumn<bool>("input_open");
        // A negative value means the count is not checked, as in the row where the server has been
        // killed. Earlier posts are counted too.
        QTest::addColumn<int>("sent");          // post requests the server saw

        const QByteArray none;
        // With room for one record, one earlier post fills the list and the post under test gets
        // status 2. The server has then seen two requests, which is why these rows expect 2.
        const QByteArray full = "[gonggao]\nmax_records=1\n";
        const QByteArray other = "[gonggao]\nforce_status=3\n";
        const QString hi = QStringLiteral("今日开盘提示");
        // A Chinese character takes two bytes in GBK and an ASCII letter one: 3999 * 2 + 1 = 7999
        // still goes out, while 4000 * 2 = 8000 is refused on the client side, so its row expects
        // no request at the server.
        const QString just_fits = QString(3999, QChar(0x4e2d)) + QLatin1Char('a');  // 7999 GBK bytes
        const QString too_long = QString(4000, QChar(0x4e2d));                       // 8000 GBK bytes

        QTest::newRow("announcement: 1") << false << none << true << true << 0 << false << hi
                                         << QStringLiteral("添加公告成功！") << false << 1;
        QTest::newRow("news: 1") << true << none << true << true << 0 << false << hi
                                 << QStringLiteral("添加成功！") << false << 1;
        QTest::newRow("7999 GBK bytes are sent") << false << none << true << true << 0 << false << just_fits
                                                 << QStringLiteral("添加公告成功！") << false << 1;
        QTest::newRow("8000 GBK bytes are refused") << false << none << true << true << 0 << false << too_long
                                                    << QStringLiteral("公告内容太长,中文不能超过4000字！") << true << 0;
        // The server runs here too, but no link is opened, so g_pclient_handle stays null and the
        // request log must stay empty.
        QTest::newRow("no connection") << false << none << false << false << 0 << false << hi
                                       << QStringLiteral("g_pclient_handle == NULL") << true << 0;
        QTest::newRow("announcement: -1 without a login") << false << none << true << false << 0 << false << hi
                                                          << QStringLiteral("添加公告失败！") << true << 1;
        QTest::newRow("news: -1 without a login") << true << none << true << false << 0 << false << hi
                                                  << QStringLiteral("添加失败！") << true << 1;
        QTest::newRow("announcement: 2 when the list is full") << false << full << true << true << 1 << false << hi
                                                               << QStringLiteral("添加公告失败：数据库中数据太多！") << true << 2;
        QTest::newRow("news: 2 when the list is full") << true << full << true << true << 1 << false << hi
                                                       << QStringLiteral("添加失败：数据库中数据太多！") << true << 2;
        QTest::newRow("status 3 closes without a message") << false << other << true << true << 0 << false << hi
                                                           << QString() << false << 1;
        QTest::newRow("failed request") << true << none << true << true << 0 << true << hi
                                        << QStringLiteral("添加公告失败：超时！") << true << -1;
    }

    // Takes one row through the dock as a user would: open the input with the action, type, click
    // the add button. Then it compares the box shown, the state of the input area and the number
    // of requests that reached the server.
    void post()
    {
        QFETCH(bool, news);
        QFETCH(QByteArray, settings);
        QFETCH(bool, connect);
        QFETCH(bool, login);
        QFETCH(int, earlier_posts);
        QFETCH(bool, kill_server);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, input_open);
        QFETCH(int, sent);

        HubProcess hub({}, gonggao_hub_config(settings));
        QVERIFY(hub.started());
        if (connect) {
            ClientHandle *h = open_link(hub.port());
            QVERIFY(h);
            // From here on cleanup() owns the link, so the checks below may return early without
            // leaving it open.
            g_pclient_handle = h;
            if (login)
                QCOMPARE(login_link(h, kAlice), 0);
        }
        const GonggaoKind kind = news ? GonggaoKind::News : GonggaoKind::Announcement;
        // These go through post_gonggao() and not through the dock, so they leave the input area
        // alone, yet they do appear in the server's request log.
        for (int i = 0; i < earlier_posts; ++i)
            QCOMPARE(post_gonggao(kind, QStringLiteral("earlier")).status, int(GONGGAO_POST_OK));
        // Killed only after the login and the earlier posts, so that the post under test is the
        // first request to meet a dead server.
        if (kill_server)
            hub.kill();

        QMainWindow window;
        GonggaoDocks docks(new QDockWidget(&window), new QDockWidget(&window), &window);
        GonggaoDock *dock = news ? docks.zixunDock() : docks.gonggaoDock();
        // The window is never shown, so isVisible() would be false for every child. isHidden()
        // tells whether the widget itself was hidden, which is what the dock controls.
        QVERIFY(dock->input()->isHidden());
        dock->addAction()->trigger();
        QVERIFY(!dock->input()->isHidden());
        dock->input()->setPlainText(text);
        // Drops whatever was recorded during the setup, so the comparison sees only the boxes
        // caused by the click.
        m_boxes.clear();
        dock->addButton()->click();

        // The whole list is compared, so a second box fails the row just as a missing one does.
        QCOMPARE(m_boxes, message.isEmpty() ? QStringList() : QStringList{QStringLiteral("警告|") + message});
        QCOMPARE(!dock->input()->isHidden(), input_open);
        QCOMPARE(!dock->addButton()->isHidden(), input_open);
        QCOMPARE(!dock->cancelButton()->isHidden(), input_open);
        if (input_open)
            QCOMPARE(dock->input()->toPlainText(), text);  // the message stays for another try
        if (sent >= 0) {
            const int code = news ? CTL_ADD_GONGGAO_LANCHUAN : CTL_ADD_GONGGAO;
            QCOMPARE(hub.requestLog().count(code), sent);
        }
    }

    // Cancelling only hides the input; the text is dropped when the action opens it again. Nothing
    // is posted, so no server is needed.
    void cancel_keeps_the_text()
    {
        QMainWindow window;
        GonggaoDocks docks(new QDockWidget(&window), new QDockWidget(&window), &window);
        GonggaoDock *dock = docks.gonggaoDock();
        dock->onShowAddGongGao();
        dock->input()->setPlainText(QStringLiteral("草稿"));
        dock->cancelButton()->click();
        QVERIFY(dock->input()->isHidden());
        QCOMPARE(dock->input()->toPlainText(), QStringLiteral("草稿"));
        dock->onShowAddGongGao();  // the action opens an empty input
        QCOMPARE(dock->input()->toPlainText(), QString());
    }

    // Bob posts on his own link; Alice's docks receive it through the polling thread.
    void message_reaches_the_other_client()
    {
        HubProcess hub({}, gonggao_hub_config());
        QVERIFY(hub.started());
        ClientHandle *alice = open_link(hub.port());
        QVERIFY(alice);
        QCOMPARE(login_link(alice, kAlice), 0);
        // Alice's link becomes the process-wide one, which the polling and her docks use. Bob's
        // link stays local and is closed by the guard below.
        g_pclient_handle = alice;
        ClientHandle *bob = open_link(hub.port());
        QVERIFY(bob);
        QCOMPARE(login_link(bob, kBob), 0);

        QMainWindow window;
        GonggaoDocks docks(new QDockWidget(&window), new QDockWidget(&window), &window);
        QTextBrowser *ann = docks.gonggaoDock()->browser();
        QTextBrowser *news = docks.zixunDock()->browser();
        PollLoop poll;
        poll.start();
        // Also runs when a failed check leaves the test early. It is declared after the docks and
        // the thread object, so it runs before their destructors: the thread has ended before the
        // docks, the window and the server go, and before cleanup() closes Alice's link.
        auto stop_poll = qScopeGuard([&poll, bob] {
            poll.stop = true;
            poll.join();
            ir_close_not_unint(bob);
        });

        // Holds an image, a link and a bold tag, each of which would vanish from the plain text if
        // the browser took the message as HTML.
        const QString hostile = QStringLiteral("<img src=file:///etc/passwd> <a href=\"http://example.invalid/\">点这里</a> <b>粗</b>");
        int32_t status = 0;
        // The record claims user id 999 and post_raw() adds a false user text; both are compared
        // with Bob's real ones further down.
        QCOMPARE(post_raw(bob, CTL_ADD_GONGGAO, 999, hostile, &status), 0);
        QCOMPARE(status, int32_t(GONGGAO_POST_OK));
        QCOMPARE(post_raw(bob, CTL_ADD_GONGGAO_LANCHUAN, 999, QStringLiteral("  资讯一  "), &status), 0);
        QCOMPARE(status, int32_t(GONGGAO_POST_OK));

        // The waiting macros keep the event loop running, so the docks can take over what the poll
        // thread has stored.
        QTRY_VERIFY_WITH_TIMEOUT(ann->toPlainText().contains(QStringLiteral("点这里")), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(news->toPlainText().contains(QStringLiteral("资讯一")), 20000);
        // Shown as it was typed: a time line, then the text with two spaces in front, no markup.
        const QStringList lines = ann->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(lines[0]).hasMatch());
        QCOMPARE(lines[1], QStringLiteral("  ") + hostile);
        QVERIFY(!has_markup(ann));
        // The message was posted with two spaces at each end. Exactly two in front and none behind
        // show that it is trimmed and then indented; untrimmed, it would have four in front.
        QCOMPARE(news->toPlainText().split(QLatin1Char('\n')).value(1), QStringLiteral("  资讯一"));
        // The poster is the logged-in session, not what the record claimed.
        {
            // The poll thread merges into the same store, so the record is read under its mutex.
            std::lock_guard<std::mutex> lock(g_gonggao_mutex);
            QCOMPARE(g_pGongGaoLanchuan1->count, 1);
            QCOMPARE(g_pGongGaoLanchuan1->rec[0].user_id, kBob.user_id);
            QCOMPARE(from_gbk_field(g_pGongGaoLanchuan1->rec[0].user_text), QString::fromUtf8(kBob.user_text));
        }
        // The first filling is silent; what comes later sounds and asks for a flash.
        QCOMPARE(m_sounds, 0);
        QVERIFY(!docks.flashRequested());

        // Two posts in the same second both arrive (the server keeps keys unique).
        QCOMPARE(post_raw(bob, CTL_ADD_GONGGAO, 0, QStringLiteral("第二条"), &status), 0);
        // Merging skips a record whose date and time equal those of the newest stored one, so with
        // equal keys one of these two could be lost.
        QCOMPARE(post_raw(bob, CTL_ADD_GONGGAO, 0, QStringLiteral("第三条"), &status), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ann->toPlainText().contains(QStringLiteral("第三条")), 20000);
        // No waiting is needed here: the second message is older than the third, so it must be
        // shown by the time the third is.
        QVERIFY(ann->toPlainText().contains(QStringLiteral("第二条")));
        // Both messages may arrive in one batch or in two, so the number of sounds is not fixed.
        QTRY_VERIFY(m_sounds >= 1);
        QVERIFY(docks.flashRequested());
        // The window was never shown and so cannot be the active one, which is the condition for
        // the flashing checked next.
        QVERIFY(!window.isActiveWindow());
        QTRY_VERIFY_WITH_TIMEOUT(m_flashes >= 1, 20000);  // each pass flashes while not in front

        // Alice's own post comes back through the same polling.
        docks.zixunDock()->onShowAddGongGao();
        docks.zixunDock()->input()->setPlainText(QStringLiteral("来自Alice"));
        docks.zixunDock()->addButton()->click();
        // value() gives an empty string for an index outside the list, so a missing box fails the
        // comparison instead of stopping the program.
        QCOMPARE(m_boxes.value(m_boxes.size() - 1), QStringLiteral("警告|添加成功！"));
        QTRY_VERIFY_WITH_TIMEOUT(news->toPlainText().contains(QStringLiteral("来自Alice")), 20000);

        // After the window closes nothing more is shown.
        window.close();
        QCOMPARE(post_raw(bob, CTL_ADD_GONGGAO, 0, QStringLiteral("关闭后"), &status), 0);
        QCOMPARE(status, int32_t(GONGGAO_POST_OK));
        // The poll thread keeps filling the store after the window has closed, so the count shows
        // when the message has arrived and the check below is not made too early.
        auto stored = [] {
            std::lock_guard<std::mutex> lock(g_gonggao_mutex);
            return g_pGongGaoLanchuan1->count;
        };
        // Four announcements in all: the one with markup, the second, the third and the one sent
        // after closing. The two news messages are not in this store.
        QTRY_COMPARE_WITH_TIMEOUT(stored(), 4, 20000);
        // Delivers events still waiting in the queue; without this, a late update of the browser
        // could go unnoticed.
        QCoreApplication::processEvents();
        QVERIFY(!ann->toPlainText().contains(QStringLiteral("关闭后")));
    }

private:
    std::unique_ptr<TempAppDir> m_app;
    // Filled by the message box hook, oldest first, each entry as "title|text".
    QStringList m_boxes;
    int m_sounds = 0;
    int m_flashes = 0;
};

QTEST_MAIN(TstGonggaoServer)
#include "tst_gonggao_server.moc"
