/*
 * Shows nine index charts in a grid of three rows, each with a full-screen twin. The constructor
 * makes only the first chart and starts its feed; build_step then adds one widget per call, first
 * the remaining charts and then the twins, counted by m_nBuilt. When the last twin exists, the
 * feed learns which other views to repaint. Zoom requests and double clicks may arrive before
 * that, so both allow for views that are still null.
 */
#include "qpage7.h"

#include "fenxing_thread.h"
#include "qimageviewer.h"
#include "tab_host.h"
#include "view_ids.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The position in this table is the view's index everywhere: entry i has the id FIRST_VIEW_ID + i,
// in the grid and as a twin.
const char *const k_index_codes[Qpage7::INDEX_VIEWS] = {"999999", "399300", "399001", "399006", "399005",
                                                        "399905", "510050", "510300", "510500"};
}

Qpage7::Qpage7(QWidget *parent) : QpageBase(PAGE_7, parent)
{
    m_pTabWidget = new QTabWidget(this);
    buildIndexGrid();
    finish_building(m_pTabWidget, 2);
    set_view_action(VIEW_INDEX, [this] { wake_index_views(); });
}

QImageViewer *Qpage7::new_grid_view(int i)
{
    QImageViewer *view = new QImageViewer(m_pGrid, QString::fromLatin1(k_index_codes[i]));
    view->m_nIndexMode = 1;
    view->m_nViewID = FIRST_VIEW_ID + i;
    // Hands over a zoom step that was requested before this view existed.
    view->m_nZoomReq = m_nPendingZoom;
    m_pViews[i] = view;
    connect(view, &QImageViewer::doubleClicked, this, &Qpage7::view_doubleClicked);
    // Three views fill a row: i = 5 goes to row 1. Views are appended, so they must be made in
    // rising order to keep their columns.
    m_pRows[i / 3]->addWidget(view);
    return view;
}

void Qpage7::buildIndexGrid()
{
    m_pGrid = new QWidget(tab_page_host(m_pTabWidget));
    m_pGrid->setStyleSheet(QStringLiteral("background-color: rgba(255,0,0,255)"));
    auto *rows = new QVBoxLayout(m_pGrid);
    rows->setSpacing(1);
    rows->setContentsMargins(0, 0, 0, 0);
    // The loop variable is a reference, so the new layouts are stored in m_pRows for
    // new_grid_view.
    for (QHBoxLayout *&row : m_pRows) {
        row = new QHBoxLayout;
        rows->addLayout(row);
    }
    // The first view's feed carries all nine codes; it starts with the window.
    new_grid_view(0)->startFenXingThread();
    m_pTabWidget->addTab(m_pGrid, QStringLiteral("指数分形"));
}

bool Qpage7::build_step()
{
    // The counter starts at 1 because the constructor made view 0. Values 1 to 8 build grid views,
    // 9 to 17 build twins, and at 18 nothing is left.
    if (m_nBuilt >= 2 * INDEX_VIEWS)
        return false;
    const int i = m_nBuilt++;
    if (i < INDEX_VIEWS) {
        QImageViewer *view = new_grid_view(i);
        // Shown with the page when it is on screen already (built from its show); otherwise
        // styled now, as the window's show styled it before, so the page's first show does not.
        if (m_pGrid->isVisible())
            view->show();
        else
            view->ensurePolished();
        return true;
    }
    const int t = i - INDEX_VIEWS;
    // Qt::Dialog makes the twin a window of its own although the grid is its parent and owner.
    QImageViewer *full = new QImageViewer(m_pGrid, QString::fromLatin1(k_index_codes[t]), Qt::Dialog);
    full->m_nViewID = FIRST_VIEW_ID + t;
    m_pFullViews[t] = full;
    full->ensurePolished();
    connect(full, &QImageViewer::doubleClicked, this, &Qpage7::view_doubleClicked);
    if (t == INDEX_VIEWS - 1) {
        // New data of the feed repaints every view of the page.
        QList<QWidget *> siblings;
        // Starts at 1 because view 0 is the feed itself; with the nine twins this makes 17
        // siblings.
        for (int v = 1; v < INDEX_VIEWS; ++v)
            siblings << m_pViews[v];
        for (QImageViewer *twin : m_pFullViews)
            siblings << twin;
        m_pViews[0]->setFeedSiblings(siblings);
    }
    return true;
}

void Qpage7::request_zoom(int step)
{
    // The step is kept only while grid views are still to come.
    if (m_nBuilt < INDEX_VIEWS)
        m_nPendingZoom = step;
    for (QImageViewer *view : m_pViews) {
        if (!view)
            continue;
        view->m_nZoomReq = step;
        view->update();
    }
}

void Qpage7::wake_index_views()
{
    for (QImageViewer *view : m_pViews)
        if (view && view->m_pThread)
            view->m_pThread->wake();
}

void Qpage7::view_doubleClicked(int viewId, int fullScreen)
{
    qDebug() << "Qpage7  index=" << viewId;
    // Ids 100 to 108 map to 0 to 8; a twin has the same id as its grid view, so a double click on
    // either finds the same twin.
    const int i = viewId - FIRST_VIEW_ID;
    if (i < 0 || i >= INDEX_VIEWS)
        return;
    // The twin is used unchecked below, so outstanding build steps must be finished first.
    build_rest();
    QImageViewer *full = m_pFullViews[i];
    if (fullScreen == 0) {
        full->m_nFullWindow = 1;
        full->showFullScreen();
    } else {
        full->hide();
    }
}
