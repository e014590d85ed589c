// What the polled pages of this folder share: the spec of a list that a page polls whole with
// no request body, a security's name by its market key, and the frame of a page that shows its
// grids in one tab while its list's thread refreshes them.
#pragma once
#include "list_family.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>
#include <initializer_list>

class ListTodayThread;
class QTabWidget;
class QTableView;

// A table of records of recordSize bytes fetched whole with no request body while viewId is on
// screen, more than the refresh interval after the last success; the page is told also when
// no connection is open (and then keeps what it shows).
ListFamilySpec polled_list_spec(const char *threadName, int32_t viewId, int32_t code, int32_t recordSize,
                                int32_t records);

// The name of a security by its 8-character key; empty when the key is not in the list.
QString sid_name_of_key(const QString &key);

// Lays page out around a new tab widget for one untitled tab, styled before anything goes into
// it; returns the tab widget.
QTabWidget *single_tab_frame(QWidget *page);

// A page whose grids sit in one column on a single tab and are refreshed by its list's today
// thread, which lives and ends with the page. The grids take no keys and no double clicks. The
// models and the thread exist from the constructor on; the grids are built by build() (the
// window calls it when idle, the page at its first show), and a fill that came before the grids
// is made then.
class PolledPage : public QWidget {
    Q_OBJECT
public:
    ~PolledPage() override;

    // Builds the frame and the grids; false when they were built already.
    bool build();
    bool built() const { return m_pTabWidget != nullptr; }

    QTableView *m_pView = nullptr;  // the first grid
    QTabWidget *m_pTabWidget = nullptr;
    ListTodayThread *m_pThread = nullptr;

public slots:
    virtual void onUpdateView() = 0;
    void RowDoubleClicked(const QModelIndex &index);
    void tabcurrentChanged(int index);

protected:
    explicit PolledPage(QWidget *parent);
    // Puts the grids on the page's tab, the first of them as m_pView.
    void frameViews(std::initializer_list<QTableView *> views);
    // Takes the thread (a child of the page), lets it announce fills and starts it.
    void startThread(ListTodayThread *thread);
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The page's grids, built and framed with frameViews().
    virtual void initTab() = 0;
    // True (and the fill is made once the grids are built) when they are not built yet.
    bool waitForBuild();

private:
    bool m_bFillWaits = false;
};
