// The overlays of every fractal view, in one object per view so that they share what they
// load: the space-gate and pressure/support levels (level lines, range fitting, the side view's
// future panel), the two history copies (the side view's time-density calendar and text panel,
// the main view's turn notes) and the buy and sell arrows with their hover boxes. The data
// comes from the QtCore functions of fractal_levels.h, fractal_history.h and
// fractal_signals.h; these painters only draw it. Switched by the g_fenxing_* options.
#pragma once
#include "fractal_history.h"
#include "fractal_levels.h"
#include "fractal_overlay.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>
#include <memory>

class QImageViewer;
class QPainter;

class FractalOverlaySet : public FractalOverlay {
public:
    FractalOverlaySet();
    void paint(FractalStage stage, QPainter &p, QImageViewer &view) override;

    // Levels (fractal_levels_paint.cpp): load_yinlichang, then load_yalizhicheng, then the
    // secondary range and its reference copied from the view.
    void load_levels(QImageViewer &view);
    void draw_yinlichang_lines(QPainter &p, QImageViewer &view);
    void draw_yalizhicheng_lines(QPainter &p, QImageViewer &view);
    void draw_weilaishikong(QPainter &p, QImageViewer &view);
    // Histories (fractal_density_paint.cpp, fractal_turns_paint.cpp); under the view's m_mutex.
    void load_his_copies(QImageViewer &view);
    void draw_shijianmidu(QPainter &p, QImageViewer &view);
    void draw_shijianmidu_info(QPainter &p, QImageViewer &view);
    void draw_zhuanjiao(QPainter &p, QImageViewer &view);
    // Arrows (fractal_arrows_paint.cpp)
    void draw_buysell_signals(QPainter &p, QImageViewer &view);

    const FractalLevels &levels() const { return m_levels; }
    // The hover boxes of the arrows of the last paint, with the minute row each stands at.
    struct ArrowMark {
        QRect box;
        MinuteRow row;
    };
    const QVector<ArrowMark> &arrowMarks() const { return m_marks; }
    const DensityLayout &densityLayout() const { return m_layout; }

private:
    void draw_level_lines(QPainter &p, QImageViewer &view, const float *values, int count, bool gates);

    FractalLevels m_levels;
    std::unique_ptr<SHIJIANMIDU_HIS_DATA> m_density;       // days from the trading date on, oldest first
    std::unique_ptr<JIANGENZHENGFANG_HIS_DATA> m_turns;    // newest first
    std::unique_ptr<SHIJIANMIDU_HIS_DATA> m_densityBlob;   // scratch for the lookup
    // The turn reference of the last history and trading date it was sought in: the search
    // reads every day of a history without a turn, and every paint looks again.
    struct TurnSearch {
        std::unique_ptr<JIANGENZHENGFANG_HIS_DATA> days;
        int32_t tradingDate = 0;
        bool found = false;
        float reference = 0;
    } m_turnSearch;
    DensityLayout m_layout;
    QVector<ArrowMark> m_marks;
};

// The overlay set of a view (null for a view built before the overlays registered).
FractalOverlaySet *fractal_overlays_of(QImageViewer &view);

// A filled arrow from the tail (x1, y1) to the tip (x2, y2) with a head of size s.
void draw_arrow(QPainter &p, const QColor &colour, int x1, int y1, int x2, int y2, int s);
// "B" (buy) or "S" text of a level mark, in red or green with the dotted mark pen, on the level's
// line when it is a crossing, else at the minute's price.
void paint_level_mark(QPainter &p, QImageViewer &view, const LevelMark &mark, float level, const QString &buy,
                      const QString &sell, Qt::PenCapStyle cap);

// The signal marks: B2/S2 at the levels of the feed's level record, and the stars of the day's
// band. No paint calls them; each reads the view's feed thread records.
int drawLevelMarks(QPainter &p, QImageViewer &view);
int drawStarMarks(QPainter &p, QImageViewer &view);
