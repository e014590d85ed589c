/*
 * Builds the two three-pane chart windows and handles the input they share. The base class keeps
 * the panes in an array filled by stack, and setCode passes a new code on through that array.
 * Double clicks and Escape do not change the window here; they are emitted as a signal that
 * carries the view number and the full-screen state. A digit typed in full screen opens the dialog
 * made by the installed factory, placed with margins that the derived windows read from their
 * panes.
 */
#include "chart_windows.h"

#include "fkkt0.h"
#include "fline_grid.h"
#include "fvolume_grid.h"
#include "kline_grid.h"
#include "volume_macd_grid.h"

#include <QDebug>
#include <QDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QVBoxLayout>

// Returning a reference lets the caller install a factory by plain assignment. The function-local
// static is built on first use, so it is ready even during static initialisation.
std::function<QDialog *(QWidget *parent)> &keyboard_wizard_factory()
{
    static std::function<QDialog *(QWidget *parent)> factory;
    return factory;
}

ChartWindow::ChartWindow(int view, QWidget *parent) : QWidget(parent), code(QStringLiteral("399300")), m_nView(view) {}

// A derived constructor must call this once, after creating its panes: until then m_panes holds
// null pointers, which setCode would dereference. The numbers are stretch factors, so 2, 1, 1
// gives the top pane half the height.
void ChartWindow::stack(AutoGrid *top, AutoGrid *middle, AutoGrid *bottom, int s1, int s2, int s3)
{
    m_panes[0] = top;
    m_panes[1] = middle;
    m_panes[2] = bottom;
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addWidget(top, s1);
    layout->addWidget(middle, s2);
    layout->addWidget(bottom, s3);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("background-color: rgba(255,0,0,255)"));
}

void ChartWindow::setCode(const QString &c)
{
    code = c;
    update();
    for (AutoGrid *pane : m_panes) {
        // The code changes and a repaint is queued; the bars in win.series are not reloaded here.
        pane->win.code = c;
        pane->update();
    }
}

void ChartWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    qDebug() << "QKline::mouseDoubleClickEvent: sssssssssssssssssssss";
    // Counted before the signal goes out, so a slot that calls toggleFullScreen sees 1 on the
    // first double click.
    ++doubleClickCount;
    emit doubleClicked(m_nView, isFullScreen() ? 1 : 0);
}

void ChartWindow::keyPressEvent(QKeyEvent *event)
{
    if (!isFullScreen()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        emit doubleClicked(m_nView, 1);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        qDebug() << "Qt::Key_0---33333";
        QDialog *dialog = keyboard_wizard_factory() ? keyboard_wizard_factory()(this) : nullptr;
        if (dialog) {
            // With this attribute exec deletes the dialog before it returns, so the pointer must
            // not be used afterwards.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->move(x() + width() - dialog->width() - wizardRightMargin(),
                         height() - 4 * wizardTextHeight() - dialog->height());
            // The digit that opened the dialog becomes its first character: Key_7 - Key_0 is 7,
            // which gives '7'.
            if (QLineEdit *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit")))
                edit->setText(QString(QChar('0' + (key - Qt::Key_0))));
            if (dialog->exec() == QDialog::Accepted)
                qDebug() << "dialog->exec() == QDialog::Accepted";
            else
                qDebug() << "dialog->exec() == QDialog::00000";
        }
    }
    QWidget::keyPressEvent(event);
}

QKline::QKline(QWidget *parent) : ChartWindow(4, parent)
{
    topPane = new KLineGrid(this);
    middlePane = new kVolumeGrid(this);
    bottomPane = new macdGrid(this);
    stack(topPane, middlePane, bottomPane, 2, 1, 1);
    connect(topPane, &KLineGrid::updateView, this, &QKline::updateView);
}

void QKline::keyPressEvent(QKeyEvent *event)
{
    qDebug() << "QKline::keyPressEvent---99999999999999999999";
    ChartWindow::keyPressEvent(event);
}

int QKline::wizardRightMargin() const { return topPane->rightMargin; }
int QKline::wizardTextHeight() const { return bottomPane->textHeight; }

QFline::QFline(QWidget *parent) : ChartWindow(5, parent)
{
    topPane = new FLineGrid3(this);
    middlePane = new fVolumeGrid(this);
    // The top pane has to exist first, because both lower panes take its label width as their left
    // margin.
    middlePane->setLeftMargin(topPane->leftLabelWidth);
    bottomPane = new fkkt0(this);
    bottomPane->setLeftMargin(topPane->leftLabelWidth);
    stack(topPane, middlePane, bottomPane, 5, 1, 2);
}

void QFline::toggleFullScreen()
{
    // An odd click count means full screen, an even one the normal window. Changing the window
    // flags hides a widget in Qt, so a show call must follow.
    if (doubleClickCount % 2 == 1) {
        setWindowFlags(Qt::Dialog);
        showFullScreen();
    } else {
        setWindowFlags(Qt::SubWindow);
        showNormal();
    }
}

int QFline::wizardRightMargin() const { return topPane->rightMargin; }
int QFline::wizardTextHeight() const { return bottomPane->textHeight; }
