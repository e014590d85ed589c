#include "addjiankong.h"
#include "ui_addjiankong.h"

#include "broker_settings.h"
#include "joinable_thread.h"
#include "jiankongshezhi.h"
#include "order_functions.h"
#include "positions.h"
#include "qzidongjiankong.h"
#include "table_cells.h"

#include <QDebug>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <memory>

addjiankong::addjiankong(qzidongjiankong *page, QWidget *parent)
    : QWidget(parent), ui(new Ui::addjiankong), m_pLog(page ? page->model() : nullptr)
{
    ui->setupUi(this);
    installEventFilter(this);
    m_tableWidget = ui->tableWidget;
    setup_table();
    m_tableWidget->setHorizontalHeaderLabels({QStringLiteral("证券代码"), QStringLiteral("证券名称"),
                                              QStringLiteral("可卖数量"), QStringLiteral("成本价")});
    m_pSheZhi = new jiankongshezhi(this, page);
    // The form places its widgets at fixed positions: squeezed by the layout it would cut off
    // its right-hand group and its bottom buttons, so it keeps room for all of them and the
    // window grows to show them beside the positions.
    const QRect used = m_pSheZhi->childrenRect();
    m_pSheZhi->setMinimumSize(used.right() + 12, used.bottom() + 10);
    ui->verticalLayout->addWidget(m_pSheZhi);
    resize(size().expandedTo(sizeHint()));
    m_pSheZhi->m_lineEditCode->setFocus(Qt::OtherFocusReason);
}

addjiankong::~addjiankong()
{
    if (m_pSync) {
        m_pSync->join();
        delete m_pSync;
        m_pSync = nullptr;
    }
    delete m_pSheZhi;
    m_pSheZhi = nullptr;
    delete ui;
}

void addjiankong::setup_table()
{
    style_table_view(m_tableWidget);
    for (int c = 0; c < 4; ++c)
        m_tableWidget->setColumnWidth(c, 80);
}

bool addjiankong::sync_running() const { return m_pSync && m_pSync->isRunning(); }

void addjiankong::on_pushButton_clicked()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    if (sync_running())
        return;
    if (m_pSync) {
        m_pSync->join();
        delete m_pSync;
        m_pSync = nullptr;
    }
    // the terminal can take seconds; the 769,552-byte record lives on the heap
    const QByteArray title = quanshang_title();
    QPointer<addjiankong> self(this);
    // the page outlives this window, which waits for the thread
    JianKongModel *log = m_pLog;
    m_pSync = JoinableThread::create([self, title, log] {
        std::shared_ptr<TableRecord> record(new TableRecord());
        const int result = Get_ChiCangInfo(record.get(), title.constData());
        // The sync writes the terminal's late words to the monitor's log (and so to the day's
        // history): the TDX positions read closes the pop-ups that stand, and what they said of
        // earlier orders, or of none, is news now, not the next order's. A late confirmation it
        // cancelled arms its row again, as when the monitor reads it.
        const QVector<EarlierNews> told = earlier_words();
        if (log)
            log->tell(told);
        QVector<QStringList> rows;
        if (result == 0)
            rows = positions_from_record(*record);
        QMetaObject::invokeMethod(
            self.data(),
            [self, result, rows] {
                if (!self)
                    return;
                if (result == 0)
                    self->fill_table(rows);
                emit self->positions_synced(result);
            },
            Qt::QueuedConnection);
    });
    m_pSync->start();
}

void addjiankong::fill_table(const QVector<QStringList> &rows)
{
    int n = 0;
    for (const QStringList &cells : rows) {
        m_tableWidget->insertRow(n);
        for (int c = 0; c < 4; ++c)
            m_tableWidget->setItem(n, c, new QTableWidgetItem(cells.value(c)));
        ++n;
    }
    qDebug() << "addjiankong::fill_table n:" << m_tableWidget->rowCount();
    while (m_tableWidget->rowCount() > n)
        m_tableWidget->removeRow(n);
}

bool addjiankong::held_quantity(const QString &code, QString *quantity) const
{
    for (int r = 0; r < m_tableWidget->rowCount(); ++r) {
        const QTableWidgetItem *item = m_tableWidget->item(r, 0);
        if (item && item->text() == code) {
            const QTableWidgetItem *q = m_tableWidget->item(r, 2);
            *quantity = q ? q->text() : QString();
            return true;
        }
    }
    return false;
}

void addjiankong::on_tableWidget_doubleClicked(const QModelIndex &index)
{
    const QTableWidgetItem *item = m_tableWidget->item(index.row(), 0);
    if (item)
        m_pSheZhi->m_lineEditCode->setText(item->text());
}

bool addjiankong::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        if (windowFlags() & Qt::WindowStaysOnTopHint) {
            setWindowFlag(Qt::WindowStaysOnTopHint, false);
            show();
        }
        lower();
        qDebug() << "eventFilter - QEvent::WindowDeactivate";
        return true;
    }
    return false;
}
