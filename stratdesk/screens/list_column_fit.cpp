#include "list_column_fit.h"

#include "list_table_model.h"
#include "table_cells.h"

#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The shape of a figure's text, packed: sign, digits before the point, digits after it.
qint64 shape_key(bool negative, int intDigits, int fracDigits)
{
    return (qint64(negative) << 32) | (qint64(intDigits) << 8) | qint64(fracDigits);
}

QString shape_text(qint64 key)
{
    const int intDigits = int((key >> 8) & 0xffffff);
    const int fracDigits = int(key & 0xff);
    QString text = (key >> 32) ? QStringLiteral("-") : QString();
    text += QString(intDigits, QLatin1Char('0'));
    if (fracDigits > 0)
        text += QLatin1Char('.') + QString(fracDigits, QLatin1Char('0'));
    return text;
}

int digit_count(qint64 a)
{
    int digits = 1;
    for (; a >= 10; a /= 10)
        ++digits;
    return digits;
}

// The shape of an int's text ("-000" for -123).
qint64 int_shape(int v) { return shape_key(v < 0, digit_count(std::llabs(qint64(v))), 0); }

// The shape of the text of a float that round_cell(x, 2) gave, when its text is its two-decimal
// figure without trailing zeros ("-00.0" for -12.5): below 10000 and not zero, six significant
// digits hold it whole. False for any other float.
bool two_decimal_shape(float f, qint64 *shape)
{
    if (!std::isfinite(f))
        return false;
    const double scaled = double(f) * 100.0;
    if (!(std::fabs(scaled) < 1.0e6))
        return false;
    const qint64 k = std::llround(scaled);
    if (k == 0 || float(double(k) / 100.0) != f)
        return false;
    const qint64 a = std::llabs(k);
    *shape = shape_key(k < 0, digit_count(a / 100), a % 100 == 0 ? 0 : a % 10 == 0 ? 1 : 2);
    return true;
}

}  // namespace

void fit_list_columns(QTableView *view, const ListTableModel *model)
{
    view->ensurePolished();  // a style sheet may set the font and the cell padding
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    CellTextWidths widths(view->font());
    const bool byShape = widths.numbersByShape();
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view->itemDelegate());
    const QLocale locale = view->locale();
    QHash<qint64, int> figures;  // shape of a figure's text: its first row
    QHash<QString, int> numbers; // shape of a number held as text: its first row
    // Row and the shape its text should have (null: measured as it is).
    std::vector<std::pair<int, QString>> candidates;
    QVector<QString> texts;
    const ColumnSizingBatch batch(view);
    for (int c = 0; c + 1 < columns; ++c) {
        // Cells whose texts are as wide as an earlier cell's are passed over; the first cell of
        // each shape, and every other cell, is a candidate, in the order of the rows.
        figures.clear();
        numbers.clear();
        candidates.clear();
        for (int r = 0; r < rows; ++r) {
            const ListCell *cell = model->cell(r, c);
            qint64 figure = -1;
            if (byShape && cell->shown.isNull()) {
                switch (cell->value.userType()) {
                case QMetaType::Int:
                    figure = int_shape(cell->value.toInt());
                    break;
                case QMetaType::Float:
                    if (!two_decimal_shape(cell->value.toFloat(), &figure))
                        figure = -1;
                    break;
                case QMetaType::QString: {
                    const QString text = cell->value.toString();
                    if (is_number_text(text)) {
                        const QString shape = number_shape(text);
                        if (numbers.contains(shape))
                            continue;
                        numbers.insert(shape, r);
                        candidates.emplace_back(r, shape);
                        continue;
                    }
                    break;
                }
                default:
                    break;
                }
            }
            if (figure >= 0) {
                if (figures.contains(figure))
                    continue;
                figures.insert(figure, r);
                candidates.emplace_back(r, shape_text(figure));
                continue;
            }
            candidates.emplace_back(r, QString());
        }
        texts.resize(0);
        for (const auto &[r, shape] : candidates) {
            const QVariant value = model->data(model->index(r, c), Qt::DisplayRole);
            const QString text = delegate ? delegate->displayText(value, locale) : value.toString();
            if (!shape.isNull() && (!is_number_text(text) || number_shape(text) != shape)) {
                // Texts not as their values promise (another locale or format): every cell counts.
                fit_table_columns(view, model);
                return;
            }
            texts << text;
        }
        const int widest = widths.widest(texts);
        size_table_column(view, model, c, widest < 0 ? -1 : candidates[size_t(widest)].first);
    }
    view->horizontalHeader()->setStretchLastSection(true);
}

void fit_list_columns_when_shown(QTableView *view, const ListTableModel *model)
{
    if (view->isVisible())
        fit_list_columns(view, model);
    else
        fit_table_columns_when_shown(view, model);
}
