// The two windows of the classic panes: QKline (candles, volume, MACD) and QFline (intraday
// price, volume, KKT0). Each stacks its three panes, forwards a new code to them, reports a double
// click to the main window (which opens or hides the full-screen copy) and, while full screen,
// opens the keyboard wizard on a digit and leaves full screen on Escape.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QDialog;

class AutoGrid;
class KLineGrid;
class kVolumeGrid;
class macdGrid;
class FLineGrid3;
class fVolumeGrid;
class fkkt0;

// Makes the keyboard wizard (a dialog with the line edit "lineEdit") over a window; the shell
// installs it. While none is installed a digit opens nothing.
std::function<QDialog *(QWidget *parent)> &keyboard_wizard_factory();

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    // view: the number the window sends with its double click (4 K-line, 5 intraday).
    ChartWindow(int view, QWidget *parent);

    // The window's code and its three panes'.
    void setCode(const QString &code);
    int view() const { return m_nView; }

    QString code;
    int doubleClickCount = 0;

signals:
    void doubleClicked(int view, int full);

public slots:
    void updateView() { update(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void stack(AutoGrid *top, AutoGrid *middle, AutoGrid *bottom, int s1, int s2, int s3);
    virtual int wizardRightMargin() const = 0;
    virtual int wizardTextHeight() const = 0;

private:
    const int m_nView;
    AutoGrid *m_panes[3] = {};
};

class QKline : public ChartWindow {
    Q_OBJECT
public:
    explicit QKline(QWidget *parent = nullptr);

    KLineGrid *topPane = nullptr;
    kVolumeGrid *middlePane = nullptr;
    macdGrid *bottomPane = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    int wizardRightMargin() const override;
    int wizardTextHeight() const override;
};

class QFline : public ChartWindow {
    Q_OBJECT
public:
    explicit QFline(QWidget *parent = nullptr);
    void toggleFullScreen();

    FLineGrid3 *topPane = nullptr;
    fVolumeGrid *middlePane = nullptr;
    fkkt0 *bottomPane = nullptr;

protected:
    int wizardRightMargin() const override;
    int wizardTextHeight() const override;
};
