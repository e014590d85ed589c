/*
 * Holds the indicator parameters as globals and moves them between memory and the para settings
 * file. Three tables tie a settings key to its variable, its default and its lowest value, and the
 * load, save and reset templates walk those tables. A new parameter therefore needs a global and a
 * table row, but no new loop.
 */
#include "chart_params.h"

#include "settings.h"

#include <QString>
#include <algorithm>

int32_t g_vol_m1 = 5;
int32_t g_vol_m2 = 10;
int32_t g_macd_n1 = 12;
int32_t g_macd_n2 = 26;
int32_t g_macd_n3 = 9;
int32_t g_welog_n = 80;
int32_t g_welog_p = 34;
int32_t g_welog_x = 0;
int32_t g_welog_y = 1;
int32_t g_welog_d = 10;
int32_t g_welog_u = 3;

namespace {

struct Param {
    const char *key;
    int32_t *value;
    int32_t fallback;
    int32_t lowest;
};

// The defaults here repeat the initial values of the globals above, so a changed default has to be
// changed in both places.
const Param kVol[] = {{"/VOL/M1", &g_vol_m1, 5, 1}, {"/VOL/M2", &g_vol_m2, 10, 1}};
const Param kMacd[] = {{"/MACD/N1", &g_macd_n1, 12, 1}, {"/MACD/N2", &g_macd_n2, 26, 1}, {"/MACD/N3", &g_macd_n3, 9, 1}};
const Param kWelog[] = {{"/WELOG/N", &g_welog_n, 80, 1}, {"/WELOG/P", &g_welog_p, 34, 1},
                        {"/WELOG/X", &g_welog_x, 0, 0},  {"/WELOG/Y", &g_welog_y, 1, 0},
                        {"/WELOG/D", &g_welog_d, 10, 1}, {"/WELOG/U", &g_welog_u, 3, 0}};

template <size_t N>
void load(const Param (&params)[N])
{
    for (const Param &p : params) {
        // Only the lower end is limited: a stored 0 for /VOL/M1 becomes 1, while /WELOG/X keeps
        // it.
        const QString text = ini_text(IniFile::Para, QString::fromLatin1(p.key));
        *p.value = text.isEmpty() ? p.fallback : std::max(p.lowest, text.toInt(nullptr, 10));
    }
}

template <size_t N>
void save(const Param (&params)[N])
{
    for (const Param &p : params)
        ini_write(IniFile::Para, QString::fromLatin1(p.key), QString::number(*p.value));
}

template <size_t N>
void reset(const Param (&params)[N])
{
    for (const Param &p : params)
        *p.value = p.fallback;
}

}  // namespace

void resetChartParams()
{
    reset(kVol);
    reset(kMacd);
    reset(kWelog);
}

void loadVolParams() { load(kVol); }
void loadMacdParams() { load(kMacd); }
void loadWelogParams() { load(kWelog); }
void saveVolParams() { save(kVol); }
void saveMacdParams() { save(kMacd); }
void saveWelogParams() { save(kWelog); }
