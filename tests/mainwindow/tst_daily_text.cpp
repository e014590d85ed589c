/*
 * Checks that a history line lands in the file named after the day the step clock shows, and that
 * a write which cannot succeed reports its cause. init() installs a clock whose time the tests
 * set, cleanup() takes it out, and each test works in a TempAppDir of its own. Each failure row
 * carries a function that prepares the obstacle; the test runs it, then compares the warning, the
 * returned reason and what is on disk.
 */
#include "daily_text.h"
#include "step_clock.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QTextCodec>
#include <QtTest>
#include <cerrno>
#include <functional>

using Spoil = std::function<bool(const TempAppDir &)>;
// Lets QVariant hold the function, which addColumn() and QFETCH need.
Q_DECLARE_METATYPE(Spoil)

namespace {
class DateClock : public StepClock {
public:
    QDateTime now() const override { return t; }
    // Two seconds before midnight, so that a small step of the clock crosses into another day.
    QDateTime t{QDate(2026, 12, 14), QTime(23, 59, 58)};
};
}  // namespace

class TstDailyText : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_clock.t = QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58));
        set_step_clock(&m_clock);
    }
    void cleanup() { set_step_clock(nullptr); }
    void linesGoToTheFileOfTheirDay();
    void failedWriteDropsLineAndSaysWhy_data();
    void failedWriteDropsLineAndSaysWhy();

private:
    DateClock m_clock;
};

void TstDailyText::linesGoToTheFileOfTheirDay()
{
    TempAppDir app;
    QString why = "untouched";
    QVERIFY(append_history_txt(QStringLiteral("买入 600000 10.50 100"), QStringLiteral("history"), &why));
    QVERIFY(append_history_txt(QStringLiteral("second"), QStringLiteral("history")));
    // Three seconds later by this clock, yet the next line must open 20261215.txt and leave the
    // first file at two lines.
    m_clock.t = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1));
    QVERIFY(append_history_txt(QStringLiteral("after midnight"), QStringLiteral("history"), &why));
    // Success leaves the caller's text alone, which is why it was seeded with a word.
    QCOMPARE(why, QString("untouched"));

    QCOMPARE(history_txt_path("history", "20261214"), app.file("history/20261214.txt"));
    const QByteArray first = app.read("history/20261214.txt");
    // The file holds GBK bytes, so they are decoded before the comparison; the ASCII line below
    // compares as raw bytes.
    QCOMPARE(QTextCodec::codecForName("GBK")->toUnicode(first), QStringLiteral("买入 600000 10.50 100\nsecond\n"));
    QCOMPARE(app.read("history/20261215.txt"), QByteArray("after midnight\n"));
    QCOMPARE(QDir(app.file("history")).entryList(QDir::Files).size(), 2);
}

void TstDailyText::failedWriteDropsLineAndSaysWhy_data()
{
    // permissions do not stop root: the places are taken by things that cannot be written
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("step");  // what failed
    QTest::addColumn<QString>("reason");  // in the system's words, whatever its language
    QTest::newRow("today's file is a folder")
        << Spoil([](const TempAppDir &app) { return QDir().mkpath(app.file("history/20261214.txt")); }) << "history"
        << "open" << qt_error_string(EISDIR);
    QTest::newRow("the folder is a file")
        << Spoil([](const TempAppDir &app) {
               app.write("history", "x");
               return QFileInfo(app.file("history")).isFile();
           })
        << "history" << "open" << qt_error_string(ENOTDIR);
    // a missing program folder level is not created beyond one level
    QTest::newRow("two levels missing") << Spoil([](const TempAppDir &) { return true; }) << "a/b" << "open"
                                        << qt_error_string(ENOENT);
    QTest::newRow("the disk is full")
        << Spoil([](const TempAppDir &app) {
               // The device lets itself be opened and refuses the data with ENOSPC, so this row
               // fails at the flush and not at the open.
               return QDir().mkpath(app.file("history")) &&
                      QFile::link("/dev/full", app.file("history/20261214.txt"));
           })
        << "history" << "flush" << qt_error_string(ENOSPC);
}

void TstDailyText::failedWriteDropsLineAndSaysWhy()
{
    QFETCH(Spoil, spoil);
    QFETCH(QString, folder);
    QFETCH(QString, step);
    QFETCH(QString, reason);
    TempAppDir app;
    QVERIFY(spoil(app));
    const QString file = history_txt_path(folder, "20261214");
    // Must be announced before the call; a message that does not come fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("append_history_txt\\(\\) can't %1 %2 - .*%3")
                                                              .arg(step, QRegularExpression::escape(file), QRegularExpression::escape(reason))));
    QString why;
    QVERIFY(!append_history_txt(QStringLiteral("lost"), folder, &why));
    QVERIFY2(why.startsWith(file + ":") && why.contains(reason), qPrintable(why));
    // A folder, a device or an absent path is no regular file; if there is one, it must be empty.
    QVERIFY(!QFileInfo(file).isFile() || QFileInfo(file).size() == 0);
}

QTEST_GUILESS_MAIN(TstDailyText)
#include "tst_daily_text.moc"
