// The process-wide proxy record is written by the network settings dialog on the GUI thread
// while probe threads open connections with it. Both sides go through this lock: writers replace
// the record under it, readers take a copy under it and hand the copy to the open call.
#pragma once
#include "wirehub.h"

ProxyRecord proxy_snapshot();
void set_proxy_record(const ProxyRecord &record);
// A copy for one open call: fills *copy and returns it when the proxy is on, else null.
ProxyRecord *proxy_for_open_copy(ProxyRecord *copy);
