/*
 * Shows two gauges side by side and keeps them current from one background thread. A query made
 * from the code and date boxes goes to the thread through setQuery and wake, and the thread's
 * updateView signal brings control back to onUpdateView. That slot stores clamped values in arrays
 * indexed by side (0 left, 1 right) and column, and the drawing methods read those arrays. The
 * blink timer and a resize can therefore redraw without asking the thread again.
 */
#include "qyouxiang.h"

#include "cached_calendar.h"
#include "fadongji_thread.h"
#include "msgbox.h"
#include "qfadongji.h"
#include "sid_map.h"
#include "view_ids.h"

#include <QCalendarWidget>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimerEvent>
#include <QVBoxLayout>

QYouXiang::QYouXiang(QWidget *parent) : QWidget(parent)
{
    m_nTimerId = startTimer(500, Qt::CoarseTimer);
    // The arrays get drawable values here because a resize or a timer tick can draw the cells
    // before the thread has answered for the first time.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
            m_youxiang[side][i] = YOUXIANG_MAX;
            m_blink[side][i] = 1;
            m_gonghao[side][i] = 0.0f;
        }

    m_pLeft = new QFaDongJi;
    m_pRight = new QFaDongJi;

    auto *sidLabel = new QLabel(QStringLiteral("SID:"));
    m_pSidEdit = new QLineEdit(QStringLiteral("399300"));
    // The validator accepts shorter numbers too, such as "12", so OnClickedFindSid still has to
    // check for six characters.
    m_pSidEdit->setValidator(new QIntValidator(0, 999999, m_pSidEdit));
    m_pSidEdit->setMaxLength(6);
    m_pFindButton = new QPushButton(QStringLiteral("查询"));
    auto *dateLabel = new QLabel(QStringLiteral("日期:"));
    m_pDateEdit = new QLineEdit(QStringLiteral("0"));

    m_pCalendar = new CachedCalendar;
    m_pCalendar->setMinimumDate(QDate(1900, 1, 1));
    m_pCalendar->setMaximumDate(QDate(3000, 1, 1));
    m_pCalendar->setGridVisible(true);
    m_pCalendar->setFirstDayOfWeek(Qt::Monday);
    // Connected after the date range is set, since a selection change starts a query and m_pThread
    // does not exist at this point.
    connect(m_pCalendar, &QCalendarWidget::selectionChanged, this, &QYouXiang::selectedDateChanged);

    auto *column = new QVBoxLayout;
    column->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(sidLabel);
    column->addWidget(m_pSidEdit);
    column->addWidget(m_pFindButton);
    column->addWidget(dateLabel);
    column->addWidget(m_pDateEdit);
    column->addWidget(m_pCalendar);
    column->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_pLeft, 2);
    layout->addWidget(m_pRight, 2);
    layout->addLayout(column, 1);
    layout->setContentsMargins(15, 10, 15, 0);

    connect(m_pFindButton, &QPushButton::clicked, this, &QYouXiang::OnClickedFindSid);

    m_pThread = new fadongjiThread(this);
    connect(m_pThread, &fadongjiThread::updateView, this, &QYouXiang::onUpdateView);
    // The first query is set before the thread starts, so its first run finds one. Its date is 0,
    // matching the "0" in the date box.
    m_pThread->setQuery(make_fadongji_query(QByteArrayLiteral("20399300"), 0));
    m_pThread->start(QThread::InheritPriority);
}

// The thread is a child of this page, and a QThread must not be destroyed while it runs. It is
// stopped and joined here, before the base destructor deletes the children.
QYouXiang::~QYouXiang()
{
    m_pThread->stop();
    m_pThread->join();
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
}

void QYouXiang::OnClickedFindSid()
{
    const QString code = m_pSidEdit->text();
    if (code.size() != 6) {
        msg_warning(this, tr("证券代码长度不是6位"));
        return;
    }
    const QString dateText = m_pDateEdit->text();
    // The initial "0" is refused here too; a query by button works once onUpdateView has put a
    // full date in the box or the user has entered one.
    if (dateText.size() != 8) {
        msg_warning(this, tr("日期长度不是8位"));
        return;
    }
    const int32_t date = dateText.toInt();  // 0 when not a number
    const QByteArray key = sid6_to_sid8(code).toLatin1();
    // The query is stored before the wake, so the woken thread finds the new one.
    m_pThread->setQuery(make_fadongji_query(key, date));
    m_pThread->wake();
}

void QYouXiang::takeGauge(int side, const FADONGJI_GAUGE &gauge)
{
    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        m_youxiang[side][i] = clamp_youxiang(gauge.columns[i].youxiang);
        m_gonghao[side][i] = clamp_gonghao(gauge.columns[i].gonghao);
    }
}

void QYouXiang::onUpdateView()
{
    qDebug("QYouXiang::onUpdateView()++++");
    // Both sides are filled from this one local record, so the titles and cells of a redraw belong
    // to the same answer.
    const FADONGJI_DATA record = m_pThread->shown();

    takeGauge(0, record.gauges[0]);
    m_pLeft->m_pYouXiangBox->setTitle(QStringLiteral("999999 日期-%1").arg(record.gauges[0].date));
    m_pLeft->m_pGongHaoBox->setTitle(QStringLiteral("999999 功耗"));

    const FADONGJI_GAUGE &right = record.gauges[1];
    takeGauge(1, right);
    const QString code = gauge_display_code(right);
    m_pRight->m_pYouXiangBox->setTitle(QStringLiteral("%1 日期-%2").arg(code).arg(right.date));
    m_pRight->m_pGongHaoBox->setTitle(QStringLiteral("%1 功耗").arg(code));

    // The answer's date replaces only the initial "0"; a date that was typed or picked stays as it
    // is when later answers arrive.
    if (m_pDateEdit->text() == QLatin1String("0"))
        m_pDateEdit->setText(QString::number(right.date));

    updateYouXiang();
    updateGongHao();
}

void QYouXiang::radioChange() {}

// Picking a day queries at once: 5 January 2024 becomes "20240105", which has the eight characters
// OnClickedFindSid asks for. The code box is still checked there.
void QYouXiang::selectedDateChanged()
{
    m_pDateEdit->setText(m_pCalendar->selectedDate().toString(QStringLiteral("yyyyMMdd")));
    OnClickedFindSid();
}

void QYouXiang::updateYouXiang()
{
    QFaDongJi *gauges[2] = {m_pLeft, m_pRight};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < FADONGJI_COLUMNS; ++i)
            set_youxiang_cell(m_youxiang[side][i], m_blink[side][i], gauges[side]->m_pYouXiang[i],
                              gauges[side]->m_pYouXiangLayout[i]);
}

void QYouXiang::updateGongHao()
{
    QFaDongJi *gauges[2] = {m_pLeft, m_pRight};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < FADONGJI_COLUMNS; ++i)
            set_gonghao_cell(m_gonghao[side][i], gauges[side]->m_pGongHaoUp[i], gauges[side]->m_pGongHaoDown[i],
                             gauges[side]->m_pGongHaoUpLayout[i], gauges[side]->m_pGongHaoDownLayout[i]);
}

void QYouXiang::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerId)
        return QWidget::timerEvent(event);
    // The blink runs while this page is the view on screen.
    if (g_nCurrentViewID.load() != VIEW_YOUXIANG)
        return;
    // The flags all start at 1 and flip together, so the cells of both gauges blink in step, one
    // full cycle taking two ticks or about a second. The power columns take no blink flag and are
    // not redrawn here.
    for (auto &side : m_blink)
        for (int &flag : side)
            flag = flag ? 0 : 1;
    updateYouXiang();
}

void QYouXiang::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OnClickedFindSid();
    qDebug("QYouXiang::keyPressEvent");
    // Accepting the event keeps the key from going on to the parent widget.
    event->accept();
}

void QYouXiang::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateYouXiang();
    updateGongHao();
}
