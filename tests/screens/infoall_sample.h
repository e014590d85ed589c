// A record of the combined-information list with a value in every kind of cell the page shows.
#pragma once
#include "records/infoall.h"

#include <cstring>

// Starts from a zeroed record, so whatever isn't set here reads as 0. Signs and sizes are mixed on
// purpose of variety: the three zone counts are 3, -3 and 0, and the prices lie below, at and
// above the close of 10.
inline INFOALL_DATA infoall_sample_record()
{
    INFOALL_DATA d;
    std::memset(&d, 0, sizeof d);
    d.band.day.price = 10.126f;
    d.band.day.pho1 = 350.0f;
    d.band.day.step = 10;
    d.band.day.date = 20261211;
    d.shijianmidu.day.total_density = 42;
    d.shijianmidu.day.date = 20261210;
    d.gates.close = 10.0f;
    d.gates.B3 = 9.0f;
    d.gates.B2 = 9.5f;
    d.gates.B1 = 10.5f;
    // The nine levels are separate fields, so an array of pointers lets the loop fill them: T1
    // gets 11.0, T2 gets 11.5 and T9 gets 15.0.
    float *above[] = {&d.gates.T1, &d.gates.T2, &d.gates.T3, &d.gates.T4, &d.gates.T5,
                      &d.gates.T6, &d.gates.T7, &d.gates.T8, &d.gates.T9};
    for (int k = 0; k < 9; ++k)
        *above[k] = 11.0f + 0.5f * float(k);
    d.gates.ddate = 20261211;
    d.pressure.price = 10.0f;
    d.pressure.zhicheng1 = 9.0f;
    d.pressure.yali1 = 11.0f;
    d.pressure.yali2 = 10.0f;
    d.ka4.day.KA1 = 1.006f;
    d.ka4.day.f1 = 2;
    d.ka4.day.f2 = -2;
    d.ka4.day.yin_red = 2;
    d.ka4.day.add_point = -1;
    d.ka4.day.ddate = 20261209;
    d.junzhi.rate[1] = 9.0f;
    d.junzhi.rate[3] = -5.0f;
    d.lianggaoneng.zone[0].count = 3;
    d.lianggaoneng.zone[1].count = -3;
    d.lianggaoneng.zone[2].count = 0;
    return d;
}
