#include "central_holder.h"

#include <QEvent>
#include <QResizeEvent>

CentralHolder::CentralHolder(QWidget *parent) : QWidget(parent) {}

void CentralHolder::set_content(QWidget *content)
{
    m_pContent = content;
    pass_hints_on();
}

void CentralHolder::pass_hints_on()
{
    if (!m_pContent)
        return;
    m_min = m_pContent->minimumSize();
    m_max = m_pContent->maximumSize();
    m_policy = m_pContent->sizePolicy();
    setSizePolicy(m_policy);
    setMaximumSize(m_max);
    updateGeometry();
}

// The hints are read when the window's layout asks for them, and kept as what it last saw.
QSize CentralHolder::sizeHint() const
{
    if (!m_pContent)
        return QWidget::sizeHint();
    m_hint = m_pContent->sizeHint();
    return m_hint;
}

QSize CentralHolder::minimumSizeHint() const
{
    if (!m_pContent)
        return QWidget::minimumSizeHint();
    m_minHint = m_pContent->minimumSizeHint();
    // The content's own minimum counts as the window's layout would count it.
    return m_minHint.expandedTo(m_pContent->minimumSize());
}

bool CentralHolder::event(QEvent *event)
{
    // The content asks for a new layout of its parent: only a change of its hints concerns the
    // window.
    if (event->type() == QEvent::LayoutRequest && m_pContent) {
        if (m_pContent->sizeHint() != m_hint || m_pContent->minimumSizeHint() != m_minHint ||
            m_pContent->minimumSize() != m_min || m_pContent->maximumSize() != m_max ||
            m_pContent->sizePolicy() != m_policy)
            pass_hints_on();
        return true;
    }
    return QWidget::event(event);
}

void CentralHolder::resizeEvent(QResizeEvent *event)
{
    if (m_pContent)
        m_pContent->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}
