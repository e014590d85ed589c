/*
 * Maps the tabs of a page to view ids and spreads the page's construction over small steps. Each
 * tab carries its place in the full order as tab data; a tab change turns that place into an id,
 * stores it globally and then runs the action registered for it. Build steps are queued first and
 * consumed by idle calls or, at the latest, by the show event, while a separate counter tracks the
 * preparation for the first show.
 */
#include "qpage_base.h"

#include "first_show.h"
#include "page_host.h"
#include "tab_layout_filter.h"
#include "view_ids.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

QpageBase::QpageBase(int page, QWidget *parent) : QWidget(parent), m_page(page) {}

QpageBase::~QpageBase() = default;

void QpageBase::set_view_action(int32_t id, ViewAction action) { m_actions.insert(id, std::move(action)); }

bool QpageBase::run_view_action(int32_t id) const
{
    const auto it = m_actions.constFind(id);
    // An action may be registered but empty; calling an empty std::function would throw.
    if (it == m_actions.constEnd() || !it.value())
        return false;
    it.value()();
    return true;
}

void QpageBase::add_page_tab(int place, QWidget *page, const QString &text)
{
    if (!m_pTabWidget)
        return;
    const int index = m_pTabWidget->addTab(page, text);
    // With only places 0 and 2 built, the second tab has index 1 but data 2, so its id is still
    // counted from 2.
    m_pTabWidget->tabBar()->setTabData(index, place);
}

int QpageBase::place_of_tab(int index) const
{
    if (m_pTabWidget && index >= 0 && index < m_pTabWidget->count()) {
        const QVariant place = m_pTabWidget->tabBar()->tabData(index);
        if (place.isValid())
            return place.toInt();
    }
    return index;
}

int QpageBase::tab_index_of_place(int place) const
{
    if (!m_pTabWidget)
        return -1;
    for (int i = 0; i < m_pTabWidget->count(); ++i)
        if (place_of_tab(i) == place)
            return i;
    return -1;
}

void QpageBase::finish_building(QWidget *content, int top_margin)
{
    auto *layout = new QVBoxLayout(this);
    if (content)
        layout->addWidget(content);
    layout->setContentsMargins(0, top_margin, 0, 0);

    // Connected after the tabs exist, so building them writes no id.
    if (m_pTabWidget)
        connect(m_pTabWidget, &QTabWidget::currentChanged, this, &QpageBase::tabcurrentChanged);

    // Created after the content joined the page, so it stacks above it; no layout manages it,
    // hence the move here and in resizeEvent.
    m_pHelpButton = new QPushButton(this);
    m_pHelpButton->setStyleSheet(QStringLiteral("border-image: url(:/view/qrc/help2.png);"));
    m_pHelpButton->setFixedWidth(38);
    m_pHelpButton->setFixedHeight(44);
    m_pHelpButton->move(width() - m_pHelpButton->width(), 0);
    connect(m_pHelpButton, &QPushButton::clicked, this, [] {
        if (PageHost *host = page_host())
            host->show_help();
    });
}

void QpageBase::tabcurrentChanged(int index)
{
    const int place = place_of_tab(index);
    m_nTabIndex = place;
    const int32_t id = tab_view_id(m_page, place);
    if (id < 0)
        return;
    // Written before the action runs, so the action already sees the new id. A tab without an id
    // leaves the previous one in place.
    g_nCurrentViewID = id;
    on_tab_view(place, id);
}

void QpageBase::on_tab_view(int place, int32_t id) { run_view_action(id); }

void QpageBase::add_build_step(std::function<bool()> step) { m_buildSteps.push_back(std::move(step)); }

bool QpageBase::build_step()
{
    // The position advances only past a step that returns false; one that returned true is called
    // again next time.
    for (; m_nextBuildStep < m_buildSteps.size(); ++m_nextBuildStep) {
        if (m_buildSteps[m_nextBuildStep]())
            return true;
    }
    if (!m_bBuilt) {
        // Runs once, after the last step, because the filters reach only tab widgets that exist by
        // then.
        m_bBuilt = true;
        skip_unchanged_tab_layouts(this);
    }
    return false;
}

void QpageBase::build_rest()
{
    while (build_step()) {
    }
}

bool QpageBase::first_show_step()
{
    // The page itself (with the tab it shows), then each of its other tabs, two parts each.
    QList<QWidget *> widgets{this};
    if (m_pTabWidget) {
        for (int i = 0; i < m_pTabWidget->count(); ++i) {
            if (m_pTabWidget->widget(i) != m_pTabWidget->currentWidget())
                widgets << m_pTabWidget->widget(i);
        }
    }
    while (m_nextFirstShowPart < 2 * widgets.size()) {
        // Even parts are layout, odd ones paint: part 3 paints widgets[1]. Parts with nothing to
        // do are passed over within the same call.
        const int part = m_nextFirstShowPart++;
        if (ready_for_first_show(widgets[part / 2], part % 2 ? FirstShowPart::Paint : FirstShowPart::Layout))
            return true;
    }
    return false;
}

void QpageBase::showEvent(QShowEvent *event)
{
    build_rest();
    QWidget::showEvent(event);
}

void QpageBase::resizeEvent(QResizeEvent *event)
{
    // A resize can arrive before finish_building() has made the button.
    if (m_pHelpButton)
        m_pHelpButton->move(event->size().width() - m_pHelpButton->width(), 0);
}
