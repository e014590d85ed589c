/*
 * Shows one security's record in a fixed table and leads from there to the page of each indicator
 * family. A searched code goes to infoallThread by setSid and wake; its updateView signal leads to
 * fillTable, which rewrites the cells only when the record, code or name differs from what they
 * show. A double click finds the block's jump, checks that the target page exists and then moves
 * the page host there. The current tab index decides whether an answer is drawn and which view id
 * is published.
 */
#include "qinfoall.h"

#include "filled_grid_table_view.h"
#include "globals.h"
#include "infoall_nav.h"
#include "infoall_table.h"
#include "infoall_thread.h"
#include "list_family.h"
#include "list_page.h"
#include "page_host.h"
#include "qpage_base.h"
#include "shaped_text_delegate.h"
#include "sid_map.h"
#include "table_cells.h"
#include "view_ids.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

Qinfoall::Qinfoall(QWidget *parent) : QWidget(parent)
{
    m_pTabWidget = new QTabWidget;
    // Builds the button and the table that the connections below need, so it has to come before
    // them.
    initTab();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabWidget);
    layout->setContentsMargins(0, 2, 0, 0);
    // After the tab exists, so building it writes no view id.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &Qinfoall::tabcurrentChanged);

    m_pThread = new infoallThread(this);
    connect(m_pThread, &infoallThread::updateView, this, &Qinfoall::onUpdateView);
    m_pThread->start(QThread::InheritPriority);
    connect(m_pFindButton, &QPushButton::clicked, this, &Qinfoall::OnClickedFindSid);
    connect(m_pTableView, &QTableView::doubleClicked, this, &Qinfoall::RowDoubleClicked);
}

Qinfoall::~Qinfoall()
{
    // The thread was given this page, so it is stopped and waited for before the widgets and
    // models it reports to are destroyed.
    m_pThread->stop();
    m_pThread->join();
}

void Qinfoall::initTab()
{
    auto *tab = new QWidget;
    auto *row = new QHBoxLayout;
    row->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(new QLabel(QStringLiteral("SID:")));
    m_pLineEdit = new QLineEdit;
    // The code stays text throughout, so leading zeros such as in "000001" survive; the validator
    // and the length limit keep it to six digits at most.
    m_pLineEdit->setValidator(new QIntValidator(0, 999999, m_pLineEdit));
    m_pLineEdit->setMaxLength(6);
    m_pLineEdit->setFixedWidth(60);
    row->addWidget(m_pLineEdit);
    m_pFindButton = new QPushButton(QStringLiteral("查询"));
    m_pFindButton->setFixedWidth(60);
    row->addWidget(m_pFindButton);
    row->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pTableView = new FilledGridTableView;
    // The grid has a fixed size and the titles are ordinary cells in it, which is why setupTable
    // hides the horizontal header.
    m_pModel = new QStandardItemModel(INFOALL_ROWS, 18, this);
    setupTable(m_pTableView, m_pModel);
    initTableHead(m_pTableView, m_pModel);

    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    v->setContentsMargins(2, 0, 0, 0);
    v->addLayout(row);
    v->addWidget(m_pTableView);
    tab->setLayout(v);
    m_pTabWidget->addTab(tab, QStringLiteral("综合信息"));
}

void Qinfoall::setupTable(QTableView *view, QStandardItemModel *model)
{
    const int height = style_table_view(view);
    qDebug("Qinfoall::nheight = %d", height);
    view->setModel(model);
    // Each text laid out once: the table is painted whole on every visit.
    view->setItemDelegate(new ShapedTextDelegate(this));
    view->horizontalHeader()->setVisible(false);
    infoall_write_titles(model);
    view->resizeColumnsToContents();
}

void Qinfoall::initTableHead(QTableView *view, QStandardItemModel *model)
{
    infoall_write_headings(model);
    view->resizeColumnsToContents();
}

void Qinfoall::fillTable(QTableView *view, QStandardItemModel *model)
{
    // The code and the record it was answered for go together; before the first answer the
    // code to request is shown.
    QString code = m_pThread->infoSid();
    if (code.isEmpty())
        code = m_pThread->sid();
    QString name;
    if (list_connection_open()) {
        // Starts zeroed, so sid_info_name reads defined bytes even where the search writes
        // nothing.
        SidInfo info{};
        const QByteArray key = code.toLatin1();
        find_sid_info(key.constData(), &info);
        name = sid_info_name(info);
    }
    const INFOALL_DATA record = m_pThread->info();
    // The thread answers every few seconds, mostly with what the table shows already: the same
    // record written again would only size every column again.
    const QString displayCode = sid8_to_sid6(code);
    // The record is compared as raw bytes, followed by code and name. The zero byte between them
    // keeps "12" with "3" apart from "1" with "23".
    QByteArray shown(reinterpret_cast<const char *>(&record), int(sizeof record));
    shown += displayCode.toUtf8() + '\0' + name.toUtf8();
    // m_shownValues describes m_pModel alone, so a different model is written without this
    // shortcut.
    if (model == m_pModel && shown == m_shownValues)
        return;
    if (model == m_pModel)
        m_shownValues = shown;
    infoall_write_values(model, record, displayCode, name);
    view->resizeColumnsToContents();
    // From the first fill on, the header sizes the columns by their contents, and the user can no
    // longer drag them.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void Qinfoall::onUpdateView()
{
    if (m_nTabIndex == 0)
        fillTable(m_pTableView, m_pModel);
    qDebug("Qinfoall::onUpdateView()");
}

void Qinfoall::OnClickedFindSid()
{
    const QString text = m_pLineEdit->text();
    if (text.size() != 6)
        return;
    m_pThread->setSid(sid6_to_sid8(text));
    m_pThread->wake();
}

void Qinfoall::RowDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A click anywhere in a block is led to the row that holds its values, whose column 1 is the
    // code.
    const int r = infoall_value_row(index.row());
    const QString shown = m_pModel->index(r, 1).data().toString();
    // A title row, or a value row not filled yet.
    if (shown == QLatin1String("SID") || shown.isEmpty())
        return;
    const InfoallJump *jump = infoall_jump(r);
    PageHost *host = page_host();
    if (!jump || !host)
        return;
    QpageBase *container = host->page_container(jump->page);
    // A missing page gives -1 and a tab that is not a ListPage gives null. These lookups finish
    // before the host is touched, so a failed one leaves the user where they are.
    const int tab = container ? container->tab_index_of_place(jump->tab) : -1;
    auto *target = tab >= 0 ? qobject_cast<ListPage *>(container->m_pTabWidget->widget(tab)) : nullptr;
    if (!target)
        return;
    const QString key = sid6_to_sid8(shown);
    // A negative dateColumn marks a block without a date; the history is then opened with an empty
    // one.
    const QString date = jump->dateColumn >= 0 ? m_pModel->index(r, jump->dateColumn).data().toString() : QString();
    host->set_toolbutton_selected(jump->page);
    host->page_stack()->setCurrentIndex(jump->page);
    container->m_pTabWidget->setCurrentIndex(tab);
    // Also when the tab was current already: that writes the view id and wakes the list.
    container->tabcurrentChanged(tab);
    infoall_open_history(*jump, target, key, date);
    qDebug("Qinfoall::RowDoubleClicked() %d %s", r, key.toLatin1().constData());
}

void Qinfoall::OnClickedFindSid_2()
{
    if (!m_pLineEdit_2 || !m_pModel_2 || !m_pTableView_2)
        return;
    const QString text = m_pLineEdit_2->text();
    if (text.size() != 6)
        return;
    // The search goes on after a hit, so if a code occurs twice the last row with it ends up
    // current.
    for (int r = 0; r < m_pModel_2->rowCount(); ++r) {
        const QModelIndex cell = m_pModel_2->index(r, 0);
        if (cell.data().toString() == text) {
            m_pTableView_2->setCurrentIndex(cell);
            m_pTableView_2->setFocus(Qt::OtherFocusReason);
        }
    }
}

void Qinfoall::RowDoubleClicked_2(const QModelIndex &index)
{
    if (!m_pModel_2 || !index.isValid())
        return;
    const QString key = sid6_to_sid8(m_pModel_2->index(index.row(), 0).data().toString());
    // The old history is emptied before the thread is woken, so one stock's days are not shown as
    // another's.
    if (m_pModelHis)
        m_pModelHis->removeRows(0, m_pModelHis->rowCount());
    m_pThread->m_strSidHis = key;
    m_pThread->wake();
    m_pTabWidget->setCurrentIndex(2);
}

void Qinfoall::tabcurrentChanged(int index)
{
    m_nTabIndex = index;
    // Tabs 0 to 2 map to consecutive view ids, so index 2 gives VIEW_INFOALL + 2. The -1 of a tab
    // widget without tabs leaves the id alone.
    if (index >= 0 && index <= 2)
        g_nCurrentViewID = VIEW_INFOALL + index;
    qDebug() << g_nCurrentViewID.load() << " - Qinfoall::tabcurrentChanged - " << index;
    m_pThread->wake();
}

void Qinfoall::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_pTabWidget->currentIndex() == 0)
            OnClickedFindSid();
        else if (m_pTabWidget->currentIndex() == 1)
            OnClickedFindSid_2();
    }
    qDebug("Qinfoall::keyPressEvent %d", key);
    // Accepting the event keeps it from travelling on to the parent widget, also for keys that do
    // nothing here.
    event->accept();
}
