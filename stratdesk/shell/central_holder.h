// The main window's central widget: holds the page stack at its own size and hands the stack's
// size hints to the window's layout. Without it every page or tab switch re-laid-out the whole
// window, measuring each dock again, although the stack's hints do not depend on the page
// shown; the holder passes a geometry change up only when the stack's hints really changed.
#pragma once
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

class CentralHolder : public QWidget {
    Q_OBJECT
public:
    explicit CentralHolder(QWidget *parent);
    // The widget held, made with the holder as its parent (so it is not moved once built).
    void set_content(QWidget *content);
    // Hands the content's hints to the window's layout now (hints that changed while the
    // window was hidden, when no layout request reaches the holder).
    void pass_hints_on();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_pContent = nullptr;
    mutable QSize m_hint, m_minHint;  // as the window's layout last read them
    QSize m_min, m_max;
    QSizePolicy m_policy;
};
