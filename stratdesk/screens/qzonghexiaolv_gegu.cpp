#include "qzonghexiaolv_gegu.h"

#include "records/zonghe_xiaolv.h"
#include "sid_map.h"
#include "table_cells.h"
#include "zonghe_xiaolv_family.h"

#include <QHeaderView>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

QZongHeXiaoLv_GeGu::QZongHeXiaoLv_GeGu(QWidget *parent) : QWidget(parent)
{
    m_pTableView = new QTableView(this);
    m_pModel = new QStandardItemModel(this);
    setup_table_view(m_pTableView, m_pModel,
                     {QStringLiteral("SID"), QStringLiteral("sname"), QStringLiteral("模型"), QStringLiteral("买入价"),
                      QStringLiteral("收盘价"), QStringLiteral("买入日期"), QStringLiteral("最新价"),
                      QStringLiteral("日期"), QStringLiteral("累积涨幅")});
    m_pTableView->verticalHeader()->setVisible(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTableView);
}

QZongHeXiaoLv_GeGu::~QZongHeXiaoLv_GeGu() = default;

void QZongHeXiaoLv_GeGu::refresh(int model, int buyDate)
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    fillTable(m_pTableView, m_pModel, model, buyDate);
}

void QZongHeXiaoLv_GeGu::fillTable(QTableView *, QStandardItemModel *, int modelIndex, int buyDate)
{
    auto blob = std::make_unique<ZONGHE_XIAOLV_HIS_DATA>();
    std::memset(blob.get(), 0, sizeof *blob);
    lookup_zonghe_xiaolv_his(buyDate, blob.get());
    fillFrom(*blob, modelIndex);
}

void QZongHeXiaoLv_GeGu::fillFrom(const ZONGHE_XIAOLV_HIS_DATA &blob, int m)
{
    m_pModel->removeRows(0, m_pModel->rowCount());
    const QString modelName = zonghe_model_name(m);
    const int n = zonghe_day_count(blob);
    const int latestDate = n > 0 ? blob.days[n - 1].date : 0;
    const int count = m >= 0 && m < ZONGHE_MODELS ? zonghe_gegu_count(blob, m) : 0;
    // Filled detached from the view, so the view lays out once.
    m_pTableView->setUpdatesEnabled(false);
    m_pModel->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const ZONGHE_XIAOLV_GEGU_DATA &g = blob.gegu[m][r];
        const QByteArray key = QByteArray::number(g.sid);
        SidInfo info{};
        find_sid_info(key.constData(), &info);
        m_pModel->setItem(r, 0, new QStandardItem(sid8_to_sid6(QString::fromLatin1(key))));
        m_pModel->setItem(r, 1, new QStandardItem(sid_info_name(info)));
        m_pModel->setItem(r, 2, new QStandardItem(modelName));
        set_cell_float2(m_pModel, g.buyPrice, r, 3);
        set_cell_float2(m_pModel, g.close, r, 4);
        set_cell_int(m_pModel, blob.key, r, 5);
        set_cell_float2(m_pModel, g.latest, r, 6);
        set_cell_int(m_pModel, latestDate, r, 7);
        set_cell_float2(m_pModel, g.sumGain, r, 8);
    }
    m_pTableView->setUpdatesEnabled(true);
    fit_table_columns(m_pTableView, m_pModel);
}
