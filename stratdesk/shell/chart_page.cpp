// The chart page of the main window ("日内交易"): its tab widget with the intraday and K-line
// windows, the separate full-screen copies of those windows, and what a double click and a code
// change do to them.
#include "chart_windows.h"
#include "findstockdlg.h"
#include "kline_grid.h"
#include "mainwindow.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

void MainWindow::build_chart_page()
{
    // A digit in a full-screen chart window opens the keyboard wizard.
    keyboard_wizard_factory() = [](QWidget *parent) -> QDialog * { return new findstockDlg(parent); };

    m_pChartPage = new QWidget(this);
    m_pChartPage->setStyleSheet(QStringLiteral("background-color: rgba(255,0,0,255)"));

    m_pKline = new QKline(nullptr);
    m_pFline = new QFline(nullptr);

    m_pKline2 = new QKline(nullptr);
    m_pKline2->topPane->markSize = 10;
    m_pKline2->setWindowFlags(Qt::Dialog);
    m_pFline2 = new QFline(nullptr);
    m_pFline2->setWindowFlags(Qt::Dialog);

    m_pChartTabs = new QTabWidget(nullptr);
    m_pChartTabs->setStyleSheet(QStringLiteral("background-color:black;"));
    m_pChartTabs->setAttribute(Qt::WA_StyledBackground);
    m_pChartTabs->addTab(m_pFline, QStringLiteral("Z-Odad XL"));
    m_pChartTabs->addTab(m_pKline, QStringLiteral("K线"));

    // Two columns; the left one holds the tab widget.
    QHBoxLayout *columns = new QHBoxLayout;
    columns->setSpacing(1);
    columns->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *left = new QVBoxLayout;
    left->setSpacing(1);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(m_pChartTabs, 1);
    columns->addLayout(left, 1);
    m_pChartPage->setLayout(columns);

    for (ChartWindow *w : {static_cast<ChartWindow *>(m_pKline), static_cast<ChartWindow *>(m_pFline),
                           static_cast<ChartWindow *>(m_pKline2), static_cast<ChartWindow *>(m_pFline2)})
        connect(w, &ChartWindow::doubleClicked, this, &MainWindow::view_doubleClicked);
}

void MainWindow::view_doubleClicked(int view, int full)
{
    QWidget *window = nullptr;
    if (view == 4)
        window = m_pKline2;
    else if (view == 5)
        window = m_pFline2;
    if (!window)
        return;
    if (full == 0)
        window->showFullScreen();
    else
        window->hide();
}

void MainWindow::set_chart_windows_code(const QString &code)
{
    m_pKline->setCode(code);
    m_pFline->setCode(code);
    m_pKline2->setCode(code);
    m_pFline2->setCode(code);
}
