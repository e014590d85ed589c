// A cache of the chart views: a HisCache whose full pool keeps updating the codes it holds and
// drops new ones (no clearing while views read it).
#pragma once
#include "his_cache.h"

class ChartCache : public HisCache {
public:
    ChartCache(int blobSize, int slots) : HisCache(blobSize, slots) { setWhenFull(CacheFull::DropNew); }
};
