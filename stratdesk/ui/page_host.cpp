/*
 * Holds one global host pointer, null until set and never deleted here.
 */
#include "page_host.h"

namespace {
PageHost *g_host = nullptr;  // GUI thread only
}

PageHost *page_host() { return g_host; }

void set_page_host(PageHost *host) { g_host = host; }
