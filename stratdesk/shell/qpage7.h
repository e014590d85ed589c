// Tool-bar page 指数监控: the index grid in the tab "指数分形", nine fractal views of the index
// codes with a full-screen twin each. A tab change only writes the id; the page action wakes the
// grid's feed (the view action of 700) while tab 0 is shown.
#pragma once
#include "qpage_base.h"

class QImageViewer;

class Qpage7 : public QpageBase {
    Q_OBJECT
public:
    static constexpr int INDEX_VIEWS = 9;
    static constexpr int FIRST_VIEW_ID = 100;

    explicit Qpage7(QWidget *parent = nullptr);

    // Wakes the feed threads of the grid views that have one (only the first).
    void wake_index_views();

    QWidget *m_pGrid = nullptr;
    QImageViewer *m_pViews[INDEX_VIEWS]{};
    QImageViewer *m_pFullViews[INDEX_VIEWS]{};

public slots:
    // From any of the page's views: state 0 shows the full-screen view of the id, 1 hides it.
    void view_doubleClicked(int viewId, int fullScreen);

protected:
    void on_tab_view(int, int32_t) override {}

private:
    void buildIndexGrid();
};
