/*
 * Shows one model's picks for one buy date as a nine-column table. A refresh by date looks the
 * history record up in the cache and passes it to the same row builder that a caller already
 * holding a record uses, so both ways give the same rows. The rows are gathered apart from the
 * view and handed to the model in one call, after which the columns are fitted.
 */
#include "qzonghexiaolv_gegu.h"

#include "filled_grid_table_view.h"
#include "list_column_fit.h"
#include "list_table_model.h"
#include "records/zonghe_xiaolv.h"
#include "sid_map.h"
#include "table_cells.h"
#include "zonghe_xiaolv_family.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

QZongHeXiaoLv_GeGu::QZongHeXiaoLv_GeGu(QWidget *parent, QAbstractItemDelegate *cellDelegate) : QWidget(parent)
{
    m_pTableView = new FilledGridTableView(this);
    if (cellDelegate)
        m_pTableView->setItemDelegate(cellDelegate);
    m_pModel = new ListTableModel({QStringLiteral("SID"), QStringLiteral("sname"), QStringLiteral("模型"),
                                   QStringLiteral("买入价"), QStringLiteral("收盘价"), QStringLiteral("买入日期"),
                                   QStringLiteral("最新价"), QStringLiteral("日期"), QStringLiteral("累积涨幅")},
                                  this);
    // The model is set before the columns are sized, because with no rows yet the sizing has only
    // its headers to work from.
    m_pTableView->setModel(m_pModel);
    style_table_view(m_pTableView);
    m_pTableView->resizeColumnsToContents();
    m_pTableView->verticalHeader()->setVisible(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTableView);
}

QZongHeXiaoLv_GeGu::~QZongHeXiaoLv_GeGu() = default;

void QZongHeXiaoLv_GeGu::refresh(int model, int buyDate)
{
    m_pModel->clearRows();
    fillTable(m_pTableView, m_pModel, model, buyDate);
}

void QZongHeXiaoLv_GeGu::fillTable(QTableView *, ListTableModel *, int modelIndex, int buyDate)
{
    // The record is all zero before the lookup, so a field the lookup does not write reaches
    // fillFrom as zero.
    auto blob = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(blob.get(), 0, sizeof *blob);
    lookup_zonghe_xiaolv_his(buyDate, blob.get());
    fillFrom(*blob, modelIndex);
}

void QZongHeXiaoLv_GeGu::fillFrom(const ZONGHE_XIAOLV_HIS_DATA &blob, int m)
{
    const QString modelName = zonghe_model_name(m);
    const int n = zonghe_day_count(blob);
    // The days run up to index n - 1, so with n = 3 the date is days[2].date; with no days it is
    // 0.
    const int latestDate = n > 0 ? blob.days[n - 1].date : 0;
    // A model index out of range gives a count of 0, so gegu is not indexed with it and the table
    // ends up without rows.
    const int count = m >= 0 && m < ZONGHE_MODELS ? zonghe_gegu_count(blob, m) : 0;
    ListRows rows(9);
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        const ZONGHE_XIAOLV_GEGU_DATA &g = blob.gegu[m][r];
        const QByteArray key = QByteArray::number(g.sid);
        rows.addRow();
        rows.setText(0, sid8_to_sid6(QString::fromLatin1(key)));
        rows.setText(1, find_sid_name(key.constData()));
        rows.setText(2, modelName);
        rows.setFloat(3, round_cell(g.buyPrice, 2));
        rows.setFloat(4, round_cell(g.close, 2));
        rows.setInt(5, blob.key);
        rows.setFloat(6, round_cell(g.latest, 2));
        rows.setInt(7, latestDate);
        rows.setFloat(8, round_cell(g.sumGain, 2));
    }
    m_pModel->setRows(std::move(rows));
    fit_list_columns_when_shown(m_pTableView, m_pModel);
}
