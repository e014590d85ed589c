#include "q4ka.h"

#include "ka4_family.h"
#include "ka4_scans.h"
#include "settings.h"
#include "table_cells.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <cstring>

namespace {

enum Column {
    COL_KA1 = 2,
    COL_MAX_GAIN = 10,
    COL_CUM_GAIN = 11,
    COL_EVENTS = 12,  // 12 ... 15
    COL_PRICE = 16,
    COL_DATE = 17,
};
const QList<int> HIDDEN = {3, 5, 7, 9, 16};
const QString SIGNAL = QStringLiteral("0");
const QString EVENT = QStringLiteral("1");

ListPageSpec make_page_spec()
{
    ListPageSpec s;
    s.className = "Q4ka";
    s.headers = QStringList{"SID",  "Sname", "KA1",      "f1",       "KA2",      "f2",     "KA3",    "f3",    "KA4",
                            "f4",   "最大涨幅", "累积涨幅", "阴线翻红", "加仓点", "变盘点", "加速区", "最新价", "ddate"};
    s.sizingRow = QStringList{"999999",   "上证指数 ", "-10.0000", "-2",     "-10.0000", "-2",
                              "-10.0000", "-2",        "-10.0000", "-2",     "999999",   "999999",
                              "999999",   "1",         "1",        "1",      "99999999", "20160101"};
    s.hiddenColumns = HIDDEN;
    s.initialSortColumn = COL_MAX_GAIN;
    s.initialSortOrder = Qt::DescendingOrder;
    s.dateColumn = -1;  // a history row is never selected by its date
    s.hisRowLimit = LIST_HIS_DAYS;
    s.clearHistoryOnShow = false;
    s.logFills = false;
    return s;
}

QColor argb(uint32_t v) { return QColor::fromRgba(v); }

const KA4_HIS_DAY &day_of(const char *blob, int day)
{
    return reinterpret_cast<const KA4_HIS_DATA *>(blob)->days[day];
}

void set_gains_and_events(ListRows &rows, const KA4_HIS_DAY &d)
{
    rows.setFloat(COL_MAX_GAIN, round_cell(d.max_gain, 2));
    rows.setFloat(COL_CUM_GAIN, round_cell(d.cum_gain, 2));
    const int8_t events[4] = {d.yin_red, d.add_point, d.turn_point, d.accel_zone};
    for (int k = 0; k < 4; ++k) {
        rows.setInt(COL_EVENTS + k, events[k]);
        rows.setBackground(COL_EVENTS + k, argb(ka4_flag_argb(events[k], EVENT)));
    }
    rows.setFloat(COL_PRICE, round_cell(d.price, 2));
    rows.setInt(COL_DATE, d.ddate);
}

QString box_key(int n) { return QStringLiteral("/%1/checkbox%2").arg(QStringLiteral("4KA")).arg(n); }

}  // namespace

void set_color_4ka(QStandardItemModel *model, int state, int row, int column, const QString &kind)
{
    QStandardItem *item = model ? model->item(row, column) : nullptr;
    if (item)
        item->setBackground(QBrush(argb(ka4_flag_argb(state, kind))));
}

const ListPageSpec &Q4ka::listSpec()
{
    static const ListPageSpec spec = make_page_spec();
    return spec;
}

Q4ka::Q4ka(QWidget *parent) : ListPage(ka4_family(), listSpec(), parent)
{
    showAll = new QCheckBox(QStringLiteral("全部显示"));
    showA = new QCheckBox(QStringLiteral("A股显示"));
    showEtf = new QCheckBox(QStringLiteral("ETF显示"));
    for (QCheckBox *box : {showAll, showA, showEtf})
        searchRow->addWidget(box);
    connect(showAll, &QCheckBox::stateChanged, this, &Q4ka::onStateChanged1);
    connect(showA, &QCheckBox::stateChanged, this, &Q4ka::onStateChanged2);
    connect(showEtf, &QCheckBox::stateChanged, this, &Q4ka::onStateChanged3);

    // Hidden columns keep no width, also when the user drags the header.
    for (QTableView *view : {todayView, hisView})
        for (int c : HIDDEN)
            view->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);

    loadBoxes();
    if (!showA->isChecked() && !showEtf->isChecked())
        showAll->setChecked(true);
    startThreads(new KA4Thread(this), new KA4Thread_HIS(this));
}

Q4ka::~Q4ka()
{
    stopThreads();
    saveBoxes();
}

void Q4ka::loadBoxes()
{
    // A missing first key counts as checked; each box checked here runs its slot, so of several
    // stored "1" the last wins.
    const QString first = ini_text(IniFile::Para, box_key(1));
    if (first.isEmpty() || first.toInt() == 1)
        showAll->setChecked(true);
    if (ini_text(IniFile::Para, box_key(2)).toInt() == 1)
        showA->setChecked(true);
    if (ini_text(IniFile::Para, box_key(3)).toInt() == 1)
        showEtf->setChecked(true);
}

void Q4ka::saveBoxes() const
{
    const QCheckBox *boxes[3] = {showAll, showA, showEtf};
    for (int n = 0; n < 3; ++n)
        ini_write(IniFile::Para, box_key(n + 1), boxes[n]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Q4ka::boxChanged(QCheckBox *box)
{
    if (box->isChecked()) {
        for (QCheckBox *other : {showAll, showA, showEtf}) {
            if (other == box)
                continue;
            const QSignalBlocker quiet(other);
            other->setChecked(false);
        }
    }
    onUpdateView();
}

void Q4ka::onStateChanged1(int) { boxChanged(showAll); }

void Q4ka::onStateChanged2(int) { boxChanged(showA); }

void Q4ka::onStateChanged3(int) { boxChanged(showEtf); }

bool Q4ka::acceptRecord(const QByteArray &code, const char *) const
{
    // Funds carry the market prefix "3"; the index "10000001" counts as an A share.
    const bool fund = code.startsWith('3');
    if (showEtf && showEtf->isChecked())
        return fund;
    if (showA && showA->isChecked())
        return !fund;
    return true;
}

void Q4ka::onUpdateView()
{
    qDebug("Q4ka::onUpdateView() ---------");
    fillToday(todayView, todayModel);
    emit updateView_etf();
    qDebug("Q4ka::onUpdateView()--------++++++++++++++");
}

void Q4ka::todayRow(ListRows &rows, const char *record)
{
    KA4_DATA r;
    memcpy(&r, record, sizeof r);
    const KA4_HIS_DAY &d = r.day;
    const float ka[4] = {d.KA1, d.KA2, d.KA3, d.KA4};
    const int8_t flags[4] = {d.f1, d.f2, d.f3, d.f4};
    for (int k = 0; k < 4; ++k) {
        // Only the cell shows the floor; the table keeps the server's value.
        rows.setFloat(COL_KA1 + 2 * k, round_cell(ka4_shown_value(ka[k]), 2));
        rows.setInt(COL_KA1 + 2 * k + 1, flags[k]);
        rows.setBackground(COL_KA1 + 2 * k, argb(ka4_flag_argb(flags[k], SIGNAL)));
    }
    set_gains_and_events(rows, d);
}

void Q4ka::showHistory(const QString &code)
{
    historyCode = code;
    ListPage::showHistory(code);
}

void Q4ka::onUpdateView_HIS()
{
    fillHistory(hisView, hisModel);
    for (int c = COL_KA1; c <= COL_KA1 + 6; c += 2)
        hisView->resizeColumnToContents(c);
    hideColumns(hisView);
    emit updateView_HIS_etf();
    qDebug("Q4ka::onUpdateView_HIS()");
}

void Q4ka::historyRow(ListRows &rows, const char *blob, int day)
{
    const KA4_HIS_DAY *days = reinterpret_cast<const KA4_HIS_DATA *>(blob)->days;
    const KA4_HIS_DAY &d = day_of(blob, day);
    const QString code = rows.text(0);
    const Ka4StageTexts t = ka4_stage_texts(code, day, days);
    const QString texts[4] = {t.ka1, t.ka2, t.ka3, t.ka4};
    const int8_t flags[4] = {d.f1, d.f2, d.f3, d.f4};
    for (int k = 0; k < 4; ++k) {
        const int col = COL_KA1 + 2 * k;
        rows.setText(col, texts[k]);
        rows.setInt(col + 1, flags[k]);
        rows.setBackground(col, argb(ka4_flag_argb(flags[k], SIGNAL)));
    }
    if (t.top)
        rows.setBackground(COL_KA1, argb(KA4_TOP_ARGB));
    rows.setAlignment(COL_KA1 + 2, Qt::AlignRight);
    rows.setForeground(COL_KA1 + 2, t.beta ? QColor(255, 255, 255) : QColor(0, 0, 0));
    rows.setAlignment(COL_KA1 + 4, Qt::AlignRight);
    set_gains_and_events(rows, d);
}

void Q4ka::tabcurrentChanged(int index)
{
    ListPage::tabcurrentChanged(index);
    qDebug(index == 0 ? "tabcurrentChanged: 0" : "tabcurrentChanged: 1");
}
