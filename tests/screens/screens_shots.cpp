// Renders the pages 波段综合 and 共振 at fixed data to PNG files, for comparing a build with
// another pixel by pixel:
//   screens_shots render DIR   writes DIR/zonghe-list.png (a buy date clicked), zonghe-his.png,
//                              zonghe-model.png, gongzhen.png and gongzhen-selected.png (sorted
//                              by another column, a row selected, the pointer over another)
//   screens_shots compare A B  prints the number of pixels that differ (and 1 as the result
//                              when any do, 2 when the sizes differ)
#include "dat_files.h"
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

int sid_of(int i) { return i < 3500 ? 10600000 + i : 20000001 + (i - 3500); }

void load_named_securities()
{
    const QString chars = QStringLiteral("中国平安万科招商银行浦发兴业民生宁德时代贵州茅台五粮液格力美的海康比亚迪长江电力");
    std::vector<SidInfo> list(SID_INFO_COUNT);
    for (int i = 0; i < SID_INFO_COUNT; ++i) {
        QString name = i % 23 == 0 ? QStringLiteral("*ST") : QString();
        for (int k = 0; k < 2 + i % 3; ++k)
            name += chars.at((i * 7 + k * 13) % chars.size());
        set_fixed_bytes(list[size_t(i)].sid, QByteArray::number(sid_of(i)));
        set_fixed_gbk(list[size_t(i)].name, sizeof list[size_t(i)].name, to_gbk(name));
    }
    load_sid_map(list.data());
}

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
        b->geguCount[m] = picks - m * 10;
        for (int s = 0; s < picks; ++s) {
            ZONGHE_XIAOLV_GEGU_DATA &g = b->gegu[m][s];
            const int v = s * 7919 + m * 104729 + key;
            g.sid = sid_of((s * 5 + m * 1170) % SID_INFO_COUNT);
            g.buyPrice = 2.0f + float(v % 90000) / 100.0f;
            g.close = g.buyPrice * (1.0f + float(v % 21 - 10) / 100.0f);
            g.latest = g.buyPrice * (1.0f + float(v % 61 - 30) / 100.0f);
            g.sumGain = float(v % 12000 - 3000) / 100.0f;
        }
    }
    return b;
}

bool save(QWidget &w, const QString &path)
{
    const bool ok = w.grab().toImage().save(path);
    printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

int render(const QString &dir)
{
    QDir().mkpath(dir);
    TempAppDir appDir;
    map_all_dat_files();  // the security list is indexed in its mapped file
    load_named_securities();
    static char handle;
    g_pclient_handle = reinterpret_cast<ClientHandle *>(&handle);

    // 波段综合: 40 buy dates, the third clicked, its history of 120 days and 300 picks a model.
    std::vector<char> today(size_t(ZONGHE_TODAY_BYTES), 0);
    zonghe_xiaolv_family().attachToday(today.data());
    std::unique_ptr<char, void (*)(void *)> fullPool(
        static_cast<char *>(calloc(size_t(MAP_COUNT_MAX), sizeof(ZONGHE_XIAOLV_HIS_DATA))), free);
    zonghe_xiaolv_family().attachPool(fullPool.get());
    std::vector<ZONGHE_XIAOLV_DATA> list(ZONGHE_TODAY_RECORDS);
    std::memset(list.data(), 0, ZONGHE_TODAY_BYTES);
    for (int r = 0; r < 40; ++r) {
        ZONGHE_XIAOLV_DATA &d = list[size_t(r)];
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
        page.resize(1400, 900);
        page.show();
        page.onUpdateView();
        QApplication::processEvents();
        page.onUpdateView_HIS();  // the second record's history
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
        page.resize(1400, 820);
        page.show();
        gongzhen_family().storeToday(records.data());
        page.onUpdateView();
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/gongzhen.png"));
        page.m_pView->sortByColumn(GZ_S_CHANGE, Qt::AscendingOrder);
        page.m_pView->setFocus();
        page.m_pView->selectRow(4);
        page.m_pViewFlagged->selectRow(2);
        const QRect over = page.m_pView->visualRect(page.m_pModel->index(7, GZ_NAME));
        QHoverEvent move(QEvent::HoverMove, over.center(), QPoint(-1, -1));
        QApplication::sendEvent(page.m_pView->viewport(), &move);
        QApplication::processEvents();
        ok &= save(page, dir + QStringLiteral("/gongzhen-selected.png"));
    }
    g_pclient_handle = nullptr;
    zonghe_xiaolv_family().attachToday(nullptr);
    zonghe_xiaolv_family().attachPool(nullptr);
    unmap_all_dat_files();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("render"))
        return render(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("compare"))
        return compare_pictures(args[2], args[3]);
    fprintf(stderr, "usage: screens_shots render DIR | compare A.png B.png\n");
    return 2;
}
