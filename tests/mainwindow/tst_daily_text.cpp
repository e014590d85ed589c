#include "daily_text.h"
#include "step_clock.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QTextCodec>
#include <QtTest>

namespace {
class DateClock : public StepClock {
public:
    QDateTime now() const override { return t; }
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
    void unopenableFileDropsLineAndSaysSo();

private:
    DateClock m_clock;
};

void TstDailyText::linesGoToTheFileOfTheirDay()
{
    TempAppDir app;
    append_history_txt(QStringLiteral("买入 600000 10.50 100"), QStringLiteral("history"));
    append_history_txt(QStringLiteral("second"), QStringLiteral("history"));
    m_clock.t = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1));
    append_history_txt(QStringLiteral("after midnight"), QStringLiteral("history"));

    QCOMPARE(history_txt_path("history", "20261214"), app.file("history/20261214.txt"));
    const QByteArray first = app.read("history/20261214.txt");
    QCOMPARE(QTextCodec::codecForName("GBK")->toUnicode(first), QStringLiteral("买入 600000 10.50 100\nsecond\n"));
    QCOMPARE(app.read("history/20261215.txt"), QByteArray("after midnight\n"));
    QCOMPARE(QDir(app.file("history")).entryList(QDir::Files).size(), 2);
}

void TstDailyText::unopenableFileDropsLineAndSaysSo()
{
    TempAppDir app;
    // Today's file name is taken by a folder.
    QDir().mkpath(app.file("history/20261214.txt"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("append_history_txt\\(\\) can't open .*20261214\\.txt"));
    append_history_txt(QStringLiteral("lost"), QStringLiteral("history"));
    QVERIFY(QFileInfo(app.file("history/20261214.txt")).isDir());

    // A missing program folder level is not created beyond one level: the line is reported too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("append_history_txt\\(\\) can't open .*a/b/20261214\\.txt"));
    append_history_txt(QStringLiteral("lost"), QStringLiteral("a/b"));
    QVERIFY(!QFileInfo::exists(app.file("a/b/20261214.txt")));
}

QTEST_GUILESS_MAIN(TstDailyText)
#include "tst_daily_text.moc"
