#include "first_show.h"
#include "qpage_base.h"
#include "view_ids.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A child that counts the resize events it gets: a first show must not lay it out again.
class Counting : public QLabel {
public:
    using QLabel::QLabel;
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ++resizes;
        QLabel::resizeEvent(event);
    }
};

// A window whose stack shows a first page and hides a second one with a laid-out child.
struct StackWindow {
    QWidget top;
    QStackedWidget *stack = new QStackedWidget(&top);
    QWidget *shown = new QWidget;
    QWidget *hidden = new QWidget;
    Counting *child = new Counting(QStringLiteral("日期 12.34 首次"), hidden);

    StackWindow()
    {
        (new QVBoxLayout(&top))->addWidget(stack);
        auto *layout = new QVBoxLayout(hidden);
        layout->setContentsMargins(7, 5, 3, 2);
        layout->addWidget(child);
        child->setStyleSheet(QStringLiteral("QLabel { background: #e0f0ff; border: 2px solid #204080; }"));
        stack->addWidget(shown);
        stack->addWidget(hidden);
        top.resize(420, 260);
    }
};

}  // namespace

class TstFirstShow : public QObject {
    Q_OBJECT
private slots:
    void readiedPageShowsAsAnUnreadiedOne();
    void nothingToDo();
    void pageStepsWalkItsHiddenTabs();
};

void TstFirstShow::readiedPageShowsAsAnUnreadiedOne()
{
    StackWindow readied, plain;
    for (StackWindow *w : {&readied, &plain}) {
        w->top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->top));
    }

    QVERIFY(ready_for_first_show(readied.hidden, FirstShowPart::Layout));
    // Laid out in the rectangle the stack shows its pages in, and still hidden.
    QCOMPARE(readied.hidden->geometry(), readied.shown->geometry());
    QCOMPARE(readied.child->geometry(), readied.hidden->rect().adjusted(7, 5, -3, -2));
    QCOMPARE(readied.child->resizes, 1);
    QVERIFY(readied.hidden->isHidden());
    QVERIFY(!readied.hidden->isVisible());
    QCOMPARE(readied.stack->currentWidget(), readied.shown);
    QVERIFY(ready_for_first_show(readied.hidden, FirstShowPart::Paint));
    QVERIFY(readied.hidden->isHidden());

    for (StackWindow *w : {&readied, &plain}) {
        w->stack->setCurrentWidget(w->hidden);
        QCoreApplication::processEvents();
    }
    // The show found the layout done, and paints what a page never readied paints.
    QCOMPARE(readied.child->resizes, 1);
    QCOMPARE(readied.child->geometry(), plain.child->geometry());
    QCOMPARE(readied.hidden->grab().toImage(), plain.hidden->grab().toImage());
}

void TstFirstShow::nothingToDo()
{
    StackWindow w;
    // The window is not on screen yet.
    QVERIFY(!ready_for_first_show(w.hidden, FirstShowPart::Layout));
    QVERIFY(!ready_for_first_show(nullptr, FirstShowPart::Paint));
    w.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    // On screen already.
    QVERIFY(!ready_for_first_show(w.shown, FirstShowPart::Paint));
    // No area to lay out or paint.
    QWidget empty(&w.top);
    empty.hide();
    empty.setGeometry(0, 0, 0, 0);
    QVERIFY(!ready_for_first_show(&empty, FirstShowPart::Paint));
}

void TstFirstShow::pageStepsWalkItsHiddenTabs()
{
    QWidget top;
    auto *stack = new QStackedWidget(&top);
    (new QVBoxLayout(&top))->addWidget(stack);
    stack->addWidget(new QWidget);
    auto *page = new QpageBase(PAGE_2, stack);
    stack->addWidget(page);
    page->m_pTabWidget = new QTabWidget(page);
    QList<Counting *> tabs;
    for (int i = 0; i < 3; ++i) {
        tabs << new Counting(QString::number(i));
        page->m_pTabWidget->addTab(tabs.last(), QString::number(i));
    }
    (new QVBoxLayout(page))->addWidget(page->m_pTabWidget);
    top.resize(400, 300);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    // The page (with the tab it shows) and its two other tabs, two parts each.
    int steps = 0;
    while (page->first_show_step())
        ++steps;
    QCOMPARE(steps, 6);
    for (Counting *tab : tabs) {
        QCOMPARE(tab->resizes, 1);
        QCOMPARE(tab->size(), tabs[0]->size());
        QVERIFY(!tab->isVisible());
    }
    QVERIFY(!page->first_show_step());
}

QTEST_MAIN(TstFirstShow)
#include "tst_first_show.moc"
