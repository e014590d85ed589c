#include "qak.h"

#include "ak_list.h"
#include "list_family.h"
#include "polled_page.h"
#include "sid_map.h"
#include "table_cells.h"

#include <QDebug>
#include <QStandardItemModel>
#include <QTableView>

void fill_ak_rows(QStandardItemModel *model, const AK_DATA *rows, const std::function<QString(const QString &)> &name)
{
    for (int r = 0; r < AK_ROWS; ++r) {
        for (int k = 0; k < AK_PICKS; ++k) {
            QString code = QString::number(rows[r].picks[k].code);
            const QString sname = name ? name(code) : QString();
            if (code.size() == 8)
                code = sid8_to_sid6(code);
            model->setItem(r, 2 * k + 1, new QStandardItem(code));
            model->setItem(r, 2 * k + 2, new QStandardItem(sname));
        }
        set_cell_int(model, rows[r].picks[0].date, r, 11);
    }
}

QAk::QAk(QWidget *parent) : PolledPage(parent)
{
    clear_ak_list();
    initTab();
    startThread(new QAkThread(this));
}

void QAk::setupTable(QTableView *view, QStandardItemModel *model)
{
    QStringList labels{QString()};
    for (int k = 0; k < AK_PICKS; ++k)
        labels << QStringLiteral("证券代码") << QStringLiteral("证券名称");
    labels << QStringLiteral("日期");
    model->setHorizontalHeaderLabels(labels);
    view->setModel(model);
    const int height = style_table_view(view);
    qDebug("QAk::nheight = %d", height);
    view->setColumnWidth(0, 60);
    for (int c = 1; c <= 10; ++c)
        view->setColumnWidth(c, 80);
    for (int r = 0; r < AK_ROWS; ++r)
        model->setItem(r, 0, new QStandardItem(QStringLiteral("AK%1").arg(r + 1)));
}

void QAk::initTab()
{
    auto *view = new QTableView;
    m_pModel = new QStandardItemModel(this);
    setupTable(view, m_pModel);
    frameViews({view});
}

void QAk::fillTable(QStandardItemModel *model)
{
    if (!list_connection_open())
        return;
    AK_DATA rows[AK_ROWS];
    if (!ak_family().copyToday(rows))
        return;
    fill_ak_rows(model, rows, sid_name_of_key);
}

void QAk::onUpdateView()
{
    fillTable(m_pModel);
    qDebug("QAk::onUpdateView()");
}
