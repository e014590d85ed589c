#include "list_column_fit.h"

#include "list_table_model.h"
#include "table_cells.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QString digits_to_zero(QString text)
{
    for (QChar &ch : text)
        if (ch.unicode() >= '1' && ch.unicode() <= '9')
            ch = QLatin1Char('0');
    return text;
}

bool is_number_text(const QString &text)
{
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e'))
            return false;
    }
    return !text.isEmpty();
}

// Whether cell_text_width measures a number's text by its shape in this font: the test it makes
// (no pair of a number's characters is wider or narrower than its shape).
bool numbers_by_shape(const QFont &font)
{
    static QHash<QString, bool> s_fonts;
    const QString key = font.key();
    const auto it = s_fonts.constFind(key);
    if (it != s_fonts.constEnd())
        return *it;
    static const char k_chars[] = "0123456789.-+e";
    const QFontMetricsF m(font);
    bool byShape = true;
    for (const char *a = k_chars; *a && byShape; ++a)
        for (const char *b = k_chars; *b; ++b) {
            const QString pair = QLatin1Char(*a) + QString(QLatin1Char(*b));
            if (m.horizontalAdvance(pair) != m.horizontalAdvance(digits_to_zero(pair))) {
                byShape = false;
                break;
            }
        }
    s_fonts.insert(key, byShape);
    return byShape;
}

QString zeros(int n) { return QString(n, QLatin1Char('0')); }

// The shape of an int's text ("-000" for -123).
QString int_shape(int v)
{
    const qint64 a = std::llabs(qint64(v));
    int digits = 1;
    for (qint64 x = a; x >= 10; x /= 10)
        ++digits;
    return (v < 0 ? QStringLiteral("-") : QString()) + zeros(digits);
}

// The shape of the text of a float that round_cell(x, 2) gave, when its text is its two-decimal
// figure without trailing zeros ("-00.0" for -12.5): below 10000 and not zero, six significant
// digits hold it whole. False for any other float.
bool two_decimal_shape(float f, QString *shape)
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
    int intDigits = 1;
    for (qint64 x = a / 100; x >= 10; x /= 10)
        ++intDigits;
    const int fracDigits = a % 100 == 0 ? 0 : a % 10 == 0 ? 1 : 2;
    *shape = (k < 0 ? QStringLiteral("-") : QString()) + zeros(intDigits);
    if (fracDigits > 0)
        *shape += QLatin1Char('.') + zeros(fracDigits);
    return true;
}

}  // namespace

void fit_list_columns(QTableView *view, const ListTableModel *model)
{
    view->ensurePolished();  // a style sheet may set the font and the cell padding
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    const QFont font = view->font();
    const bool byShape = numbers_by_shape(font);
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view->itemDelegate());
    const QLocale locale = view->locale();
    QHeaderView *header = view->horizontalHeader();
    QHash<QString, int> firstOfShape;
    std::vector<std::pair<int, QString>> candidates;  // row, shape (null: measured as it is)
    for (int c = 0; c + 1 < columns; ++c) {
        // Cells whose texts are as wide as an earlier cell's are passed over; the first cell of
        // each shape, and every other cell, is a candidate, in the order of the rows.
        firstOfShape.clear();
        candidates.clear();
        for (int r = 0; r < rows; ++r) {
            const ListCell *cell = model->cell(r, c);
            QString shape;
            bool shaped = false;
            if (byShape && cell->shown.isNull()) {
                switch (cell->value.userType()) {
                case QMetaType::Int:
                    shape = int_shape(cell->value.toInt());
                    shaped = true;
                    break;
                case QMetaType::Float:
                    shaped = two_decimal_shape(cell->value.toFloat(), &shape);
                    break;
                case QMetaType::QString: {
                    const QString text = cell->value.toString();
                    if (is_number_text(text)) {
                        shape = digits_to_zero(text);
                        shaped = true;
                    }
                    break;
                }
                default:
                    break;
                }
            }
            if (shaped) {
                if (firstOfShape.contains(shape))
                    continue;
                firstOfShape.insert(shape, r);
            } else {
                shape = QString();
            }
            candidates.emplace_back(r, shape);
        }
        int widest = -1;
        int widestRow = -1;
        for (const auto &[r, shape] : candidates) {
            const QVariant value = model->data(model->index(r, c), Qt::DisplayRole);
            const QString text = delegate ? delegate->displayText(value, locale) : value.toString();
            if (!shape.isNull() && (!is_number_text(text) || digits_to_zero(text) != shape)) {
                // Texts not as their values promise (another locale or format): every cell counts.
                fit_table_columns(view, model);
                return;
            }
            const int w = cell_text_width(font, text);
            if (w > widest) {
                widest = w;
                widestRow = r;
            }
        }
        int width = header->isHidden() ? 0 : header->sectionSizeHint(c);
        if (widestRow >= 0)
            width = std::max(width, view->sizeHintForIndex(model->index(widestRow, c)).width() + (view->showGrid() ? 1 : 0));
        header->resizeSection(c, width);
    }
    header->setStretchLastSection(true);
}

void fit_list_columns_when_shown(QTableView *view, const ListTableModel *model)
{
    if (view->isVisible())
        fit_list_columns(view, model);
    else
        fit_table_columns_when_shown(view, model);
}
