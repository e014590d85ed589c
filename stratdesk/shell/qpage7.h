// Tool-bar page 指数监控: the index grid in the tab "指数分形", nine fractal views of the index
// codes with a full-screen twin each. A tab change only writes the id; the page action wakes the
// grid's feed (the view action of 700) while tab 0 is shown. The window builds only the first
// view (it carries the feed); the other views and the twins are built one per build step, when
// the window is idle or at the latest when the page is shown.
#pragma once
#include "qpage_base.h"

class QHBoxLayout;
class QImageViewer;

class Qpage7 : public QpageBase {
    Q_OBJECT
public:
    static constexpr int INDEX_VIEWS = 9;
    static constexpr int FIRST_VIEW_ID = 100;

    explicit Qpage7(QWidget *parent = nullptr);

    // Wakes the feed threads of the grid views that have one (only the first).
    void wake_index_views();
    // A zoom step (+1 in, -1 out) for every grid view's next paint, views not built yet included.
    void request_zoom(int step);

    bool build_step() override;

    QWidget *m_pGrid = nullptr;
    // Null until built (see build_rest()).
    QImageViewer *m_pViews[INDEX_VIEWS]{};
    QImageViewer *m_pFullViews[INDEX_VIEWS]{};

public slots:
    // From any of the page's views: state 0 shows the full-screen view of the id, 1 hides it.
    void view_doubleClicked(int viewId, int fullScreen);

protected:
    void on_tab_view(int, int32_t) override {}

private:
    void buildIndexGrid();
    QImageViewer *new_grid_view(int i);

    QHBoxLayout *m_pRows[3]{};
    int m_nBuilt = 1;         // grid views, then twins: 1 .. 2 * INDEX_VIEWS
    int m_nPendingZoom = 0;   // the last zoom step asked of views not built yet
};
