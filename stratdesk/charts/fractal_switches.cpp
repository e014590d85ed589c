/*
 * Ties each check box to a para.ini key and a global flag through one table, and registers the
 * overlay set that is drawn. A caller gets the table from fractal_switches and passes a position
 * in it back to set_fractal_switch.
 */
#include "fractal_switches.h"

#include "fractal_overlays.h"
#include "globals.h"
#include "settings.h"

#include <QString>
#include <iterator>

namespace {

// The position in this table is the index set_fractal_switch takes, so the order of the rows
// matters to callers.
const FractalSwitch k_switches[] = {
    {"checkBox", "/FENXING/BS_BIAOZHI", &g_fenxing_bs_biaozhi},
    {"checkBox_2", "/FENXING/ZHUANJIAO", &g_fenxing_zhuanjiao},
    {"checkBox_3", "/FENXING/LIANGJUNJIA", &g_fenxing_liangjunjia},
    {"checkBox_4", "/FENXING/BUYSELLDIAN_XIANHAO1", &g_fenxing_xianhao1},
    {"checkBox_5", "/FENXING/BUYSELLDIAN_XIANHAO2", &g_fenxing_xianhao2},
    {"checkBox_6", "/FENXING/ZUORI", &g_fenxing_zuori},
    {"checkBox_7", "/FENXING/JINRI", &g_fenxing_jinri},
    {"checkBox_8", "/FENXING/JINRI_QUSHI", &g_fenxing_jinri_qushi},
    {"checkBox_9", "/FENXING/MINGRI", &g_fenxing_mingri},
};

}  // namespace

const FractalSwitch *fractal_switches(int *count)
{
    *count = int(std::size(k_switches));
    return k_switches;
}

void set_fractal_switch(int index, bool on)
{
    if (index < 0 || index >= int(std::size(k_switches)))
        return;
    // The same text goes to the file and, converted back, to the flag, so both hold the same
    // value.
    const QString text = on ? QStringLiteral("1") : QStringLiteral("0");
    ini_write(IniFile::Para, QString::fromLatin1(k_switches[index].key), text);
    *k_switches[index].flag = text.toInt();
}

// Beside the switches, so that every program offering them also draws what they switch.
SD_REGISTER_FRACTAL_OVERLAY(overlay_set, [] { return std::make_unique<FractalOverlaySet>(); })
