#include "list_table_model.h"

#include <QBrush>
#include <algorithm>
#include <numeric>

ListTableModel::ListTableModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers), m_columns(headers.size())
{
}

int ListTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size()) / m_columns;
}

int ListTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

const ListCell *ListTableModel::cell(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columns || row >= rowCount())
        return nullptr;
    return &m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
}

QVariant ListTableModel::data(const QModelIndex &index, int role) const
{
    const ListCell *c = cell(index.row(), index.column());
    if (!c)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return c->shown.isNull() ? c->value : QVariant(c->shown);
    if (role == SortRole)
        return c->value;
    if (role == Qt::BackgroundRole && c->hasBackground)
        return QBrush(QColor::fromRgba(c->background));
    if (role == Qt::ForegroundRole && c->hasForeground)
        return QBrush(QColor::fromRgba(c->foreground));
    if (role == Qt::TextAlignmentRole && c->alignment)
        return c->alignment;
    return {};
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < m_columns)
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString ListTableModel::text(int row, int column) const
{
    const ListCell *c = cell(row, column);
    if (!c)
        return QString();
    return c->shown.isNull() ? c->value.toString() : c->shown;
}

namespace {

bool is_number(const QVariant &v)
{
    switch (int(v.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

}  // namespace

void ListTableModel::sort(int column, Qt::SortOrder order)
{
    const int rows = rowCount();
    if (column < 0 || column >= m_columns || rows < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Keys are taken out once; a column of numbers sorts by value, anything else by text.
    const size_t n = size_t(rows);
    std::vector<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    bool numeric = true;
    for (int r = 0; r < rows && numeric; ++r) {
        const QVariant &v = m_cells[size_t(r) * size_t(m_columns) + size_t(column)].value;
        numeric = !v.isValid() || is_number(v);
    }
    if (numeric) {
        std::vector<double> keys(n);
        std::vector<char> valid(n);
        for (int r = 0; r < rows; ++r) {
            const QVariant &v = m_cells[size_t(r) * size_t(m_columns) + size_t(column)].value;
            valid[size_t(r)] = v.isValid();
            keys[size_t(r)] = v.toDouble();
        }
        // An empty cell sorts before any number.
        auto less = [&](int a, int b) {
            if (!valid[size_t(a)] || !valid[size_t(b)])
                return !valid[size_t(a)] && valid[size_t(b)];
            return keys[size_t(a)] < keys[size_t(b)];
        };
        if (order == Qt::AscendingOrder)
            std::stable_sort(perm.begin(), perm.end(), less);
        else
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) { return less(b, a); });
    } else {
        std::vector<QString> keys(n);
        for (int r = 0; r < rows; ++r)
            keys[size_t(r)] = m_cells[size_t(r) * size_t(m_columns) + size_t(column)].value.toString();
        auto less = [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; };
        if (order == Qt::AscendingOrder)
            std::stable_sort(perm.begin(), perm.end(), less);
        else
            std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) { return less(b, a); });
    }

    std::vector<ListCell> sorted(m_cells.size());
    std::vector<int> newRowOf(n);
    for (int r = 0; r < rows; ++r) {
        const int from = perm[size_t(r)];
        newRowOf[size_t(from)] = r;
        std::move(m_cells.begin() + ptrdiff_t(from) * m_columns, m_cells.begin() + ptrdiff_t(from + 1) * m_columns,
                  sorted.begin() + ptrdiff_t(r) * m_columns);
    }
    m_cells.swap(sorted);

    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(index(newRowOf[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool ListTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_cells.erase(m_cells.begin() + ptrdiff_t(row) * m_columns, m_cells.begin() + ptrdiff_t(row + count) * m_columns);
    endRemoveRows();
    return true;
}

void ListTableModel::setRows(ListRows &&rows)
{
    Q_ASSERT(rows.columns() == m_columns);
    std::vector<ListCell> &next = rows.cells();
    const int oldRows = rowCount();
    const int newRows = rows.rows();
    const int kept = std::min(oldRows, newRows);

    if (newRows < oldRows)
        removeRows(newRows, oldRows - newRows);
    // The rows both fills have are overwritten in place.
    std::move(next.begin(), next.begin() + ptrdiff_t(kept) * m_columns, m_cells.begin());
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, m_columns - 1));
    if (newRows > oldRows) {
        beginInsertRows({}, oldRows, newRows - 1);
        m_cells.insert(m_cells.end(), std::make_move_iterator(next.begin() + ptrdiff_t(oldRows) * m_columns),
                       std::make_move_iterator(next.end()));
        endInsertRows();
    }
    next.clear();
}

void ListTableModel::clearRows()
{
    if (rowCount() > 0)
        removeRows(0, rowCount());
}
