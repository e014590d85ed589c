// One turning model's picks on a buy date: code, name, model, buy, close and latest price, the
// buy date, the blob's latest date and the gain, from the history cache.
#pragma once
#include <QString>
#include <QWidget>

class ListTableModel;
class QAbstractItemDelegate;
class QTableView;
struct ZONGHE_XIAOLV_HIS_DATA;

class QZongHeXiaoLv_GeGu : public QWidget {
    Q_OBJECT
public:
    // cellDelegate, when given, paints the table's cells (it stays its owner's).
    explicit QZongHeXiaoLv_GeGu(QWidget *parent = nullptr, QAbstractItemDelegate *cellDelegate = nullptr);
    ~QZongHeXiaoLv_GeGu() override;

    // Empties the table and fills it with model m's picks of the buy date, from the cache.
    void refresh(int model, int buyDate);
    // The same from a blob the caller holds.
    void fillFrom(const ZONGHE_XIAOLV_HIS_DATA &blob, int model);

    QString m_strUnused;
    QTableView *m_pTableView = nullptr;
    ListTableModel *m_pModel = nullptr;

private:
    void fillTable(QTableView *view, ListTableModel *model, int modelIndex, int buyDate);
};
