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

void Qpage7::buildIndexGrid()
{
    m_pGrid = new QWidget(tab_page_host(m_pTabWidget));
    m_pGrid->setStyleSheet(QStringLiteral("background-color: rgba(255,0,0,255)"));
    for (int i = 0; i < INDEX_VIEWS; ++i) {
        QImageViewer *view = new QImageViewer(m_pGrid, QString::fromLatin1(k_index_codes[i]));
        view->m_nIndexMode = 1;
        view->m_nViewID = FIRST_VIEW_ID + i;
        m_pViews[i] = view;
        if (i == 0)
            view->startFenXingThread();
    }
    for (int i = 0; i < INDEX_VIEWS; ++i) {
        QImageViewer *full = new QImageViewer(m_pGrid, QString::fromLatin1(k_index_codes[i]), Qt::Dialog);
        full->m_nViewID = FIRST_VIEW_ID + i;
        m_pFullViews[i] = full;
        connect(m_pViews[i], &QImageViewer::doubleClicked, this, &Qpage7::view_doubleClicked);
        connect(full, &QImageViewer::doubleClicked, this, &Qpage7::view_doubleClicked);
    }
    // The first view's feed carries all nine codes: new data repaints every view of the page.
    QList<QWidget *> siblings;
    for (int i = 1; i < INDEX_VIEWS; ++i)
        siblings << m_pViews[i];
    for (QImageViewer *full : m_pFullViews)
        siblings << full;
    m_pViews[0]->setFeedSiblings(siblings);

    auto *rows = new QVBoxLayout(m_pGrid);
    rows->setSpacing(1);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int r = 0; r < 3; ++r) {
        auto *row = new QHBoxLayout;
        for (int c = 0; c < 3; ++c)
            row->addWidget(m_pViews[3 * r + c]);
        rows->addLayout(row);
    }
    m_pTabWidget->addTab(m_pGrid, QStringLiteral("指数分形"));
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
    const int i = viewId - FIRST_VIEW_ID;
    if (i < 0 || i >= INDEX_VIEWS)
        return;
    QImageViewer *full = m_pFullViews[i];
    if (fullScreen == 0) {
        full->m_nFullWindow = 1;
        full->showFullScreen();
    } else {
        full->hide();
    }
}
