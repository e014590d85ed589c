// The chart page of the main window ("日内交易"): four fractal views, the tab widget with the
// "分形" view and the intraday and K-line windows, the separate full-screen copies, and what a
// double click, a code change and the keyboard do to them.
#include "chart_windows.h"
#include "fenxing_thread.h"
#include "findstockdlg.h"
#include "kline_grid.h"
#include "mainwindow.h"
#include "qimageviewer.h"
#include "qpage7.h"
#include "view_ids.h"
#include "zooming.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Upper views show the index, lower views the stock; views 2 and 3 (and their twins) are side
// views.
const char *const k_start_codes[4] = {"999999", "399300", "999999", "399300"};

}  // namespace

void MainWindow::build_chart_page()
{
    // A digit in a full-screen chart window opens the keyboard wizard.
    keyboard_wizard_factory() = [](QWidget *parent) -> QDialog * { return new findstockDlg(parent); };

    m_pChartPage = new QWidget(m_pStack);
    m_pChartPage->setStyleSheet(QStringLiteral("background-color: rgba(255,0,0,255)"));

    for (int i = 0; i < 4; ++i) {
        m_pView[i] = new QImageViewer(m_pChartPage, QString::fromLatin1(k_start_codes[i]));
        m_pView[i]->m_nViewID = i;
    }
    m_pView[2]->m_nViewKind = 1;
    m_pView[3]->m_nViewKind = 1;
    set_fractal_host(this);
    m_pView[0]->startFenXingThread();
    m_chartViewAction = [this] {
        for (QImageViewer *v : {m_pView[0], m_pView[1]})
            if (v && v->m_pThread)
                v->m_pThread->wake();
    };

    m_pKline = new QKline(nullptr);
    m_pFline = new QFline(nullptr);

    m_pChartTabs = new QTabWidget(nullptr);
    m_pChartTabs->setStyleSheet(QStringLiteral("background-color:black;"));
    m_pChartTabs->setAttribute(Qt::WA_StyledBackground);
    // On the black ground the captions of the tabs not shown need a light text.
    m_pChartTabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab{color: rgb(192, 192, 192);} QTabBar::tab:selected{color: black;}"));
    m_pChartTabs->addTab(m_pView[1], QStringLiteral("分形"));
    m_pChartTabs->addTab(m_pFline, QStringLiteral("Z-Odad XL"));
    m_pChartTabs->addTab(m_pKline, QStringLiteral("K线"));

    auto column = [] {
        QVBoxLayout *box = new QVBoxLayout;
        box->setSpacing(1);
        box->setContentsMargins(0, 0, 0, 0);
        return box;
    };
    QHBoxLayout *columns = new QHBoxLayout;
    columns->setSpacing(1);
    columns->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *left = column();
    left->addWidget(m_pView[0], 1);
    left->addWidget(m_pChartTabs, 1);
    QVBoxLayout *right = column();
    right->addWidget(m_pView[2], 1);
    right->addWidget(m_pView[3], 1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    m_pChartPage->setLayout(columns);

    for (QImageViewer *v : m_pView)
        connect(v, &QImageViewer::doubleClicked, this, &MainWindow::view_doubleClicked);
    for (ChartWindow *w : {static_cast<ChartWindow *>(m_pKline), static_cast<ChartWindow *>(m_pFline)})
        connect(w, &ChartWindow::doubleClicked, this, &MainWindow::view_doubleClicked);

    // View 0's feed brings the page's two codes: new data repaints the side views, the chart
    // windows and the tab widget (with view 1 in it); the full-screen copies join when built.
    m_pView[0]->setFeedSiblings({m_pView[2], m_pView[3], m_pKline, m_pFline, m_pChartTabs});
}

bool MainWindow::build_chart_copy_step()
{
    // The separate full-screen copies stay hidden until a double click: they are built when the
    // window is idle, or at once when something needs them first; none once the page is gone.
    if (!m_pChartPage)
        return false;
    if (m_nChartCopies < 4) {
        const int i = m_nChartCopies++;
        QImageViewer *full = new QImageViewer(m_pChartPage, QString::fromLatin1(k_start_codes[i]), Qt::Dialog);
        full->m_nViewID = 10 + i;
        if (i >= 2) {
            full->m_nViewKind = 1;
            full->m_pZooming->show();
        }
        m_pFullView[i] = full;
        full->ensurePolished();  // as the window's show did before, not at the first double click
        connect(full, &QImageViewer::doubleClicked, this, &MainWindow::view_doubleClicked);
        return true;
    }
    if (m_nChartCopies == 4) {
        ++m_nChartCopies;
        m_pKline2 = new QKline(nullptr);
        m_pKline2->topPane->markSize = 10;
        m_pKline2->setWindowFlags(Qt::Dialog);
        connect(m_pKline2, &ChartWindow::doubleClicked, this, &MainWindow::view_doubleClicked);
        return true;
    }
    if (m_nChartCopies == 5) {
        ++m_nChartCopies;
        m_pFline2 = new QFline(nullptr);
        m_pFline2->setWindowFlags(Qt::Dialog);
        connect(m_pFline2, &ChartWindow::doubleClicked, this, &MainWindow::view_doubleClicked);
        m_pView[0]->setFeedSiblings({m_pView[2], m_pFullView[2], m_pView[3], m_pFullView[3], m_pKline, m_pFline,
                                     m_pKline2, m_pFline2, m_pChartTabs});
        return true;
    }
    return false;
}

void MainWindow::build_chart_copies() const
{
    auto *self = const_cast<MainWindow *>(this);
    while (self->build_chart_copy_step()) {
    }
}

QImageViewer *MainWindow::chart_view(int number) const
{
    if (number >= 0 && number < 4)
        return m_pView[number];
    if (number >= 10 && number < 14) {
        build_chart_copies();
        return m_pFullView[number - 10];
    }
    return nullptr;
}

QKline *MainWindow::kline_window_full() const
{
    build_chart_copies();
    return m_pKline2;
}

QFline *MainWindow::fline_window_full() const
{
    build_chart_copies();
    return m_pFline2;
}

int32_t MainWindow::fractalToday() const { return m_pView[0] ? m_pView[0]->m_nDateToday : 0; }

QList<QImageViewer *> MainWindow::sideViews() const
{
    build_chart_copies();
    return {m_pView[2], m_pView[3], m_pFullView[2], m_pFullView[3]};
}

void MainWindow::view_doubleClicked(int view, int full)
{
    build_chart_copies();
    // A page view and its twin both act on the twin; 4 and 5 on the separate chart windows.
    QWidget *window = nullptr;
    int twin = -1;
    if (view == 4) {
        window = m_pKline2;
    } else if (view == 5) {
        window = m_pFline2;
    } else if ((view >= 0 && view < 4) || (view >= 10 && view < 14)) {
        twin = view % 10;
        window = m_pFullView[twin];
    }
    if (!window)
        return;
    if (full != 0) {
        window->hide();
        return;
    }
    if (twin == 0 || twin == 1)
        m_pFullView[twin]->m_nFullWindow = 1;
    window->showFullScreen();
    if (twin == 2 || twin == 3)
        m_pFullView[twin]->move_zooming();
}

void MainWindow::change_chart_code(const QString &code)
{
    qDebug().noquote() << "MainWindow::change_chart_code()" << code;
    showCodes(findstock_index_code(code), code);
}

void MainWindow::showCodes(const QString &indexCode, const QString &code)
{
    if (!m_pView[0])
        return;
    build_chart_copies();
    for (QImageViewer *v : {m_pView[0], m_pFullView[0], m_pView[2], m_pFullView[2]}) {
        v->m_strSid = indexCode;
        v->update();
    }
    m_pView[0]->update_fenxing_sid(indexCode, code);
    for (QImageViewer *v : {m_pView[1], m_pFullView[1], m_pView[3], m_pFullView[3]}) {
        v->m_strSid = code;
        v->update();
    }
    set_chart_windows_code(code);
    m_pView[0]->OnClickedFindSid();
    m_pView[1]->OnClickedFindSid();
}

void MainWindow::set_chart_windows_code(const QString &code)
{
    build_chart_copies();
    m_pKline->setCode(code);
    m_pFline->setCode(code);
    m_pKline2->setCode(code);
    m_pFline2->setCode(code);
}

void MainWindow::onmovefangxiangpan()
{
    const int w = m_pChartPage->width();
    const int h = m_pChartPage->height();
    if (w == m_nPlacedWidth && h == m_nPlacedHeight)
        return;
    m_nPlacedWidth = w;
    m_nPlacedHeight = h;
    if (m_pZooming) {
        m_pZooming->move(w - m_pZooming->width(), h / 2 - m_pZooming->height());
        if (m_pZooming->isHidden())
            m_pZooming->show();
    }
    m_pHelpButton->move(w - m_pHelpButton->width(), 0);
}

void MainWindow::zoom_fractal_views(int step)
{
    for (QImageViewer *v : {m_pView[0], m_pView[1]}) {
        if (!v)
            continue;
        v->m_nZoomReq = step;
        v->update();
    }
    if (m_pQpage7)
        m_pQpage7->request_zoom(step);
}

void MainWindow::open_keyboard_wizard(const QString &digit)
{
    auto *dlg = new findstockDlg(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    const int y = this->y() + height() - statusBar()->height() - dlg->height() - 3;
    dlg->move(x() + m_pChartPage->width() - dlg->width() - 5, y);
    dlg->lineEdit()->setText(digit);
    if (dlg->exec() == QDialog::Accepted) {
        for (QImageViewer *v : {m_pView[0], m_pView[1]})
            if (v)
                v->m_nZoomSteps = 0;
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape)
        qDebug() << "MainWindow::keyPressEvent - Qt::Key_Escape";
    const int32_t view = g_nCurrentViewID.load();
    if (view != VIEW_CHART && view != VIEW_INDEX) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Up) {
        qDebug() << "Key_Up ----";
        zoom_fractal_views(1);
    } else if (key == Qt::Key_Down) {
        qDebug() << "Key_Down ---";
        zoom_fractal_views(-1);
    } else if (view == VIEW_CHART && key >= Qt::Key_0 && key <= Qt::Key_9) {
        open_keyboard_wizard(QString(QChar('0' + (key - Qt::Key_0))));
    }
    QMainWindow::keyPressEvent(event);
}
