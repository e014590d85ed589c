/*
 * Finds securities by part of their code and passes the chosen one on. Each change of the text
 * rebuilds the list through findstock_rows(). Enter runs chooseCurrent(), which cuts the code back
 * out of the row text, emits codeChosen() and tells the chart host, before the dialog is accepted.
 * The row format therefore ties the two functions together.
 */
#include "findstockdlg.h"

#include "dat_files.h"
#include "fractal_host.h"
#include "globals.h"
#include "sid_map.h"
#include "ui_findstockdlg.h"

#include <QDebug>
#include <QIntValidator>
#include <QKeyEvent>
#include <QScrollBar>
#include <mutex>

QStringList findstock_rows(const QString &typed)
{
    QStringList rows;
    if (!g_pclient_handle.load())
        return rows;
    // Held over the test of the pointer and the whole scan, so both see the same mapping.
    std::lock_guard<std::mutex> lock(g_mapSid_mutex);
    if (!g_pModuleSid)
        return rows;
    for (int i = 0; i < SID_INFO_COUNT; ++i) {
        const SidInfo &info = g_pModuleSid[i];
        const QString sid = sid_info_sid(info);
        if (sid.size() < 8)
            continue;
        const QString code = sid8_to_sid6(sid);
        // Matches anywhere in the code: "99" finds "999999" as well as "399001". An empty text
        // matches every code.
        if (!code.contains(typed))
            continue;
        // The 6-digit code must stay in front: chooseCurrent() takes the first 6 characters of the
        // row as the code.
        rows << code + QStringLiteral("          ") + sid_info_name(info);
    }
    return rows;
}

QString findstock_index_code(const QString &code)
{
    if (code.startsWith(QLatin1Char('0')))
        return QStringLiteral("399001");
    if (code.startsWith(QLatin1Char('3')))
        return QStringLiteral("399006");
    return QStringLiteral("999999");
}

findstockDlg::findstockDlg(QWidget *parent) : QDialog(parent), ui(new Ui::findstockDlg), m_pParent(parent)
{
    // Creates the widgets used below and connects on_lineEdit_textChanged() by its name, so
    // renaming the slot or the line edit would cut the connection.
    ui->setupUi(this);
    m_pEdit = ui->lineEdit;
    m_pList = ui->listWidget;
    m_pEdit->setMaxLength(6);
    m_pEdit->setValidator(new QIntValidator(0, 999999, this));
    QFont listFont = m_pList->font();
    listFont.setPixelSize(15);
    m_pList->setFont(listFont);
    m_pList->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar{background-color:rgb(255, 255, 255);}"));
}

findstockDlg::~findstockDlg() { delete ui; }

void findstockDlg::on_lineEdit_textChanged(const QString &text)
{
    qDebug() << "findstockDlg::on_lineEdit_textChanged" << text;
    m_pList->clear();
    m_pList->addItems(findstock_rows(text));
    // Selects the best candidate at hand, so Enter works without an arrow key; with no rows there
    // is still no current item.
    m_pList->setCurrentRow(0);
}

void findstockDlg::chooseCurrent()
{
    QListWidgetItem *item = m_pList->currentItem();
    if (!item) {
        m_code.clear();
        return;
    }
    m_code = item->text().left(6);
    const QString index = findstock_index_code(m_code);
    emit codeChosen(m_code, index);
    // The index goes first here, the other way round than in codeChosen(). Without a host only the
    // signal tells of the choice.
    if (FractalHost *host = fractal_host())
        host->showCodes(index, m_code);
}

void findstockDlg::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        qDebug() << "findstockDlg::Key_Enter";
        chooseCurrent();
        // Accepts after Enter on an empty list too; the code is then empty and codeChosen() was
        // not emitted.
        accept();
        break;
    case Qt::Key_Up:
        qDebug() << "findstockDlg::Key_Up";
        if (m_pList->currentRow() > 0)
            m_pList->setCurrentRow(m_pList->currentRow() - 1);
        break;
    case Qt::Key_Down:
        qDebug() << "findstockDlg::Key_Down";
        if (m_pList->currentRow() < m_pList->count() - 1)
            m_pList->setCurrentRow(m_pList->currentRow() + 1);
        break;
    case Qt::Key_Left:
        qDebug() << "findstockDlg::Key_Left";
        break;
    case Qt::Key_Right:
        qDebug() << "findstockDlg::Key_Right";
        break;
    case Qt::Key_Escape:
        qDebug() << "findstockDlg::Qt::Key_Escape---";
        close();
        break;
    default:
        if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
            qDebug() << "findstockDlg::Qt::Key_0---";
        break;
    }
    // Goes past QDialog's own handler, which would act on Enter and Escape a second time.
    QWidget::keyPressEvent(event);
}
