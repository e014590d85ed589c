#include "list_column_fit.h"

#include "list_table_model.h"
#include "table_cells.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QFontMetrics>
#include <cmath>
#include <memory>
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
    QHash<QString, qreal> shapes;  // the pairs have 25 shapes
    bool byShape = true;
    for (const char *a = k_chars; *a && byShape; ++a)
        for (const char *b = k_chars; *b; ++b) {
            const QString pair = QLatin1Char(*a) + QString(QLatin1Char(*b));
            const QString shape = digits_to_zero(pair);
            auto it = shapes.find(shape);
            if (it == shapes.end())
                it = shapes.insert(shape, m.horizontalAdvance(shape));
            if (m.horizontalAdvance(pair) != *it) {
                byShape = false;
                break;
            }
        }
    s_fonts.insert(key, byShape);
    return byShape;
}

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

bool has_digit(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= '0' && ch.unicode() <= '9')
            return true;
    return false;
}

// The widths of texts without a digit (names) in one font, as cell_text_width measures them
// (their advance), kept per font once for the run: cell_text_width finds its font's widths
// anew for every text, a tenth of a fill of a thousand names.
struct TextWidths {
    QFontMetrics metrics;
    QHash<QString, int> widths;
    explicit TextWidths(const QFont &font) : metrics(font) {}
    int width(const QString &text)
    {
        auto it = widths.constFind(text);
        if (it != widths.constEnd())
            return *it;
        if (widths.size() >= 100000)  // a bound for a long run over changing texts
            widths.clear();
        return *widths.insert(text, metrics.horizontalAdvance(text));
    }
};

TextWidths &text_widths(const QFont &font)
{
    // Told apart by the whole font (its key leaves out the spacing); tables use a few fonts.
    static std::vector<std::pair<QFont, std::unique_ptr<TextWidths>>> s_fonts;  // GUI thread only
    for (auto &f : s_fonts)
        if (f.first == font)
            return *f.second;
    s_fonts.emplace_back(font, std::make_unique<TextWidths>(font));
    return *s_fonts.back().second;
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
    TextWidths &words = text_widths(font);
    QHash<qint64, int> figures;  // shape of a figure's text: its first row
    QHash<QString, int> numbers; // shape of a number held as text: its first row
    // Row and the shape its text should have (null: measured as it is).
    std::vector<std::pair<int, QString>> candidates;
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
                        const QString shape = digits_to_zero(text);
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
            const int w = !shape.isNull() || has_digit(text) ? cell_text_width(font, text) : words.width(text);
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
