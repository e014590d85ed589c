// A list family on buffers of its own, with a history cache of a few slots: the pool starts as
// 0x77 bytes (so bytes that a reset should have cleared show) and the today table as zeros.
// Header only: the tests that use it link the list machinery themselves.
#pragma once
#include "list_family.h"

#include <cstring>
#include <memory>
#include <vector>

template <class Blob> struct SmallCacheFamily {
    SmallCacheFamily(const ListFamilySpec &spec, int slotCount)
        : family(withSlots(spec, slotCount)), pool(size_t(slotCount) * sizeof(Blob), '\x77'),
          today(size_t(family.todayBytes()), 0)
    {
        family.attachPool(pool.data());
        family.attachToday(today.data());
    }

    // The cached history of a code (zeros when none).
    std::unique_ptr<Blob> lookup(const char *code) const
    {
        auto out = std::make_unique<Blob>();
        std::memset(out.get(), 0, sizeof(Blob));
        family.lookupHis(code, out.get());
        return out;
    }
    bool cached(int key)
    {
        auto out = std::make_unique<Blob>();
        return family.cache().lookup(key, out.get());
    }

    ListFamily family;
    std::vector<char> pool;
    std::vector<char> today;

private:
    static ListFamilySpec withSlots(ListFamilySpec spec, int slotCount)
    {
        spec.cacheSlots = slotCount;
        return spec;
    }
};
