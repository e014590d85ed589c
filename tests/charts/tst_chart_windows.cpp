// The K-line and intraday windows: their three panes, a code reaching every pane, the double
// click, and the keys of the full-screen window (Escape, a digit opening the keyboard wizard).
#include "chart_fixture.h"
#include "chart_windows.h"
#include "ctl_codes.h"
#include "dayline_cache.h"
#include "fenshi_cache.h"
#include "fkkt0.h"
#include "fline_grid.h"
#include "fvolume_grid.h"
#include "kline_grid.h"
#include "volume_macd_grid.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A wizard as the chart windows see it: a dialog with the line edit "lineEdit". Choosing a code
// shows it in the window (the real wizard does this through the main window) and accepts.
struct FakeWizard {
    QString typed;
    int opened = 0;
    QString choose;
    ChartWindow *target = nullptr;

    QDialog *make(QWidget *parent)
    {
        ++opened;
        QDialog *d = new QDialog(parent);
        QLineEdit *edit = new QLineEdit(d);
        edit->setObjectName(QStringLiteral("lineEdit"));
        QTimer::singleShot(0, d, [this, d, edit] {
            typed = edit->text();
            if (target)
                target->setCode(choose);
            d->accept();
        });
        return d;
    }
};

}  // namespace

class TstChartWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<MappedChartCaches> m_caches;
    FakeWizard m_wizard;

private slots:
    void init()
    {
        m_caches = std::make_unique<MappedChartCaches>();
        m_wizard = FakeWizard();
        keyboard_wizard_factory() = [this](QWidget *parent) { return m_wizard.make(parent); };
    }
    void cleanup()
    {
        keyboard_wizard_factory() = nullptr;
        m_caches.reset();
    }

    void panes_and_code()
    {
        QKline k;
        QCOMPARE(k.code, QStringLiteral("399300"));
        QCOMPARE(k.topPane->win.code, QStringLiteral("399300"));
        QCOMPARE(k.middlePane->win.code, QStringLiteral("399300"));
        QCOMPARE(k.bottomPane->win.code, QStringLiteral("399300"));
        QFline f;
        QCOMPARE(f.bottomPane->win.code, QStringLiteral("399300"));
        // The lower intraday panes line up with the price pane's drawing area.
        QCOMPARE(f.middlePane->leftMargin, f.topPane->leftLabelWidth);
        QCOMPARE(f.bottomPane->leftMargin, f.topPane->leftLabelWidth);

        k.resize(600, 800);
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        // 2:1:1 with one-pixel gaps.
        QVERIFY(qAbs(k.topPane->height() - 2 * k.middlePane->height()) <= 2);
        QCOMPARE(k.middlePane->geometry().top(), k.topPane->geometry().bottom() + 2);
    }

    void double_click_reports_the_state()
    {
        QKline k;
        QSignalSpy spy(&k, &ChartWindow::doubleClicked);
        k.show();
        QTest::mouseDClick(&k, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QVariantList{4, 0}));
        k.showFullScreen();
        QFline f;
        QSignalSpy fspy(&f, &ChartWindow::doubleClicked);
        f.showFullScreen();
        QTest::mouseDClick(&f, Qt::LeftButton);
        QCOMPARE(fspy.at(0), (QVariantList{5, 1}));
        QCOMPARE(f.doubleClickCount, 1);
    }

    void keys_of_the_embedded_window_pass_on()
    {
        QKline k;
        k.show();
        QSignalSpy spy(&k, &ChartWindow::doubleClicked);
        QTest::keyClick(&k, Qt::Key_6);
        QTest::keyClick(&k, Qt::Key_Escape);
        QCOMPARE(m_wizard.opened, 0);
        QCOMPARE(spy.count(), 0);
    }

    void escape_leaves_full_screen()
    {
        QFline f;
        f.showFullScreen();
        QSignalSpy spy(&f, &ChartWindow::doubleClicked);
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0), (QVariantList{5, 1}));
    }

    void digit_opens_the_wizard_and_the_chosen_code_repaints()
    {
        QString code = QStringLiteral("600000");
        const DAYLINE_BLOCK block = make_dayline(10600000, 30, 20250731);
        store_dayline(code, &block);
        QKline k;
        k.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QCOMPARE(k.topPane->win.series.bars.size(), size_t(0));
        m_wizard.target = &k;
        m_wizard.choose = QStringLiteral("600000");
        QTest::keyClick(&k, Qt::Key_6);
        QCOMPARE(m_wizard.opened, 1);
        QCOMPARE(m_wizard.typed, QStringLiteral("6"));
        // Every pane paints the chosen code at its next paint.
        QTRY_COMPARE(k.topPane->win.series.bars.size(), size_t(30));
        QTRY_COMPARE(k.middlePane->win.series.bars.size(), size_t(30));
        QTRY_COMPARE(k.bottomPane->win.series.bars.size(), size_t(30));
        QCOMPARE(k.bottomPane->win.code, QStringLiteral("600000"));
    }
};

QTEST_MAIN(TstChartWindows)
#include "tst_chart_windows.moc"
