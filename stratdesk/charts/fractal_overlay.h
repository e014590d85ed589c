// Overlays of the fractal view: painters that draw over the intraday lines at fixed points of
// every paint (the level lines, history notes, signal marks, side-view panels and tips). Each
// view builds one of every registered kind when it is created, so an overlay plugs in by
// registering a factory; neither the view nor its owners change.
//
//   class LevelLines : public FractalOverlay {
//       void paint(FractalStage stage, QPainter &p, QImageViewer &view) override { ... }
//   };
//   SD_REGISTER_FRACTAL_OVERLAY(level_lines, [] { return std::make_unique<LevelLines>(); })
#pragma once
#include <functional>
#include <memory>
#include <vector>

class QImageViewer;
class QPainter;

// Where in a paint an overlay is called (in this order).
enum class FractalStage {
    MainRange,     // main view, after the frame: load records, widen m_fMin/m_fMax
    MainLevels,    // main view, after the fractal layer: level lines on the final range
    MainHistory,   // main view, under the view's m_mutex: history copies and turn notes
    Side,          // side view, after the black fill and the layout (m_rcSide)
    MainTips,      // main view, last: tips and marks
};

class FractalOverlay {
public:
    virtual ~FractalOverlay() = default;
    virtual void paint(FractalStage stage, QPainter &painter, QImageViewer &view) = 0;
};

using FractalOverlayFactory = std::function<std::unique_ptr<FractalOverlay>()>;
// Registered before main() runs; views created afterwards get one overlay of each.
bool register_fractal_overlay(const FractalOverlayFactory &factory);
const std::vector<FractalOverlayFactory> &fractal_overlay_factories();

#define SD_REGISTER_FRACTAL_OVERLAY(ident, factory) \
    [[maybe_unused]] static const bool sd_fractal_overlay_##ident = register_fractal_overlay(factory);
