/*
 * Sets up what chart views need in order to paint without a server, and measures the painted
 * result by counting pixels. The constructor maps the data files, loads a small list into them and
 * points the global connection handle at a static dummy; the destructor undoes this in reverse.
 * The mapped views and the handle are process-wide, so one rig should live at a time, around the
 * views it serves. A test then passes a widget to render and its image to one of the counters.
 */
#include "view_rig.h"

#include "dat_files.h"
#include "fixed_text.h"
#include "globals.h"
#include "sid_map.h"

#include <QDir>
#include <QWidget>
#include <cstring>
#include <vector>

namespace {

ClientHandle g_fake_link{};

struct Sec {
    const char *sid;
    const char *name;
};
const Sec k_list[] = {{"10000001", "上证指数"}, {"10600000", "华新科技"}, {"20000001", "深发展甲"},
                      {"20300750", "宁德新能"}, {"30510050", "上证50ETF"}, {"20399006", "创业板指"},
                      {"1234", "短码"}};

}  // namespace

ViewRig::ViewRig()
{
    QDir(dir.path()).mkdir(QStringLiteral("dat"));
    map_all_dat_files();
    // Records behind the filled ones stay zero, and an empty record ends the index.
    std::vector<SidInfo> list(SID_INFO_COUNT);
    std::memset(list.data(), 0, list.size() * sizeof(SidInfo));
    int i = 0;
    for (const Sec &s : k_list) {
        set_fixed_bytes(list[size_t(i)].sid, QByteArray(s.sid));
        set_fixed_gbk(list[size_t(i)].name, sizeof list[0].name, to_gbk(QString::fromUtf8(s.name)));
        ++i;
    }
    // Needs the mapped view: a list loaded while module_sid.dat is unmapped is dropped.
    load_sid_map(list.data());
    g_pclient_handle = &g_fake_link;
}

ViewRig::~ViewRig()
{
    g_pclient_handle = nullptr;
    unmap_all_dat_files();
}

QImage render(QWidget &w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::gray);
    w.render(&img);
    return img;
}

int count_colour(const QImage &img, const QRect &area, const QColor &c)
{
    int n = 0;
    // Clipped to the image, so an area wholly outside counts 0; bottom() and right() are
    // inclusive, hence <=.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

int count_bright(const QImage &img, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += c.red() > 160 && c.green() > 160 && c.blue() > 160;
        }
    return n;
}

int count_tinted(const QImage &img, const QRect &area, int channel)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // A channel other than 0 is taken as green.
            const int main = channel == 0 ? c.red() : c.green(), other = channel == 0 ? c.green() : c.red();
            n += main > 120 && other < 60 && c.blue() < 60;
        }
    return n;
}

