// What the page containers Qpage2 to Qpage7 share: the tab widget whose tabs are the analysis
// pages of one tool-bar page, the tab slot that writes the view id of the tab shown and wakes
// the page's thread, and the floating help button in the top right corner.
#pragma once
#include <QHash>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;
class QTabWidget;

class QpageBase : public QWidget {
    Q_OBJECT
public:
    // What showing a view does besides writing its id: wake the page's thread, or rebuild the
    // page's table at once for a page without one.
    using ViewAction = std::function<void()>;

    QpageBase(int page, QWidget *parent);
    ~QpageBase() override;

    int page() const { return m_page; }
    // Set by the page that owns the view's thread when it is built; tests put spies here.
    void set_view_action(int32_t id, ViewAction action);
    // Runs the action of id; false when the view has none.
    bool run_view_action(int32_t id) const;
    // Index in the tab widget of the tab at place in the page's full tab order; -1 when that
    // tab is not built.
    int tab_index_of_place(int place) const;

    // Builds one more part that the window leaves for when it is idle; false when nothing is
    // left. Steps are small (well under a frame each) and run in the order the page gives: by
    // default the steps added with add_build_step(), each until it returns false. Once all are
    // done, the page's tab widgets skip the layout requests that change nothing of theirs
    // (skip_unchanged_tab_layouts).
    virtual bool build_step();
    // Builds every part left; the page calls it when it is shown, so a page shown before its
    // parts were built shows them all.
    void build_rest();
    // Readies one more part of the page and of its tabs not shown for their first show (see
    // ready_for_first_show) while the window is idle; false when nothing is left.
    bool first_show_step();

    // Index of the tab shown, in the page's full tab order (the index the ids are counted by).
    int m_nTabIndex = 0;
    QPushButton *m_pHelpButton = nullptr;
    QTabWidget *m_pTabWidget = nullptr;  // none in Qpage5

public slots:
    // Stores the index; for a tab with an id writes it to g_nCurrentViewID and runs its action.
    virtual void tabcurrentChanged(int index);

protected:
    // Adds a page as the tab of its place in the page's full tab order. Pages that are not built
    // yet leave their place out; the places keep the ids right meanwhile.
    void add_page_tab(int place, QWidget *page, const QString &text);
    // A part the page leaves for build_step(): step builds it and returns true, or returns
    // false when it was built already.
    void add_build_step(std::function<bool()> step);
    // Lays the content out with the margins, connects the tab widget and adds the help button.
    void finish_building(QWidget *content, int top_margin = 0);
    // What a tab change does after writing the id; by default the view's action.
    virtual void on_tab_view(int place, int32_t id);
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int place_of_tab(int index) const;

    int m_page;
    QHash<int32_t, ViewAction> m_actions;
    std::vector<std::function<bool()>> m_buildSteps;
    size_t m_nextBuildStep = 0;
    bool m_bBuilt = false;  // every step done (and the tab widgets' layout requests filtered)
    int m_nextFirstShowPart = 0;
};
