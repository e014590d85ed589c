/*
 * Ties a polled list's thread to a page whose grids may be built later than the thread starts. The
 * thread's updateView leads to the subclass's onUpdateView(), which can call waitForBuild() to put
 * a fill off until build() has made the grids. m_pTabWidget doubles as the built flag, so
 * initTab() must call frameViews().
 */
#include "polled_page.h"

#include "list_threads.h"
#include "sid_map.h"
#include "tab_host.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

ListFamilySpec polled_list_spec(const char *threadName, int32_t viewId, int32_t code, int32_t recordSize,
                                int32_t records)
{
    ListFamilySpec s;
    s.todayThreadName = threadName;
    s.hisThreadName = threadName;
    s.viewId = viewId;
    s.todayCode = code;
    s.hisCode = 0;
    s.recordSize = recordSize;
    s.blobSize = 0;
    s.stampOffset = 0;
    s.todayRecords = records;
    s.cacheSlots = 0;
    s.todayRequestBytes = 0;
    s.intervalTest = IntervalTest::Greater;
    s.stampRule = StampRule::B;
    s.signalOffline = true;
    return s;
}

QString sid_name_of_key(const QString &key)
{
    // Kept in a local because constData() points into it during the lookup.
    const QByteArray text = key.toLatin1();
    return find_sid_name(text.constData());
}

QTabWidget *single_tab_frame(QWidget *page)
{
    auto *tabs = new QTabWidget(page);
    tabs->setStyleSheet(QStringLiteral("QTabBar:tab:only-one {margin: 0;}"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(tabs);
    layout->setContentsMargins(0, 2, 0, 0);
    return tabs;
}

PolledPage::PolledPage(QWidget *parent) : QWidget(parent) {}

PolledPage::~PolledPage()
{
    // The thread is a child of the page, so it must have ended before the base destructor deletes
    // it; a running QThread must not be destroyed.
    if (m_pThread) {
        m_pThread->stop();
        m_pThread->join();
    }
}

bool PolledPage::build()
{
    if (m_pTabWidget)
        return false;
    initTab();
    if (m_bFillWaits) {
        // Several fills put off before the build come to this single one.
        m_bFillWaits = false;
        onUpdateView();
    }
    // Styled now, as the window's first show styled it before; shown with a page on screen.
    finish_late_widgets(this, {m_pTabWidget});
    return true;
}

bool PolledPage::waitForBuild()
{
    if (built())
        return false;
    m_bFillWaits = true;
    return true;
}

void PolledPage::showEvent(QShowEvent *event)
{
    // Builds before the base class handles the show; later shows find the grids built.
    build();
    QWidget::showEvent(event);
}

void PolledPage::frameViews(std::initializer_list<QTableView *> views)
{
    // The frame first and the grids into it: a built grid moved again is restyled and measured
    // again.
    m_pTabWidget = single_tab_frame(this);
    auto *page = new QWidget(tab_page_host(m_pTabWidget));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    layout->setContentsMargins(2, 0, 0, 0);
    for (QTableView *view : views)
        layout->addWidget(view);
    // The list must hold at least one view, since its first element is read unchecked.
    m_pView = *views.begin();
    m_pTabWidget->addTab(page, QString());
}

void PolledPage::startThread(ListTodayThread *thread)
{
    m_pThread = thread;
    // Connected before the start, so the first announcement is not missed.
    connect(m_pThread, &ListTodayThread::updateView, this, &PolledPage::onUpdateView);
    m_pThread->start(QThread::InheritPriority);
}

void PolledPage::RowDoubleClicked(const QModelIndex &) {}

void PolledPage::tabcurrentChanged(int) {}

// Accepting the event keeps the key from passing on to the parent widget.
void PolledPage::keyPressEvent(QKeyEvent *event) { event->accept(); }
