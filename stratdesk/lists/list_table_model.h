// The table model of the list pages: rows of cells that hold numbers or text (as a standard
// item would) and an optional solid background. A page hands over all rows of a fill at once,
// either built or as a builder that makes a row when it is first read (a view reads the rows it
// shows: a fill of 7000 rows then builds a screenful); the model then updates the rows in
// place, removes the surplus rows from the end and sorts numerically by the column the header
// shows, by keys taken from the rows or captured from the builder, fast enough for 7000 rows.
// A keyed model's rows carry their security's full key, by which a refill keeps the rows views
// stand on.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <vector>

struct ListCell {
    QVariant value;  // what the column sorts by, and what it shows unless shown is set
    QString shown;   // a text shown in place of the value (null: none)
    QRgb background = 0;
    bool hasBackground = false;
    QRgb foreground = 0;
    bool hasForeground = false;
    int alignment = 0;  // Qt::Alignment; 0: the view's default
};

// The cells of one fill, row after row, and each row's key; a family's page writes its columns
// through it. A capturing ListRows (for a sort or a search of rows not built yet) holds one row
// and keeps only the captured column, or only the key: the rest is not written, and reads as
// empty.
class ListRows {
public:
    explicit ListRows(int columns) : m_columns(columns) {}
    // captured: a column, or columns for the key.
    ListRows(int columns, int captured) : m_columns(columns), m_captured(captured) {}
    int columns() const { return m_columns; }
    int rows() const { return int(m_cells.size()) / m_columns; }
    // Whether a cell of the column is kept (always, unless capturing another column or the key).
    bool keeps(int column) const { return m_captured < 0 || column == m_captured; }
    // Whether a cell of the column or of one after it is kept.
    bool keepsFrom(int column) const { return m_captured < 0 || (m_captured >= column && m_captured < m_columns); }
    bool keepsKey() const { return m_captured < 0 || m_captured == m_columns; }
    // Starts a new empty row and makes it the one the setters write.
    void addRow()
    {
        if (m_captured < 0 || m_cells.empty())
            m_cells.resize(m_cells.size() + size_t(m_columns));
        else if (m_captured < m_columns)
            m_cells[size_t(m_captured)] = ListCell();
        if (m_captured >= 0)
            m_keys.clear();
    }
    void reserve(int rows) { m_cells.reserve(size_t(rows) * size_t(m_columns)); }
    // The key of the row being written: the full key of its security (a row without one has an
    // empty key).
    void setKey(const QString &key)
    {
        if (!keepsKey())
            return;
        m_keys.resize(size_t(rows()));
        m_keys.back() = key;
    }
    QString key() const { return m_keys.size() == size_t(rows()) && !m_keys.empty() ? m_keys.back() : QString(); }
    void setText(int column, const QString &text)
    {
        if (keeps(column))
            cell(column).value = text;
    }
    void setFloat(int column, float value)
    {
        if (keeps(column))
            cell(column).value = value;
    }
    void setInt(int column, int value)
    {
        if (keeps(column))
            cell(column).value = value;
    }
    // A number shown as another text; the column still sorts by the number.
    void setIntShown(int column, int value, const QString &shown)
    {
        if (!keeps(column))
            return;
        cell(column).value = value;
        cell(column).shown = shown;
    }
    void setFloatShown(int column, float value, const QString &shown)
    {
        if (!keeps(column))
            return;
        cell(column).value = value;
        cell(column).shown = shown;
    }
    void setBackground(int column, QColor color)
    {
        if (!keeps(column))
            return;
        cell(column).background = color.rgba();
        cell(column).hasBackground = true;
    }
    void setForeground(int column, QColor color)
    {
        if (!keeps(column))
            return;
        cell(column).foreground = color.rgba();
        cell(column).hasForeground = true;
    }
    void setAlignment(int column, Qt::Alignment alignment)
    {
        if (keeps(column))
            cell(column).alignment = int(alignment);
    }
    // The text of a cell of the row being written.
    QString text(int column) const
    {
        return keeps(column) ? m_cells[m_cells.size() - size_t(m_columns) + size_t(column)].value.toString() : QString();
    }
    std::vector<ListCell> &cells() { return m_cells; }
    // One a row, up to the last row given a key.
    std::vector<QString> &keys() { return m_keys; }

private:
    ListCell &cell(int column) { return m_cells[m_cells.size() - size_t(m_columns) + size_t(column)]; }
    int m_columns;
    int m_captured = -1;
    std::vector<ListCell> m_cells;
    std::vector<QString> m_keys;
};

// Writes the cells of row `row` of a table built on demand into the row rows has just begun.
using ListRowBuilder = std::function<void(ListRows &rows, int row)>;

class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that gives a cell's sort value (the number behind a text such as " ").
    static constexpr int SortRole = Qt::UserRole;

    ListTableModel(const QStringList &headers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable sort by the cells' values: numbers by value, text by text.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Whether the rows' keys (ListRows::setKey) name their securities. A refill then moves the
    // persistent indexes (a view's current and selected rows) to the new row of the same key, and
    // drops those whose key no new row has; unkeyed (the default), they keep their row numbers.
    void setKeyed(bool keyed) { m_keyed = keyed; }
    bool keyed() const { return m_keyed; }
    // A row's key; empty when the model is not keyed or the row has none.
    QString key(int row) const;
    // The first row whose key is key; -1: none, an empty key, or a model that is not keyed.
    int rowOfKey(const QString &key) const;

    // Replaces the contents: rows that exist already are overwritten in place, surplus rows are
    // removed from the end and missing rows appended. Persistent indexes go by the keys.
    void setRows(ListRows &&rows);
    // The same for count rows made by build when first read (in the order of build's rows until
    // a sort). build must give the same cells for a row whenever it is asked, and may be asked
    // for several rows at once from other threads during a sort: it reads only its own data.
    void setBuiltRows(int count, ListRowBuilder build);
    void clearRows();

    // The text a cell shows ("20160101" for a date held as a number); of a row not built yet,
    // made from its column alone (the row stays unbuilt).
    QString text(int row, int column) const;
    const ListCell *cell(int row, int column) const;

private:
    // Replaces the storage, keeping the signals of an update in place.
    void replaceRows(int newRows, std::vector<ListCell> &&cells, std::vector<QString> &&keys, ListRowBuilder build);
    // Moves every persistent index from its row to the first of newRows rows with the same key
    // (oldKey, newKey: a row's key before and after), or to none, as one change of the layout.
    void moveToKeys(const std::function<QString(int)> &oldKey, const std::function<QString(int)> &newKey,
                    int newRows);
    // A cell of a source row, whose row is built if it was not.
    const ListCell *sourceCell(int source, int column) const;

    QStringList m_headers;
    int m_columns;
    bool m_keyed = false;
    // The rows in view order, as source rows: of m_cells (rows handed over built) or of m_build.
    std::vector<int> m_order;
    std::vector<ListCell> m_cells;
    std::vector<QString> m_keys;  // of the rows handed over built
    ListRowBuilder m_build;
    // Built rows of m_build: where each source row starts in m_built (-1: not built yet). A
    // deque, so a cell read stays in place while other rows are built.
    mutable std::vector<int> m_builtAt;
    mutable std::deque<ListCell> m_built;
};
