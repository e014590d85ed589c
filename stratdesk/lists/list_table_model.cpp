#include "list_table_model.h"

#include "parallel_parts.h"

#include <QBrush>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <numeric>

namespace {

QString shown_text(const ListCell &c) { return c.shown.isNull() ? c.value.toString() : c.shown; }

// The text of a cell of source row `source` of a fill, from its cells or made by its builder
// into capture (which keeps that column alone), so the row stays unbuilt.
QString fill_text(const std::vector<ListCell> &cells, const ListRowBuilder &build, ListRows &capture, int source,
                  int column)
{
    if (!build)
        return shown_text(cells[size_t(source) * size_t(capture.columns()) + size_t(column)]);
    capture.addRow();
    build(capture, source);
    return shown_text(capture.cells()[size_t(column)]);
}

// The key of source row `source` of a fill, from its keys or made by its builder into capture
// (which keeps the key alone).
QString fill_key(const std::vector<QString> &keys, const ListRowBuilder &build, ListRows &capture, int source)
{
    if (!build)
        return size_t(source) < keys.size() ? keys[size_t(source)] : QString();
    capture.addRow();
    build(capture, source);
    return capture.key();
}

}  // namespace

ListTableModel::ListTableModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers), m_columns(headers.size())
{
}

int ListTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ListTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

const ListCell *ListTableModel::sourceCell(int source, int column) const
{
    if (!m_build)
        return &m_cells[size_t(source) * size_t(m_columns) + size_t(column)];
    int &at = m_builtAt[size_t(source)];
    if (at < 0) {
        ListRows rows(m_columns);
        rows.addRow();
        m_build(rows, source);
        at = int(m_built.size());
        std::vector<ListCell> &cells = rows.cells();
        m_built.insert(m_built.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    }
    return &m_built[size_t(at + column)];
}

const ListCell *ListTableModel::cell(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columns || row >= rowCount())
        return nullptr;
    return sourceCell(m_order[size_t(row)], column);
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
    // A search down a column of rows not built yet takes that column only.
    if (m_build && row >= 0 && row < rowCount() && column >= 0 && column < m_columns &&
        m_builtAt[size_t(m_order[size_t(row)])] < 0) {
        ListRows capture(m_columns, column);
        return fill_text(m_cells, m_build, capture, m_order[size_t(row)], column);
    }
    const ListCell *c = cell(row, column);
    return c ? shown_text(*c) : QString();
}

QString ListTableModel::key(int row) const
{
    if (!m_keyed || row < 0 || row >= rowCount())
        return QString();
    ListRows capture(m_columns, m_columns);
    return fill_key(m_keys, m_build, capture, m_order[size_t(row)]);
}

int ListTableModel::rowOfKey(const QString &key) const
{
    if (!m_keyed || key.isEmpty())
        return -1;
    ListRows capture(m_columns, m_columns);
    for (int r = 0; r < rowCount(); ++r) {
        if (fill_key(m_keys, m_build, capture, m_order[size_t(r)]) == key)
            return r;
    }
    return -1;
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

// Rows a sort takes out and sorts in one part; a longer table is split among threads.
constexpr int kSortRowsPerPart = 1024;

// QVariant::toDouble of a number without the conversion machinery: a sort takes thousands.
double number_of(const QVariant &v)
{
    const void *p = v.constData();
    switch (int(v.type())) {
    case QMetaType::Int:
        return double(*static_cast<const int *>(p));
    case QMetaType::UInt:
        return double(*static_cast<const uint *>(p));
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(p));
    case QMetaType::ULongLong:
        return double(*static_cast<const qulonglong *>(p));
    case QMetaType::Float:
        return double(*static_cast<const float *>(p));
    case QMetaType::Double:
        return *static_cast<const double *>(p);
    default:
        return v.toDouble();
    }
}

}  // namespace

void ListTableModel::sort(int column, Qt::SortOrder order)
{
    const int rows = rowCount();
    if (column < 0 || column >= m_columns || rows < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Keys are taken out once, in view order: from the cells of built rows, from the builder's
    // captured column for the others (no row is built for a sort). A long table is split into
    // parts that take their keys out and sort themselves side by side (a builder reads only its
    // own data); the sorted parts are merged in order, which makes one stable sort of the whole.
    // A column of numbers sorts by value (an empty cell before any number), anything else by text.
    const size_t n = size_t(rows);
    auto valueOf = [this, column](ListRows &capture, int r) -> QVariant {
        const int source = m_order[size_t(r)];
        if (!m_build)
            return m_cells[size_t(source) * size_t(m_columns) + size_t(column)].value;
        if (m_builtAt[size_t(source)] >= 0)
            return m_built[size_t(m_builtAt[size_t(source)] + column)].value;
        capture.addRow();
        m_build(capture, source);
        return capture.cells()[size_t(column)].value;
    };
    std::vector<int> perm(n);
    // Takes every row's key out (keyAt, false when the row's value does not fit the kind of key)
    // and sorts by inOrder, in parts merged in order; false when a key did not fit.
    auto sortInParts = [&](auto keyAt, auto inOrder) {
        std::atomic<bool> fits{true};
        run_in_parts(rows, kSortRowsPerPart, [&](int, int from, int to) {
            ListRows capture(m_columns, column);
            for (int r = from; r < to; ++r) {
                if (!keyAt(valueOf(capture, r), size_t(r))) {
                    fits = false;
                    return;
                }
                perm[size_t(r)] = r;
            }
            std::stable_sort(perm.begin() + from, perm.begin() + to, inOrder);
        });
        if (!fits)
            return false;
        const int parts = parts_for(rows, kSortRowsPerPart);
        for (int p = 1; p < parts; ++p) {
            std::inplace_merge(perm.begin(), perm.begin() + part_begin(rows, parts, p),
                               perm.begin() + part_begin(rows, parts, p + 1), inOrder);
        }
        return true;
    };
    auto inOrder = [order](auto less) {
        return [order, less](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); };
    };
    std::vector<double> numbers(n);
    std::vector<char> valid(n);
    const bool byNumber = sortInParts(
        [&](const QVariant &v, size_t r) {
            valid[r] = v.isValid();
            numbers[r] = number_of(v);
            return !v.isValid() || is_number(v);
        },
        inOrder([&](int a, int b) {
            if (!valid[size_t(a)] || !valid[size_t(b)])
                return !valid[size_t(a)] && valid[size_t(b)];
            return numbers[size_t(a)] < numbers[size_t(b)];
        }));
    if (!byNumber) {
        std::vector<QString> keys(n);
        sortInParts(
            [&](const QVariant &v, size_t r) {
                keys[r] = v.toString();
                return true;
            },
            inOrder([&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; }));
    }

    // Only the order moves; the cells stay where they are.
    std::vector<int> sorted(n);
    std::vector<int> newRowOf(n);
    for (size_t r = 0; r < n; ++r) {
        const int from = perm[r];
        newRowOf[size_t(from)] = int(r);
        sorted[r] = m_order[size_t(from)];
    }
    m_order.swap(sorted);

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
    // The rows leave the view; their cells go with the next fill.
    beginRemoveRows({}, row, row + count - 1);
    m_order.erase(m_order.begin() + row, m_order.begin() + row + count);
    endRemoveRows();
    if (m_order.empty()) {
        m_cells.clear();
        m_keys.clear();
        m_build = nullptr;
        m_built.clear();
        m_builtAt.clear();
    }
    return true;
}

void ListTableModel::replaceRows(int newRows, std::vector<ListCell> &&cells, std::vector<QString> &&keys,
                                 ListRowBuilder build)
{
    const int oldRows = rowCount();
    const int kept = std::min(oldRows, newRows);
    // The rows views stand on follow their keys, moved while the rows they leave and those they
    // go to both exist: before surplus rows go, after missing rows come.
    const bool follow = m_keyed && !persistentIndexList().isEmpty();
    ListRows capture(m_columns, m_columns);
    if (follow && newRows < oldRows) {
        moveToKeys([&](int row) { return fill_key(m_keys, m_build, capture, m_order[size_t(row)]); },
                   [&](int row) { return fill_key(keys, build, capture, row); }, newRows);
    }
    std::vector<int> oldOrder;
    if (follow && newRows >= oldRows)
        oldOrder = m_order;
    if (newRows < oldRows)
        removeRows(newRows, oldRows - newRows);
    // The rows both fills have are overwritten in place; cells, keys and build hold the last fill's.
    m_cells.swap(cells);
    m_keys.swap(keys);
    m_build.swap(build);
    m_built.clear();
    m_builtAt.assign(m_build ? size_t(newRows) : 0, -1);
    m_order.resize(size_t(kept));
    std::iota(m_order.begin(), m_order.end(), 0);
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, m_columns - 1));
    if (newRows > kept) {
        beginInsertRows({}, kept, newRows - 1);
        m_order.resize(size_t(newRows));
        std::iota(m_order.begin() + kept, m_order.end(), kept);
        endInsertRows();
    }
    if (follow && newRows >= oldRows) {
        moveToKeys([&](int row) { return fill_key(keys, build, capture, oldOrder[size_t(row)]); },
                   [&](int row) { return fill_key(m_keys, m_build, capture, row); }, newRows);
    }
    // The last fill goes once this one is in place.
    cells.clear();
    keys.clear();
}

void ListTableModel::moveToKeys(const std::function<QString(int)> &oldKey, const std::function<QString(int)> &newKey,
                                int newRows)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QHash<int, QString> keyOfRow;  // of the old rows the indexes are on
    QHash<QString, int> rowOfKey;  // the new row of each of their keys; -1 until found
    for (const QModelIndex &i : before) {
        if (keyOfRow.contains(i.row()))
            continue;
        const QString key = oldKey(i.row());
        keyOfRow.insert(i.row(), key);
        rowOfKey.insert(key, -1);
    }
    // A few keys: the search ends when each has its row.
    int missing = rowOfKey.size();
    for (int r = 0; r < newRows && missing > 0; ++r) {
        const auto it = rowOfKey.find(newKey(r));
        if (it != rowOfKey.end() && it.value() < 0) {
            it.value() = r;
            --missing;
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before) {
        const int row = rowOfKey.value(keyOfRow.value(i.row()));
        after.append(row >= 0 ? index(row, i.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListTableModel::setRows(ListRows &&rows)
{
    Q_ASSERT(rows.columns() == m_columns);
    const int newRows = rows.rows();
    replaceRows(newRows, std::move(rows.cells()), std::move(rows.keys()), {});
}

void ListTableModel::setBuiltRows(int count, ListRowBuilder build)
{
    replaceRows(count, {}, {}, std::move(build));
}

void ListTableModel::clearRows()
{
    if (rowCount() > 0)
        removeRows(0, rowCount());
}
