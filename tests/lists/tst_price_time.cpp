// The price-time projection of the Gann-square levels, the pho1 colour rule and the rounding
// of the page's number cells, from tables of cases.
#include "jiangenzhengfang_price_time.h"
#include "qjiangenzhengfang.h"
#include "table_cells.h"

#include <QtTest>
#include <cstring>

namespace {

// Two days: day 0 with (phi1, pho1) = p, day 1 with next and the given date.
struct Days {
    // Full length, because the edge cases also use index 299.
    JIANGENZHENGFANG_HIS_DAY d[LIST_HIS_DAYS];
    Days(float p, float next, int32_t nextDate = 20261211, float pho1 = 0, float nextPho1 = 0)
    {
        // Days that are not set keep date 0, which counts as an empty day.
        memset(d, 0, sizeof d);
        d[0].phi1 = p;
        d[0].pho1 = pho1;
        d[0].date = 20261214;
        d[1].phi1 = next;
        d[1].pho1 = nextPho1;
        d[1].date = nextDate;
    }
};

}  // namespace

class TstPriceTime : public QObject {
    Q_OBJECT
private slots:
    void sharedForm_data();
    void sharedForm();
    void sharedFormEdges();
    void pageForm_data();
    void pageForm();
    void pho1Colour_data();
    void pho1Colour();
    void levelCells_data();
    void levelCells();
};

void TstPriceTime::sharedForm_data()
{
    QTest::addColumn<float>("p");
    QTest::addColumn<float>("next");
    QTest::addColumn<int>("nextDate");
    QTest::addColumn<QString>("label");
    QTest::newRow("afternoon crossing") << 400.0f << 380.0f << 20261211 << "400-1401";
    QTest::newRow("morning crossing") << 400.0f << 420.0f << 20261211 << "400-1031";
    QTest::newRow("morning replaces afternoon") << 449.9f << 349.9f << 20261211 << "449.9-943";
    // 360 is 8 x 45. Such a level gets 11:30 whatever follows, even though the next day's date is
    // 0 here.
    QTest::newRow("multiple of 45") << 360.0f << 999.0f << 0 << "360-1130";
    // Only the integer part is tested against 45, and 0 passes as a multiple.
    QTest::newRow("integer part 0") << 0.4f << 100.0f << 20261211 << "0.4-1130";
    QTest::newRow("no move") << 100.0f << 100.0f << 20261211 << "";
    // The same levels as in the first row; the missing date alone removes the label.
    QTest::newRow("next day empty") << 400.0f << 380.0f << 0 << "";
}

void TstPriceTime::sharedForm()
{
    QFETCH(float, p);
    QFETCH(float, next);
    QFETCH(int, nextDate);
    QFETCH(QString, label);
    const Days days(p, next, nextDate);
    QCOMPARE(jiangenzhengfang_price_time(days.d, 0, 0), label);
}

void TstPriceTime::sharedFormEdges()
{
    QCOMPARE(jiangenzhengfang_price_time(nullptr, 0, 0), QString());
    // The last day has no following day: only the 11:30 label is possible.
    Days days(400.0f, 380.0f);
    // 400 is no multiple of 45 and a crossing would need a day 300, so the label is empty. 405
    // below is 9 x 45 and needs no second day.
    days.d[299].phi1 = 400.0f;
    days.d[299].date = 20250101;
    QCOMPARE(jiangenzhengfang_price_time(days.d, 299, 0), QString());
    days.d[299].phi1 = 405.0f;
    QCOMPARE(jiangenzhengfang_price_time(days.d, 299, 0), QStringLiteral("405-1130"));
    // mode 1 labels pho1 with 11:30 only.
    Days a(0, 0, 20261211, 405.5f, 380.0f);
    // The integer part 405 is a multiple of 45 and the half is kept in the text; 406 below is no
    // multiple and gives nothing.
    QCOMPARE(jiangenzhengfang_price_time(a.d, 0, 1), QStringLiteral("405.5-1130"));
    Days b(0, 0, 20261211, 406.0f, 380.0f);
    QCOMPARE(jiangenzhengfang_price_time(b.d, 0, 1), QString());
}

// Unlike the shared form, the page's text always starts with the level and adds " - " and a time
// only if there is one. A level without a time is therefore the bare number, not an empty string.
void TstPriceTime::pageForm_data()
{
    QTest::addColumn<bool>("pho1Column");
    QTest::addColumn<float>("p");
    QTest::addColumn<float>("next");
    QTest::addColumn<QString>("text");
    QTest::newRow("small rise, no crossing") << false << 371.3f << 371.0f << "371.3";
    QTest::newRow("afternoon crossing") << false << 400.0f << 380.0f << "400 - 1401";
    QTest::newRow("pho1 crossing") << true << 400.0f << 380.0f << "400 - 1401";
    // A pho1 that follows a 360 gets no time. The next row runs the same two numbers through phi1,
    // where the crossing is shown.
    QTest::newRow("pho1 after a 360") << true << 401.0f << 360.0f << "401";
    QTest::newRow("phi1 ignores the 360 guard") << false << 401.0f << 360.0f << "401 - 1324";
    // 450 is 10 x 45; the .7 is ignored by the test but stays in the text.
    QTest::newRow("multiple of 45") << false << 450.7f << 300.0f << "450.7 - 1130";
    // A rise of at most 5 (here a fall) moves on the 22.5 grid and crosses 382.5; a rise of 7
    // moves on the 45 grid and crosses nothing.
    QTest::newRow("22.5 grid") << false << 383.0f << 385.0f << "383 - 1400";
    QTest::newRow("45 grid") << false << 383.0f << 376.0f << "383";
}

void TstPriceTime::pageForm()
{
    QFETCH(bool, pho1Column);
    QFETCH(float, p);
    QFETCH(float, next);
    QFETCH(QString, text);
    // For the pho1 column the pair goes into pho1 and phi1 stays 0, so reading the wrong field
    // would show in the text.
    const Days days = pho1Column ? Days(0, 0, 20261211, p, next) : Days(p, next);
    QCOMPARE(jiangenzhengfang_page_price_time(days.d, 0, pho1Column), text);
}

void TstPriceTime::pho1Colour_data()
{
    QTest::addColumn<float>("pho1");
    QTest::addColumn<int>("step");
    QTest::addColumn<QColor>("colour");
    // 360 has its own colour and must be tested before the 359 limit, which it would also meet.
    QTest::newRow("360") << 360.0f << 0 << QColor(255, 0, 0);
    // The step is added to pho1: 355 + 4 = 359 reaches the limit, while 355 + 3 = 358 in the next
    // row does not.
    QTest::newRow("reaches 359") << 355.0f << 4 << QColor(255, 0, 255);
    QTest::newRow("short of 359") << 355.0f << 3 << QColor(255, 255, 0);
    QTest::newRow("above 360") << 361.0f << 0 << QColor(255, 0, 255);
}

void TstPriceTime::pho1Colour()
{
    QFETCH(float, pho1);
    QFETCH(int, step);
    QFETCH(QColor, colour);
    QCOMPARE(jiangenzhengfang_pho1_color(pho1, step), colour);
}

void TstPriceTime::levelCells_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("cell");
    // 12.25 is exact in binary, so this is a true tie. It goes up to 12.3, where rounding half to
    // even would give 12.2.
    QTest::newRow("1 decimal") << 12.25f << 1 << 12.3f;
    QTest::newRow("2 decimals") << 12.25f << 2 << 12.25f;
    QTest::newRow("2 decimals up") << 2.346f << 2 << 2.35f;
    // Rounds to the nearest value on the negative side too; cutting off the digits would give
    // -2.34.
    QTest::newRow("negative") << -2.346f << 2 << -2.35f;
    // QCOMPARE compares floats with a relative tolerance, which shrinks to nothing at 0, so this
    // cell has to be exactly zero.
    QTest::newRow("tiny") << 0.004f << 2 << 0.0f;
}

void TstPriceTime::levelCells()
{
    QFETCH(float, value);
    QFETCH(int, decimals);
    QFETCH(float, cell);
    QCOMPARE(round_cell(value, decimals), cell);
}

QTEST_GUILESS_MAIN(TstPriceTime)
#include "tst_price_time.moc"
