// The nine switches of the fractal overlays as the options panel offers them: its check box,
// the para.ini key and the flag the painters read (1 = on). The panel is their only writer
// after start-up.
#pragma once
#include <cstdint>

struct FractalSwitch {
    const char *box;  // object name of the panel's check box
    const char *key;  // "/FENXING/..." in para.ini
    int32_t *flag;
};
// checkBox, checkBox_2 ... checkBox_9, in that order.
const FractalSwitch *fractal_switches(int *count);
// Writes "1" or "0" under the switch's key in para.ini and sets its flag to 1 or 0. An index
// outside the table changes nothing.
void set_fractal_switch(int index, bool on);
