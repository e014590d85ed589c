// The overlay set of a fractal view and the order its parts draw in.
#include "fractal_overlays.h"

#include "qimageviewer.h"

#include <QPainter>
#include <cstring>

FractalOverlaySet::FractalOverlaySet()
    : m_density(std::make_unique<SHIJIANMIDU_HIS_DATA>()), m_turns(std::make_unique<JIANGENZHENGFANG_HIS_DATA>()),
      m_densityBlob(std::make_unique<SHIJIANMIDU_HIS_DATA>())
{
    std::memset(&m_levels, 0, sizeof m_levels);
    std::memset(m_density.get(), 0, sizeof *m_density);
    std::memset(m_turns.get(), 0, sizeof *m_turns);
}

void FractalOverlaySet::paint(FractalStage stage, QPainter &p, QImageViewer &view)
{
    // Locking differs by stage: the view already holds m_mutex in MainHistory, so taking it again
    // there would deadlock, while in Side this object takes it itself.
    switch (stage) {
    case FractalStage::MainRange:
        load_levels(view);
        fit_price_range(m_levels, &view.m_fMin, &view.m_fMax);
        break;
    case FractalStage::MainLevels:
        draw_yinlichang_lines(p, view);
        draw_yalizhicheng_lines(p, view);
        break;
    case FractalStage::MainHistory:  // the view holds m_mutex
        load_his_copies(view);
        draw_zhuanjiao(p, view);
        break;
    case FractalStage::MainTips:
        // Emptied before the arrows are drawn, so hover boxes of the last paint do not linger.
        m_marks.clear();
        draw_buysell_signals(p, view);
        break;
    case FractalStage::Side: {
        load_levels(view);
        {
            // The scope releases m_mutex before the future panel is drawn; the lock further down
            // would otherwise take a mutex this thread still holds.
            std::lock_guard<std::mutex> lock(view.m_mutex);
            load_his_copies(view);
            draw_shijianmidu(p, view);
        }
        // Has to come before draw_weilaishikong, which centres the widened range on the close and
        // skips levels outside it.
        fit_future_range(m_levels, view.m_fRef2, &view.m_fMin2, &view.m_fMax2);
        draw_weilaishikong(p, view);
        // The size stays on the view's font; paintEvent sets it back to 13 at the next paint.
        view.m_fontText.setPixelSize(15);
        p.setFont(view.m_fontText);
        std::lock_guard<std::mutex> lock(view.m_mutex);
        draw_shijianmidu_info(p, view);
        break;
    }
    }
}

FractalOverlaySet *fractal_overlays_of(QImageViewer &view) { return view.overlay<FractalOverlaySet>(); }

