// Renders the screening pages and the index views at fixed data to PNG files, for comparing a
// build with another pixel by pixel:
//   screens_shots render DIR   writes DIR/zonghe-list.png (a buy date clicked), zonghe-his.png,
//                              zonghe-model.png, gongzhen.png and gongzhen-selected.png (sorted
//                              by another column, a row selected, the pointer over another),
//                              youxiang.png and youxiang-blink.png (one blink later), ak.png,
//                              ak-again.png (refilled with the same list), infoall.png,
//                              infoall-again.png, search-<tab>.png for the list tabs and
//                              index.png (the nine index views)
//   screens_shots compare A B  prints the number of pixels that differ (and 1 as the result
//                              when any do, 2 when the sizes differ)
#include "../charts/chart_fixture.h"
#include "../lists/list_fixture.h"
#include "ak_list.h"
#include "ctl_codes.h"
#include "dat_files.h"
#include "fadongji_thread.h"
#include "infoall_sample.h"
#include "fenshi_cache.h"
#include "qak.h"
#include "qimageviewer.h"
#include "infoall_thread.h"
#include "qinfoall.h"
#include "qsearch.h"
#include "qyouxiang.h"
#include "records/infoall.h"
#include "search_lists.h"
#include "search_thread.h"
#include "view_ids.h"
#include "pixel_compare.h"
#include "fixed_text.h"
#include "globals.h"
#include "gongzhen_list.h"
#include "gongzhen_rows.h"
#include "list_table_model.h"
#include "qgongzhen.h"
#include "qzhuanjiaozonghe.h"
#include "sid_map.h"
#include "temp_app_dir.h"
#include "zonghe_xiaolv_family.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QStandardItemModel>
#include <QTimerEvent>
#include <QDir>
#include <QHoverEvent>
#include <QImage>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns a running number into an eight-digit security number in two ranges: 0 to 3499 give
// 10600000 to 10603499, and 3500 starts the second range at 20000001. Different numbers never
// share a result, and the other sample data picks its securities through this function so that
// they match the loaded list.
int sid_of(int i) { return i < 3500 ? 10600000 + i : 20000001 + (i - 3500); }

// Fills the whole security list with made-up names that depend on the index alone, so two builds
// draw the same text.
void load_named_securities()
{
    const QString chars = QStringLiteral("中国平安万科招商银行浦发兴业民生宁德时代贵州茅台五粮液格力美的海康比亚迪长江电力");
    std::vector<SidInfo> list(SID_INFO_COUNT);
    for (int i = 0; i < SID_INFO_COUNT; ++i) {
        // Every 23rd name, starting with index 0, gets a prefix, which puts longer names with
        // Latin characters among the others.
        QString name = i % 23 == 0 ? QStringLiteral("*ST") : QString();
        // The name has two to four characters. For i = 1 there are three, taken from positions 7,
        // 20 and 33, each wrapped at the length of the string.
        for (int k = 0; k < 2 + i % 3; ++k)
            name += chars.at((i * 7 + k * 13) % chars.size());
        set_fixed_bytes(list[size_t(i)].sid, QByteArray::number(sid_of(i)));
        set_fixed_gbk(list[size_t(i)].name, sizeof list[size_t(i)].name, to_gbk(name));
    }
    load_sid_map(list.data());
}

// Builds one history record from plain arithmetic, with no clock or random source, so the same
// arguments give the same bytes. The caller must keep days and picks within the record's arrays,
// as nothing here checks them.
std::unique_ptr<ZONGHE_XIAOLV_HIS_DATA> blob_of(int key, int days, int picks)
{
    auto b = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(b.get(), 0, sizeof *b);
    b->key = key;
    b->dayCount = days;
    for (int d = 0; d < days; ++d) {
        b->days[d].date = 20260101 + d;
        for (int m = 0; m < ZONGHE_MODELS; ++m)
            b->days[d].modelGain[m] = float(m) * 1.7f + float(d % 13) * 0.9f - 6.0f + float(d) * 0.05f;
        for (int i = 0; i < ZONGHE_INDEXES; ++i)
            b->days[d].indexGain[i] = float((d * 3 + i) % 41) * 0.37f - 7.0f;
    }
    for (int m = 0; m < ZONGHE_MODELS; ++m) {
        // Each model reports ten picks fewer than the one before: with 300 picks, model 3 counts
        // 270. The loop below still fills all 300 entries, so those past the count hold data too.
        b->geguCount[m] = picks - m * 10;
        for (int s = 0; s < picks; ++s) {
            ZONGHE_XIAOLV_GEGU_DATA &g = b->gegu[m][s];
            // The key takes part in the sum, so histories of different dates show different prices
            // and a mix-up between them is visible in the picture.
            const int v = s * 7919 + m * 104729 + key;
            g.sid = sid_of((s * 5 + m * 1170) % SID_INFO_COUNT);
            g.buyPrice = 2.0f + float(v % 90000) / 100.0f;
            // The remainder runs from 0 to 20, which puts the close between 10 percent below and
            // 10 percent above the buy price; the latest price below spreads over 30 percent
            // either way.
            g.close = g.buyPrice * (1.0f + float(v % 21 - 10) / 100.0f);
            g.latest = g.buyPrice * (1.0f + float(v % 61 - 30) / 100.0f);
            g.sumGain = float(v % 12000 - 3000) / 100.0f;
        }
    }
    return b;
}

// grab() draws the widget anew into a picture of its own, so the result doesn't depend on what is
// on the screen. The outcome is printed and also returned for the caller to collect.
bool save(QWidget &w, const QString &path)
{
    const bool ok = w.grab().toImage().save(path);
    printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// What the window's own paint put on screen (its backing store), beside the grabbed picture: a
// paint that copies kept pictures must leave the same pixels there too.
bool save_screen(QWidget &w, const QString &path)
{
    // repaint() draws at once, so the backing store is up to date when it is read in the next
    // lines.
    w.repaint();
    QBackingStore *store = w.backingStore();
    // The cast succeeds only when the window is drawn into a QImage in memory. With another kind
    // of backing store the pointer is null, and the function reports FAILED instead of writing a
    // file.
    auto *image = store ? dynamic_cast<QImage *>(store->paintDevice()) : nullptr;
    const bool ok = image && image->copy(w.rect()).save(path);
    printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}


// 油箱: both gauges across the whole scale, then one blink later.
bool render_youxiang(const QString &dir)
{
    QYouXiang page;
    page.resize(1400, 820);
    page.show();
    FADONGJI_DATA d;
    std::memset(&d, 0, sizeof d);
    set_fixed_bytes(d.gauges[0].code, QByteArrayLiteral("10000001"));
    set_fixed_bytes(d.gauges[1].code, QByteArrayLiteral("20399300"));
    const float fuel[2][FADONGJI_COLUMNS] = {{-20.0f, -5.0f, 30.0f, 80.0f, 105.0f}, {120.0f, 135.0f, 60.0f, -31.0f, 0.0f}};
    const float power[2][FADONGJI_COLUMNS] = {{500.0f, -300.0f, 5.0f, -2.0f, 1000.0f}, {0.0f, 900.0f, -1000.0f, 50.0f, -60.0f}};
    for (int g = 0; g < 2; ++g) {
        d.gauges[g].date = 20261211;
        for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
            d.gauges[g].columns[i].youxiang = fuel[g][i];
            d.gauges[g].columns[i].gonghao = power[g][i];
        }
    }
    // The list goes into the family first, and the update call then makes the page show it; the
    // other list pages here are filled in the same two steps.
    fadongji_family().storeToday(&d);
    page.onUpdateView();
    QApplication::processEvents();
    bool ok = save(page, dir + QStringLiteral("/youxiang.png"));
    // The &= operator doesn't skip its right side, so the remaining pictures are still written
    // after one has failed.
    ok &= save_screen(page, dir + QStringLiteral("/youxiang-screen.png"));
    g_nCurrentViewID = VIEW_YOUXIANG;
    // The timer event is made by hand with the page's own timer id, which triggers the blink at a
    // known point instead of waiting for the clock. The current view is set to this page while the
    // event is handled.
    QTimerEvent blink(page.m_nTimerId);
    QApplication::sendEvent(&page, &blink);
    g_nCurrentViewID = VIEW_CHART;
    QApplication::processEvents();
    ok &= save(page, dir + QStringLiteral("/youxiang-blink.png"));
    ok &= save_screen(page, dir + QStringLiteral("/youxiang-blink-screen.png"));
    return ok;
}

// AK: 34 rows of picks, filled twice with the same list.
bool render_ak(const QString &dir)
{
    QAk page;
    page.build();
    page.resize(1400, 820);
    page.show();
    AK_DATA rows[AK_ROWS];
    std::memset(rows, 0, sizeof rows);
    for (int r = 0; r < AK_ROWS; ++r)
        for (int k = 0; k < AK_PICKS; ++k) {
            // The condition covers both tests before the question mark: in rows 6, 13, 20 and 27
            // the picks from the fourth on get code 0, which gives the picture some rows that are
            // only partly filled.
            rows[r].picks[k].code = r % 7 == 6 && k > 2 ? 0 : sid_of((r * 53 + k * 911) % SID_INFO_COUNT);
            rows[r].picks[k].date = 20261211 - r;
        }
    ak_family().storeToday(rows);
    page.onUpdateView();
    QApplication::processEvents();
    bool ok = save(page, dir + QStringLiteral("/ak.png"));
    // Nothing was stored since the first fill, so this update goes over rows that already hold the
    // same content, and its picture can be compared with the first.
    page.onUpdateView();
    QApplication::processEvents();
    ok &= save(page, dir + QStringLiteral("/ak-again.png"));
    ok &= save_screen(page, dir + QStringLiteral("/ak-screen.png"));
    return ok;
}

// The sample record with the dates and the extra figures a screenshot shows.
INFOALL_DATA infoall_record()
{
    INFOALL_DATA d = infoall_sample_record();
    d.band.day.phi1 = 120.5f;
    d.band.day.high = 11.5f;
    d.band.day.low = 9.25f;
    d.shijianmidu.day.week_density = 7;
    d.pressure.time = 1450;
    d.pressure.date = 20261211;
    d.junzhi.date = 20261211;
    d.lianggaoneng.date = 20261211;
    return d;
}

// 综合信息: the page's thread asks a scripted server, twice for the same record.
bool render_infoall(const QString &dir)
{
    ScriptedServer server;
    // The server sends the record as raw bytes, so the page receives it through its thread as it
    // would from a connection.
    server.answer(CTL_INFOALL, bytes_of(infoall_record()));
    Qinfoall page;
    page.resize(1400, 820);
    page.show();
    int fills = 0;
    // The queued connection runs the counter in the thread of the page, which is the one that
    // waits below, so the plain int needs no lock.
    QObject::connect(page.m_pThread, &infoallThread::updateView, &page, [&fills] { ++fills; }, Qt::QueuedConnection);
    g_nCurrentViewID = VIEW_INFOALL;
    // The argument is the total number of fills since the page was made, not the number for this
    // call, hence 1 and then 2. It wakes the thread and handles events in slices of up to 50 ms
    // until the count is reached, or gives up after 30 seconds.
    auto fill = [&](int n) {
        page.m_pThread->wake();
        QElapsedTimer t;
        t.start();
        while (fills < n && t.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
        return fills >= n;
    };
    // Here && does skip: without an answer from the thread no picture is taken, and after a failed
    // first fill the second isn't requested.
    bool ok = fill(1) && save(page, dir + QStringLiteral("/infoall.png"));
    ok = ok && fill(2) && save(page, dir + QStringLiteral("/infoall-again.png"));
    ok &= save_screen(page, dir + QStringLiteral("/infoall-screen.png"));
    g_nCurrentViewID = VIEW_CHART;
    return ok;
}

// 自动搜索: each list tab filled from its list.
bool render_search(const QString &dir)
{
    std::vector<JUNZHIFANHONG_DATA> jz(JUNZHIFANHONG_COUNT);
    // Only the first 600 records are filled below; the rest stay zero, so the lists also contain
    // empty entries.
    std::memset(jz.data(), 0, jz.size() * sizeof jz[0]);
    std::vector<ZHUANXIANGJIAO_DATA> zx(ZHUANXIANGJIAO_COUNT);
    std::memset(zx.data(), 0, zx.size() * sizeof zx[0]);
    std::vector<FANHONGLIANG_DATA> fh(FANHONGLIANG_COUNT);
    std::memset(fh.data(), 0, fh.size() * sizeof fh[0]);
    for (int i = 0; i < 600; ++i) {
        // Multiplying by 7919 scatters neighbouring rows over the value ranges. For i = 1 the day
        // rate is 7919 % 2001 = 1916, less 1000 gives 916, and divided by 100 that is 9.16.
        const int v = i * 7919;
        JUNZHIFANHONG_DATA &j = jz[size_t(i)];
        set_fixed_bytes(j.code, QByteArray::number(sid_of((i * 13) % SID_INFO_COUNT)));
        j.day_rate = float(v % 2001 - 1000) / 100.0f;
        j.week_rate = float(v % 3001 - 1500) / 100.0f;
        j.month_rate = float(v % 4001 - 2000) / 10.0f;
        j.quarter_rate = float(v % 5001 - 2500) / 10.0f;
        j.price = 2.0f + float(v % 90000) / 100.0f;
        j.time = 930 + i % 330;
        j.date = 20261211;
        // The whole record is copied, so this has to come after the last field of j has been set.
        zx[size_t(i)].head = j;
        zx[size_t(i)].shown = i % 4 != 0;
        zx[size_t(i)].pho1 = float(v % 700) / 3.0f;
        zx[size_t(i)].phi1 = float(v % 900) / 7.0f;
        FANHONGLIANG_DATA &f = fh[size_t(i)];
        std::memcpy(f.code, j.code, sizeof f.code);
        for (int k = 0; k < 3; ++k) {
            // Each value and flag becomes -1, 0 or 1, and the differing shifts keep the columns
            // from repeating one another. For i = 1 and k = 0, 7919 % 3 is 2, which gives 1.
            f.sm[k].value = (v >> k) % 3 - 1;
            f.sm[k].flag = (v >> (k + 3)) % 3 - 1;
            f.ym[k].value = (v >> (k + 1)) % 3 - 1;
            f.ym[k].flag = (v >> (k + 5)) % 3 - 1;
        }
        f.price = j.price;
        f.time = j.time;
        f.date = j.date;
    }
    search_family(SEARCH_JUNZHIFANHONG)->storeToday(jz.data());
    search_family(SEARCH_ZHUANXIANGJIAO)->storeToday(zx.data());
    search_family(SEARCH_FANHONGLIANG)->storeToday(fh.data());

    QSearch page;
    page.build();
    page.resize(1400, 820);
    page.show();
    QApplication::processEvents();
    bool ok = true;
    const struct {
        int tab;
        int32_t selector;
        const char *name;
    } tabs[] = {{0, SEARCH_JUNZHIFANHONG, "junzhifanhong"},
                {1, SEARCH_ZHUANXIANGJIAO, "zhuanxiangjiao"},
                {2, SEARCH_FANHONGLIANG, "fanhongliang"}};
    for (const auto &t : tabs) {
        page.m_pTabWidget->setCurrentIndex(t.tab);
        // The selector is set together with the tab, so that the refill takes the list belonging
        // to the tab on show.
        page.m_pThread->nListSel = t.selector;
        page.onUpdateView();
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/search-%1.png").arg(QLatin1String(t.name)));
        ok &= save_screen(page, dir + QStringLiteral("/search-%1-screen.png").arg(QLatin1String(t.name)));
    }
    return ok;
}

// 指数分形: the nine index views of the index page, each with its own day.
bool render_index(const QString &dir)
{
    const char *const codes[9] = {"999999", "399300", "399001", "399006", "399005",
                                  "399905", "510050", "510300", "510500"};
    QWidget grid;
    // The red background shows through the one-pixel gaps that the layout leaves between the
    // views.
    grid.setStyleSheet(QStringLiteral("background-color: rgba(255,0,0,255)"));
    auto *layout = new QGridLayout(&grid);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 9; ++i) {
        const float first = 10.0f + float(i) * 3.0f;
        // Each view gets its own length, starting price and direction: the third argument runs
        // from 90 for the first to 210 for the last, and the slope is negative for odd i. Two
        // views swapped by mistake would therefore show up in the picture.
        FENSHI_DATA today = make_fenshi(QByteArray(codes[i]).toInt(), 20261211, 90 + 15 * i, first,
                                        (i % 2 ? -0.004f : 0.006f) * first / 10.0f, first * 1.002f);
        // The later day is stored under CTL_FENSHI_N and the day before it under CTL_FENSHI_Y,
        // both for the same code, before the view that shows them is created.
        store_fenshi(codes[i], &today, CTL_FENSHI_N);
        FENSHI_DATA before = make_fenshi(QByteArray(codes[i]).toInt(), 20261210, 240, first * 0.99f, 0.002f, first);
        store_fenshi(codes[i], &before, CTL_FENSHI_Y);
        auto *view = new QImageViewer(&grid, QString::fromLatin1(codes[i]));
        view->m_nIndexMode = 1;
        // The cursor is reported at a point outside the view, so the position of the real mouse
        // can't change the picture.
        view->setCursorSource([] { return QPoint(-100, -100); });
        // Views fill the grid row by row: i = 5 goes to row 1, column 2.
        layout->addWidget(view, i / 3, i % 3);
    }
    grid.resize(1400, 820);
    grid.show();
    QApplication::processEvents();
    bool ok = save(grid, dir + QStringLiteral("/index.png"));
    ok &= save_screen(grid, dir + QStringLiteral("/index-screen.png"));
    // The data stays the same and the views are only asked to paint again, so the second pair of
    // pictures is comparable with the first.
    for (QImageViewer *view : grid.findChildren<QImageViewer *>())
        view->update();
    QApplication::processEvents();
    ok &= save(grid, dir + QStringLiteral("/index-again.png"));
    ok &= save_screen(grid, dir + QStringLiteral("/index-again-screen.png"));
    return ok;
}

// Prepares the shared data, renders the pages one after another and takes the shared data down
// again. It returns 0 when every picture was written and 1 otherwise, and a failure on one page
// doesn't stop the next.
int render(const QString &dir)
{
    QDir().mkpath(dir);
    // Declared before the files are mapped, so the folder is removed only after
    // unmap_all_dat_files() at the end has released them.
    TempAppDir appDir;
    map_all_dat_files();  // the security list is indexed in its mapped file
    load_named_securities();
    // The pointer is non-null but no ClientHandle lies behind it, so it can be compared with null
    // but must not be read through.
    static char handle;
    g_pclient_handle = reinterpret_cast<ClientHandle *>(&handle);

    // 波段综合: 40 buy dates, the third clicked, its history of 120 days and 300 picks a model.
    std::vector<char> today(size_t(ZONGHE_TODAY_BYTES), 0);
    // The family works directly on buffers owned by this function. They have to outlive each use
    // of the family, which is why both are detached before the function returns.
    zonghe_xiaolv_family().attachToday(today.data());
    // calloc supplies zeroed memory for MAP_COUNT_MAX histories, and free is given as the deleter
    // because the default one would use delete.
    std::unique_ptr<char, void (*)(void *)> fullPool(
        static_cast<char *>(calloc(size_t(MAP_COUNT_MAX), sizeof(ZONGHE_XIAOLV_HIS_DATA))), free);
    zonghe_xiaolv_family().attachPool(fullPool.get());
    std::vector<ZONGHE_XIAOLV_DATA> list(ZONGHE_TODAY_RECORDS);
    std::memset(list.data(), 0, ZONGHE_TODAY_BYTES);
    for (int r = 0; r < 40; ++r) {
        ZONGHE_XIAOLV_DATA &d = list[size_t(r)];
        // The dates fall by one per record: record 1 has 20261129 and record 2 has 20261128. Those
        // are the keys of the two histories stored below, so the links hold only while these
        // numbers agree.
        d.buyDate = 20261130 - r;
        d.day.date = 20261211;
        for (int m = 0; m < ZONGHE_MODELS; ++m) {
            d.count[m] = (r * 37 + m * 11) % 400;
            d.day.modelGain[m] = float((r * 13 + m * 7) % 300) / 10.0f - 12.0f;
            d.day.indexGain[m] = float((r * 5 + m * 3) % 90) / 10.0f - 4.0f;
        }
    }
    zonghe_xiaolv_family().storeToday(list.data());
    zonghe_xiaolv_family().cache().store(20261128, blob_of(20261128, 120, 300).get());
    zonghe_xiaolv_family().cache().store(20261129, blob_of(20261129, 60, 200).get());

    bool ok = true;
    {
        QZhuanJiaoZongHe page;
        page.build();
        page.resize(1400, 900);
        page.show();
        page.onUpdateView();
        QApplication::processEvents();
        page.onUpdateView_HIS();  // the second record's history
        // Calls the click handler directly for row 2, whose buy date is 20261128, and so switches
        // from the shorter history of 60 days to the one of 120.
        page.onClicked(page.m_pTodayModel->index(2, 0));
        page.onUpdateView_HIS();  // the clicked one's
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/zonghe-list.png"));
        page.m_pTabWidget->setCurrentIndex(1);
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/zonghe-his.png"));
        page.m_pTabWidget->setCurrentIndex(4);
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/zonghe-model.png"));
    }

    // 共振: 7000 securities, every ninth flagged.
    {
        std::vector<GONGZHEN_DATA> records(GONGZHEN_COUNT);
        for (int i = 0; i < GONGZHEN_COUNT; ++i) {
            GONGZHEN_DATA &g = records[size_t(i)];
            std::memset(&g, 0, sizeof g);
            // The signals are centred on zero and the changes have two decimals. For i = 1, the
            // day signal is 7919 % 7 - 3 = -1 and the day change is 9.16.
            const int v = i * 7919;
            g.code = sid_of(i);
            g.d_signal = v % 7 - 3;
            g.d_change = float(v % 2001 - 1000) / 100.0f;
            g.w_signal = v % 5 - 2;
            g.w_change = float(v % 3001 - 1500) / 100.0f;
            g.m_signal = v % 3 - 1;
            g.m_change = float(v % 4001 - 2000) / 100.0f;
            g.s_signal = v % 9 - 4;
            g.s_change = float(v % 5001 - 2500) / 100.0f;
            g.price = 2.0f + float(v % 90000) / 100.0f;
            g.date = 20261211;
            g.flag = i % 9 == 0;
        }
        QGongZhen page;
        page.build();
        page.resize(1400, 820);
        page.show();
        gongzhen_family().storeToday(records.data());
        page.onUpdateView();
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/gongzhen.png"));
        // Sorting comes before the selection and the hover position, so rows 4 and 7 below are
        // counted in the new order.
        page.m_pView->sortByColumn(GZ_S_CHANGE, Qt::AscendingOrder);
        // Many styles draw a selection differently with and without focus, so the focus is set
        // before the picture is taken.
        page.m_pView->setFocus();
        page.m_pView->selectRow(4);
        page.m_pViewFlagged->selectRow(2);
        const QRect over = page.m_pView->visualRect(page.m_pModel->index(7, GZ_NAME));
        // The hover is sent straight to the viewport with an old position outside it, so the row
        // under the pointer is highlighted without moving the real mouse.
        QHoverEvent move(QEvent::HoverMove, over.center(), QPoint(-1, -1));
        QApplication::sendEvent(page.m_pView->viewport(), &move);
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/gongzhen-selected.png"));
    }
    ok &= render_youxiang(dir);
    ok &= render_ak(dir);
    ok &= render_search(dir);
    ok &= render_index(dir);
    ok &= render_infoall(dir);  // last: its scripted server closes the connection when done
    g_pclient_handle = nullptr;
    // Detached while the buffers still exist; they are freed when the function returns, and the
    // family outlives them.
    zonghe_xiaolv_family().attachToday(nullptr);
    zonghe_xiaolv_family().attachPool(nullptr);
    unmap_all_dat_files();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Switches off debug messages from all logging categories, which keeps the output to the
    // result lines and warnings.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("render"))
        return render(args[2]);
    // The result of the comparison becomes the exit code. Arguments that fit neither form print
    // the usage and give 2, the same code as pictures of different sizes.
    if (args.size() == 4 && args[1] == QLatin1String("compare"))
        return compare_pictures(args[2], args[3]);
    fprintf(stderr, "usage: screens_shots render DIR | compare A.png B.png\n");
    return 2;
}
