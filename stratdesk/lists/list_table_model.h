// The table model of the list pages: rows of cells that hold numbers or text (as a standard
// item would) and an optional solid background. A page builds all rows of a fill at once and
// hands them over; the model then updates the rows in place, removes the surplus rows from
// the end and sorts numerically by the column the header shows, fast enough for 7000 rows.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariant>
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

// The cells of one fill, row after row; a family's page writes its columns through it.
class ListRows {
public:
    explicit ListRows(int columns) : m_columns(columns) {}
    int columns() const { return m_columns; }
    int rows() const { return int(m_cells.size()) / m_columns; }
    // Starts a new empty row and makes it the one the setters write.
    void addRow() { m_cells.resize(m_cells.size() + size_t(m_columns)); }
    void reserve(int rows) { m_cells.reserve(size_t(rows) * size_t(m_columns)); }
    void setText(int column, const QString &text) { cell(column).value = text; }
    void setFloat(int column, float value) { cell(column).value = value; }
    void setInt(int column, int value) { cell(column).value = value; }
    // A number shown as another text; the column still sorts by the number.
    void setIntShown(int column, int value, const QString &shown)
    {
        cell(column).value = value;
        cell(column).shown = shown;
    }
    void setFloatShown(int column, float value, const QString &shown)
    {
        cell(column).value = value;
        cell(column).shown = shown;
    }
    void setBackground(int column, QColor color)
    {
        cell(column).background = color.rgba();
        cell(column).hasBackground = true;
    }
    void setForeground(int column, QColor color)
    {
        cell(column).foreground = color.rgba();
        cell(column).hasForeground = true;
    }
    void setAlignment(int column, Qt::Alignment alignment) { cell(column).alignment = int(alignment); }
    // The text of a cell of the row being written.
    QString text(int column) const
    {
        return m_cells[m_cells.size() - size_t(m_columns) + size_t(column)].value.toString();
    }
    std::vector<ListCell> &cells() { return m_cells; }

private:
    ListCell &cell(int column) { return m_cells[m_cells.size() - size_t(m_columns) + size_t(column)]; }
    int m_columns;
    std::vector<ListCell> m_cells;
};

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

    // Replaces the contents: rows that exist already are overwritten in place, surplus rows are
    // removed from the end and missing rows appended. Persistent indexes keep their row numbers.
    void setRows(ListRows &&rows);
    void clearRows();

    // The text a cell shows ("20160101" for a date held as a number).
    QString text(int row, int column) const;
    const ListCell *cell(int row, int column) const;

private:
    QStringList m_headers;
    int m_columns;
    std::vector<ListCell> m_cells;
};
