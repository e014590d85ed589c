// The indicator parameters in para.ini and the dialogs that edit them.
#include "chart_params.h"
#include "param_dialogs.h"
#include "settings.h"
#include "temp_app_dir.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {
// findChild searches the whole widget tree by object name and gives null when no spin box matches.
// The tests dereference the result at once, so the names must stay those the dialogs give their
// boxes.
QSpinBox *box(QWidget *dialog, const char *name) { return dialog->findChild<QSpinBox *>(QLatin1String(name)); }
}  // namespace

class TstChartParams : public QObject {
    Q_OBJECT
private slots:
    // The parameters are globals. Qt Test calls init() before each test function and each data
    // row, so no case sees values left by the one before.
    void init() { resetChartParams(); }

    void load_data()
    {
        QTest::addColumn<QByteArray>("ini");
        // load() compares by position, so each row must list its values in this order.
        QTest::addColumn<QVector<int>>("values");  // M1 M2 N1 N2 N3 N P X Y D U
        QTest::newRow("no sections: defaults") << QByteArray() << QVector<int>{5, 10, 12, 26, 9, 80, 34, 0, 1, 10, 3};
        QTest::newRow("stored values") << QByteArray("[VOL]\nM1=150\nM2=20\n[MACD]\nN1=6\nN2=13\nN3=5\n"
                                                      "[WELOG]\nN=60\nP=21\nX=1\nY=0\nD=5\nU=2\n")
                                       << QVector<int>{150, 20, 6, 13, 5, 60, 21, 1, 0, 5, 2};
        // A period of 0 or text that is no number would divide by zero in the passes.
        QTest::newRow("periods below 1 raised") << QByteArray("[VOL]\nM1=0\nM2=abc\n[MACD]\nN1=-1\nN2=0\nN3=x\n"
                                                               "[WELOG]\nN=0\nP=-5\nX=0\nY=0\nD=0\nU=-2\n")
                                                << QVector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0};
    }
    void load()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QVector<int>, values);
        TempAppDir dir;
        dir.write(QStringLiteral("para.ini"), ini);
        loadVolParams();
        loadMacdParams();
        loadWelogParams();
        const QVector<int> got{g_vol_m1, g_vol_m2,  g_macd_n1, g_macd_n2, g_macd_n3, g_welog_n,
                               g_welog_p, g_welog_x, g_welog_y, g_welog_d, g_welog_u};
        QCOMPARE(got, values);
    }

    void save_round_trip()
    {
        TempAppDir dir;
        loadVolParams();
        saveVolParams();
        QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/VOL/M1")), QStringLiteral("5"));
        QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/VOL/M2")), QStringLiteral("10"));
        // The 50 goes to the file, then the global is overwritten with 1, so a 50 after loading
        // can only have come from para.ini.
        g_welog_p = 50;
        saveWelogParams();
        g_welog_p = 1;
        loadWelogParams();
        QCOMPARE(g_welog_p, 50);
    }

    void macd_dialog_caps_slow_periods()
    {
        g_macd_n1 = 150;
        g_macd_n2 = 150;
        g_macd_n3 = 9;
        // Building the dialog is enough to pull N2 from 150 down to 99, with no edit by the user.
        // N1 keeps its 150, so the two periods do not share a cap.
        reset_macd_para_Dlg dialog;
        QCOMPARE(box(&dialog, "spinBox")->value(), 150);
        QCOMPARE(g_macd_n2, 99);
        QCOMPARE(g_macd_n3, 9);
        QCOMPARE(g_macd_n1, 150);
    }

    void welog_dialog()
    {
        TempAppDir dir;
        g_welog_p = 500;
        reset_welog_para_Dlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Zi-Zor XL 指标参数调整"));
        QCOMPARE(box(&dialog, "spinBox")->value(), 500);
        QCOMPARE(g_welog_p, 500);
        // The spy starts after construction, so the counts below cover edits only.
        QSignalSpy spy(&dialog, &reset_welog_para_Dlg::updateView_k);

        box(&dialog, "spinBox_2")->setValue(5);  // X and Y accept 0 and 1 only
        QCOMPARE(g_welog_x, 1);
        // 101 is clamped to 100 and still counts as a change, which with the clamped 5 before it
        // makes two signals.
        box(&dialog, "spinBox_5")->setValue(101);
        QCOMPARE(g_welog_u, 100);
        QCOMPARE(spy.count(), 2);

        spy.clear();
        // Set behind the dialog's back: the box for N still shows the default.
        g_welog_n = 77;
        box(&dialog, "spinBox_2")->setValue(0);
        box(&dialog, "spinBox_5")->setValue(3);
        spy.clear();
        // The button puts the defaults back into the boxes, and a box already at its default
        // reports no change. Only P moves, from 500 to 34, hence one signal, and the 77 in
        // g_welog_n is not overwritten.
        dialog.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();  // only P differs from its default
        QCOMPARE(spy.count(), 1);
        QCOMPARE(g_welog_p, 34);
        QCOMPARE(g_welog_n, 77);
        // Every change is kept in para.ini at once.
        QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/WELOG/P")), QStringLiteral("34"));
        QCOMPARE(ini_text(IniFile::Para, QStringLiteral("/WELOG/U")), QStringLiteral("3"));
    }
};

QTEST_MAIN(TstChartParams)
#include "tst_chart_params.moc"
