// The fuel-tank page "油箱": two engine gauges side by side (the Shanghai index on the left, the
// security the user asks for on the right) and a column with the code box, the query button, the
// date box and a calendar. It hands each query to its fadongjiThread and draws what the thread's
// last successful answer holds.
#pragma once
#include "fadongji_gauge.h"

#include <QWidget>

class QCalendarWidget;
class QFaDongJi;
class QLineEdit;
class QPushButton;
class fadongjiThread;

class QYouXiang : public QWidget {
    Q_OBJECT
public:
    explicit QYouXiang(QWidget *parent = nullptr);
    ~QYouXiang() override;

    // Draws the ten fuel-tank cells / the ten power columns from the page's values.
    void updateYouXiang();
    void updateGongHao();

    QFaDongJi *m_pLeft = nullptr;
    QFaDongJi *m_pRight = nullptr;
    QPushButton *m_pFindButton = nullptr;
    float m_youxiang[2][FADONGJI_COLUMNS];
    int m_blink[2][FADONGJI_COLUMNS];
    float m_gonghao[2][FADONGJI_COLUMNS];
    QLineEdit *m_pSidEdit = nullptr;
    QLineEdit *m_pDateEdit = nullptr;
    fadongjiThread *m_pThread = nullptr;
    QCalendarWidget *m_pCalendar = nullptr;
    int m_nTimerId = 0;

public slots:
    void OnClickedFindSid();
    void onUpdateView();
    void radioChange();
    void selectedDateChanged();

protected:
    void timerEvent(QTimerEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void takeGauge(int side, const FADONGJI_GAUGE &gauge);
};
