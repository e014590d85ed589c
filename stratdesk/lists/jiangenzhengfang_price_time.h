// The price-time projection of the Gann-square levels: the level of a day is moved through the
// trading day at a constant rate towards the next record's level, and the first minute at which
// it crosses a multiple of 45 labels it ("400-1401"). Pure functions on a copy of a history.
#pragma once
#include "records/jiangenzhengfang.h"

#include <QString>

// Label of day i (0 ... 299) of a day array (null: ""). mode 1: the 11:30 label of pho1 only;
// any other mode: the full label of phi1. Reads day i + 1 only when i is at most 298.
QString jiangenzhengfang_price_time(const JIANGENZHENGFANG_HIS_DAY *days, int i, int mode);

// The history page's form for row i (0 ... 298): "level - HHMM", a 22.5 grid for small rises,
// never empty. pho1Column selects the pho1 level and its guard against a following 360.
QString jiangenzhengfang_page_price_time(const JIANGENZHENGFANG_HIS_DAY *days, int i, bool pho1Column);
