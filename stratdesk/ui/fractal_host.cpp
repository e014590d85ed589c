/*
 * Holds one global host pointer, null until set and never deleted here.
 */
#include "fractal_host.h"

namespace {
FractalHost *g_host = nullptr;  // GUI thread only
}

FractalHost *fractal_host() { return g_host; }

void set_fractal_host(FractalHost *host) { g_host = host; }
