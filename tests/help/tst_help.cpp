// The MHTML reader, the help topics and the help viewer.
#include "app_dir.h"
#include "mht_reader.h"
#include "qwebdlg.h"
#include "temp_app_dir.h"
#include "view_ids.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

// QtTest runs each private slot as a test, and a slot named with the suffix _data first fills the
// rows that the slot without the suffix fetches by column name.
class TstHelp : public QObject {
    Q_OBJECT
private slots:
    // The two rows differ in transfer encoding, charset and the way the page names its image. The
    // image sizes differ too, 4x3 against 2x5, so a picture taken from the wrong page would show.
    void reader_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("text");       // must appear in the decoded HTML
        QTest::addColumn<QString>("image_ref");  // as the page refers to its image
        QTest::addColumn<QSize>("image_size");

        QTest::newRow("quoted-printable UTF-8, image by cid")
            << "qp_page.mht"
            << QStringLiteral("<p>帮助 = 说明 “测试”</p><p>A long line that must be folded by the quoted-printable soft break")
            << "cid:red.png@fixture" << QSize(4, 3);
        QTest::newRow("base64 GB2312, image by relative Content-Location")
            << "b64_page.mht" << QStringLiteral("<h2>均值说明</h2><img src=\"img/blue.png\">") << "img/blue.png"
            << QSize(2, 5);
    }

    // Reads each fixture twice: once straight into a document to check the decoded text, and once
    // through the browser to check that the image can be found.
    void reader()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, text);
        QFETCH(QString, image_ref);
        QFETCH(QSize, image_size);

        MhtDocument doc;
        QCOMPARE(read_mht_file(QStringLiteral(HELP_FIXTURES "/") + fixture, &doc), int(MHT_OK));
        QVERIFY2(doc.html.contains(text), qPrintable(doc.html));

        // The browser finds the image among the page's own parts.
        MhtBrowser browser;
        QCOMPARE(browser.load_mht(QStringLiteral(HELP_FIXTURES "/") + fixture), int(MHT_OK));
        // Asks for the image by the reference the page uses. A lookup that fails gives a null
        // image, whose size is 0x0, so the size comparison covers both a missing and a wrong
        // picture.
        const QVariant img = browser.document()->resource(QTextDocument::ImageResource, QUrl(image_ref));
        QCOMPARE(img.value<QImage>().size(), image_size);
    }

    // Expected values are raw bytes, since the charset plays no part at this stage: =e4=B8=AD
    // becomes the three bytes e4 b8 ad, whatever the case of the hex digits.
    void quoted_printable_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("escapes, any case") << QByteArray("a=3Db=e4=B8=AD") << QByteArray("a=b\xe4\xb8\xad");
        QTest::newRow("soft break CRLF") << QByteArray("ab=\r\ncd") << QByteArray("abcd");
        QTest::newRow("soft break LF") << QByteArray("ab=\ncd") << QByteArray("abcd");
        // Neither = starts an escape here: zz is not a pair of hex digits, and the last = has
        // nothing after it. Both must pass through unchanged.
        QTest::newRow("stray = kept") << QByteArray("x=zz=") << QByteArray("x=zz=");
    }

    void quoted_printable()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(decode_quoted_printable(in), out);
    }

    // The rows tell two failures apart: input whose structure cannot be read gives MHT_ERR_FORMAT,
    // while a well-formed multipart that holds just an image gives MHT_ERR_NO_HTML.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("result");
        QTest::newRow("no header") << QByteArray("\n<html></html>") << int(MHT_ERR_FORMAT);
        QTest::newRow("multipart without boundary") << QByteArray("Content-Type: multipart/related\n\nx")
                                                    << int(MHT_ERR_FORMAT);
        QTest::newRow("no html part")
            << QByteArray("Content-Type: multipart/related; boundary=b\n\n--b\nContent-Type: image/png\n\nxx\n--b--\n")
            << int(MHT_ERR_NO_HTML);
        // A message that is not multipart is accepted when its body is itself the HTML page.
        QTest::newRow("single html part") << QByteArray("Content-Type: text/html; charset=utf-8\n\n<p>ok</p>")
                                          << int(MHT_OK);
    }

    void malformed()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        MhtDocument doc;
        QCOMPARE(read_mht(data, &doc), result);
    }

    // A help page never reaches files or the network, whatever it refers to.
    void browser_loads_nothing_outside_the_page()
    {
        TempAppDir dir;
        dir.write(QStringLiteral("p.mht"),
                  "Content-Type: text/html; charset=utf-8\n\n<img src=\"file:///etc/hostname\"><img src=\"x.png\">");
        // The file really exists beside the page, so an empty result means that the browser
        // declined to read it, not that there was nothing to read.
        dir.write(QStringLiteral("x.png"), QByteArray("not read"));
        MhtBrowser browser;
        QCOMPARE(browser.load_mht(dir.file(QStringLiteral("p.mht"))), int(MHT_OK));
        for (const char *url : {"file:///etc/hostname", "x.png"}) {
            const QVariant r = browser.document()->resource(QTextDocument::ImageResource, QUrl(url));
            // A resource may come back as raw bytes or as a decoded image, so both forms must be
            // empty.
            QVERIFY2(r.toByteArray().isEmpty() && r.value<QImage>().isNull(), url);
        }
    }

    // Pairs each view with the title and page expected for it. The last five rows have empty
    // strings and stand for views where help_topic must return null.
    void topics_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("title");  // empty: no topic
        QTest::addColumn<QString>("file");
        const struct {
            int id;
            const char *title;
            const char *file;
        } rows[] = {
            {100, "日内交易帮助说明", "日内交易.mht"}, {200, "波段窗口 - 帮助说明", "波段窗口.mht"},
            {201, "时间阻力 - 帮助说明", "时间阻力.mht"}, {202, "波段综合 - 帮助说明", "波段综合.mht"},
            {300, "空间关口 - 帮助说明", "空间关口.mht"}, {301, "压力支撑 - 帮助说明", "压力支撑.mht"},
            {400, "4KA - 帮助说明", "4KA.mht"},         {401, "油箱 - 帮助说明", "油箱.mht"},
            {402, "均值 - 帮助说明", "均值.mht"},       {403, "量高能区 - 帮助说明", "量高能区.mht"},
            {500, "综合结构 - 帮助说明", "综合结构.mht"}, {600, "AK - 帮助说明", "AK.mht"},
            {601, "共振 - 帮助说明", "共振.mht"},       {700, "指数监控 - 帮助说明", "指数监控.mht"},
            {404, "", ""}, {501, "", ""}, {602, "", ""}, {701, "", ""}, {0, "", ""},
        };
        for (const auto &r : rows)
            QTest::newRow(QByteArray::number(r.id).constData()) << r.id << QString::fromUtf8(r.title) << QString::fromUtf8(r.file);
    }

    void topics()
    {
        QFETCH(int, view);
        QFETCH(QString, title);
        QFETCH(QString, file);
        const HelpTopic *t = help_topic(view);
        // Compares presence with presence: for view 404 the topic is null and the title empty, so
        // both sides are false and the test ends before t is dereferenced.
        QCOMPARE(t != nullptr, !title.isEmpty());
        if (!t)
            return;
        QCOMPARE(QString::fromUtf8(t->title), title);
        QCOMPARE(QString::fromUtf8(t->file), file);
        // The page is among the generated ones, readable, with its image inside.
        MhtDocument doc;
        QCOMPARE(read_mht_file(QStringLiteral(HELP_PAGES_DIR "/") + file, &doc), int(MHT_OK));
        QVERIFY(doc.html.contains(QStringLiteral("<h2>")));
        // The capture keeps the cid: prefix, because doc.resources is looked up by the whole
        // reference. An unknown key would yield an empty array, which loadFromData rejects.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("src=\"(cid:[^\"]+)\"")).match(doc.html);
        QVERIFY(m.hasMatch());
        QImage img;
        QVERIFY(img.loadFromData(doc.resources.value(m.captured(1))));
    }

    // Takes one dialog through four requests in turn: a topic with its page, a view without a
    // topic, another topic, and a topic whose page is absent. Each step relies on the state the
    // previous one left.
    void viewer_is_reused()
    {
        TempAppDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("help")));
        // Just these two pages are copied. The page of view 400 is left out on purpose, so that
        // its topic exists but its file does not.
        for (const char *name : {"均值.mht", "油箱.mht"}) {
            const QString n = QString::fromUtf8(name);
            QVERIFY(QFile::copy(QStringLiteral(HELP_PAGES_DIR "/") + n, dir.file(QStringLiteral("help/") + n)));
        }
        QWebDlg dlg;
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        // Kept to compare with later, which shows that closing and reopening the dialog does not
        // replace the browser.
        MhtBrowser *browser = dlg.browser();
        QCOMPARE(browser->objectName(), QStringLiteral("webWidget"));

        dlg.show_view_help(402);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("均值 - 帮助说明"));
        QCOMPARE(dlg.currentFile(), QStringLiteral("均值.mht"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("均线速率")));
        // The content is set at once but showing is deferred, so a timer is pending here. This
        // must be checked before QTRY_VERIFY, which runs the event loop and lets the timer fire.
        QVERIFY(dlg.showTimerId() != 0);
        QTRY_VERIFY(dlg.isVisible());  // shown by the 200 ms timer
        QCOMPARE(dlg.showTimerId(), 0);
        // Updates must be on again for both widgets by now, since a widget with updates disabled
        // does not repaint.
        QVERIFY(dlg.updatesEnabled() && browser->updatesEnabled());

        dlg.close();  // hidden, not destroyed
        QVERIFY(!dlg.isVisible());

        // onUpdateView takes no argument and goes by g_nCurrentViewID, so the global has to be set
        // before each call, unlike show_view_help, which is given the view.
        g_nCurrentViewID = 404;  // a view without help keeps the title and says so
        dlg.onUpdateView();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("均值 - 帮助说明"));
        QCOMPARE(dlg.currentFile(), QString());
        QCOMPARE(browser->toPlainText(), QStringLiteral("当前页面没有帮助说明。"));
        QTRY_VERIFY(dlg.isVisible());
        QCOMPARE(dlg.browser(), browser);

        g_nCurrentViewID = 401;
        dlg.onUpdateView();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("油箱 - 帮助说明"));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("油箱页面")));

        // A topic whose file is missing shows a notice instead of an empty window.
        g_nCurrentViewID = 400;
        dlg.onUpdateView();
        // Unlike a view without a topic, a missing file still changes the title, because the topic
        // itself was found.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("4KA - 帮助说明"));
        QCOMPARE(browser->toPlainText(), QStringLiteral("无法打开帮助页面。"));
        QVERIFY(dlg.updatesEnabled());
    }
};

// The dialog is a widget and needs the QApplication that QTEST_MAIN creates. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstHelp)
#include "tst_help.moc"
