#include "tab_layout_filter.h"

#include <QEvent>
#include <QResizeEvent>
#include <QSize>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <optional>

namespace {

const char kFiltered[] = "sd_skipsUnchangedLayouts";

// What a tab widget's own layout depends on.
struct TabLayoutInputs {
    QSize size, tabBarHint, leftCorner, rightCorner;
    bool tabBarShown = false;
    bool operator==(const TabLayoutInputs &o) const
    {
        return size == o.size && tabBarHint == o.tabBarHint && leftCorner == o.leftCorner &&
               rightCorner == o.rightCorner && tabBarShown == o.tabBarShown;
    }
};

QSize corner_hint(const QTabWidget *tabs, Qt::Corner corner)
{
    const QWidget *w = tabs->cornerWidget(corner);
    return w && w->isVisibleTo(tabs) ? w->sizeHint() : QSize();
}

TabLayoutInputs inputs_of(const QTabWidget *tabs)
{
    TabLayoutInputs in;
    in.size = tabs->size();
    in.tabBarShown = tabs->tabBar()->isVisibleTo(tabs);
    in.tabBarHint = in.tabBarShown ? tabs->tabBar()->sizeHint() : QSize();
    in.leftCorner = corner_hint(tabs, Qt::TopLeftCorner);
    in.rightCorner = corner_hint(tabs, Qt::TopRightCorner);
    return in;
}

class TabLayoutFilter : public QObject {
public:
    explicit TabLayoutFilter(QTabWidget *tabs) : QObject(tabs), m_tabs(tabs) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_tabs)
            return false;
        switch (event->type()) {
        case QEvent::LayoutRequest:
            break;
        case QEvent::Resize:
        case QEvent::Show:
            // The tab widget lays itself out for these at the size it gets, as a request would.
            m_inputs = inputs_of(m_tabs);
            if (event->type() == QEvent::Resize)
                m_inputs->size = static_cast<QResizeEvent *>(event)->size();
            return false;
        case QEvent::StyleChange:
        case QEvent::FontChange:
            // Its look and metrics change: the next request goes through.
            m_inputs.reset();
            return false;
        default:
            return false;
        }
        if (!m_tabs->isVisible())
            return false;
        const TabLayoutInputs now = inputs_of(m_tabs);
        const QSize hint = m_tabs->sizeHint(), minimumHint = m_tabs->minimumSizeHint();
        const bool hintsChanged = hint != m_hint || minimumHint != m_minimumHint;
        m_hint = hint;
        m_minimumHint = minimumHint;
        if (!m_inputs || !(*m_inputs == now)) {
            // The tab widget lays out and repaints itself for this request: what it found is kept.
            m_inputs = now;
            return false;
        }
        // Its own layout stays; its parent's layout still learns of new hints.
        if (hintsChanged)
            m_tabs->updateGeometry();
        return true;
    }

private:
    QTabWidget *m_tabs;
    std::optional<TabLayoutInputs> m_inputs;  // as it last laid itself out; none: not known
    QSize m_hint, m_minimumHint;  // as the last request found them
};

}  // namespace

void skip_unchanged_tab_layouts(QWidget *root)
{
    QList<QTabWidget *> all = root->findChildren<QTabWidget *>();
    if (auto *tabs = qobject_cast<QTabWidget *>(root))
        all.prepend(tabs);
    for (QTabWidget *tabs : all) {
        if (tabs->property(kFiltered).toBool())
            continue;
        tabs->setProperty(kFiltered, true);
        tabs->installEventFilter(new TabLayoutFilter(tabs));
    }
}
