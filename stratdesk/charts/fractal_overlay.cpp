/*
 * Keeps the one list of overlay factories, which registration fills in call order and views read
 * back; an empty factory is refused.
 */
#include "fractal_overlay.h"

namespace {
std::vector<FractalOverlayFactory> &factories()
{
    // Built on first use, so registrations from static initialisers in other files find it ready
    // whatever their order.
    static std::vector<FractalOverlayFactory> list;
    return list;
}
}  // namespace

bool register_fractal_overlay(const FractalOverlayFactory &factory)
{
    if (!factory)
        return false;
    factories().push_back(factory);
    return true;
}

const std::vector<FractalOverlayFactory> &fractal_overlay_factories() { return factories(); }
