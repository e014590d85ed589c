#include "table_cells.h"

#include "text_advances.h"

#include <climits>


#include <QFontMetrics>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace {

QString fixed(float value, int decimals) { return QString::number(double(value), 'f', decimals); }

// The whole part of a value, toward zero, as text (kept in range for absurd values).
QString whole(float value)
{
    const double t = std::trunc(double(value));
    if (!std::isfinite(t))
        return QStringLiteral("0");
    return QString::number(qint64(std::max(-9.0e18, std::min(9.0e18, t))));
}

bool is_index_code(const QString &code)
{
    if (code.startsWith(QLatin1Char('9')))
        return true;
    const int n = code.toInt();
    return n >= 399001 && n <= 399001 + 998;
}

bool is_fund_code(const QString &code) { return code.startsWith(QLatin1Char('1')) || code.startsWith(QLatin1Char('5')); }

}  // namespace

QString format_price(const QString &code, float value) { return format_price_ref(code, value, value); }

QString format_price_ref(const QString &code, float value, float reference)
{
    if (is_index_code(code))
        return whole(value);
    if (is_fund_code(code))
        return fixed(value, 3);
    if (reference > 100.0f)
        return fixed(value, 1);
    return fixed(value, 2);
}

float round_cell(float value, int decimals)
{
    // Exact powers of ten by table: pow() was a tenth of a list fill.
    static const double k_scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double scale = decimals >= 0 && decimals <= 6 ? k_scales[decimals] : std::pow(10.0, decimals);
    const double v = double(value) * scale;
    const double n = std::trunc(v >= 0 ? v + 0.5 : v - 0.5);
    return float(n / scale);
}

int clamp_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(std::trunc(value));
}

int cell_price_decimals(const QString &code)
{
    const QChar first = code.isEmpty() ? QChar() : code.at(0);
    return first == QLatin1Char('1') || first == QLatin1Char('5') ? 3 : 2;
}

PriceCell price_cell(const QString &code, float value)
{
    const int decimals = cell_price_decimals(code);
    return {round_cell(value, decimals), fixed(value, decimals)};
}

void set_cell_price(QStandardItemModel *model, float value, int row, int column, const QString &code)
{
    model->setItem(row, column, new QStandardItem(price_cell(code, value).text));
}

void set_cell_float2(QStandardItemModel *model, float value, int row, int column)
{
    auto *item = new QStandardItem;
    item->setData(round_cell(value, 2), Qt::DisplayRole);
    model->setItem(row, column, item);
}

void set_cell_int(QStandardItemModel *model, int value, int row, int column)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    model->setItem(row, column, item);
}

int style_table_view(QTableView *view)
{
    // Numbers read the same on every machine: no group separators, a point for decimals.
    view->setLocale(QLocale::c());
    QFont font = view->font();
    font.setPixelSize(15);
    view->setFont(font);
    view->horizontalHeader()->setFont(font);
    const int height = QFontMetrics(font).height() + 6;
    view->verticalHeader()->setDefaultSectionSize(height);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    view->horizontalHeader()->setHighlightSections(false);
    return height;
}

void setup_table_view(QTableView *view, QStandardItemModel *model, const QStringList &labels)
{
    model->setHorizontalHeaderLabels(labels);
    view->setModel(model);
    style_table_view(view);
    view->resizeColumnsToContents();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

namespace {

// Characters of a number's text. A text of these alone is as wide as its shape (every digit
// turned into '0') in a font that gives every digit one advance and kerns no pair of them.
const char k_numberChars[] = "0123456789.-+e";

}  // namespace

bool is_number_text(const QString &text)
{
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e'))
            return false;
    }
    return !text.isEmpty();
}

QString number_shape(QString text)
{
    for (QChar &ch : text) {
        if (ch.unicode() >= '1' && ch.unicode() <= '9')
            ch = QLatin1Char('0');
    }
    return text;
}

// The widths measured in one font: by text, and whether numbers may be measured by shape.
struct CellFontWidths {
    bool numbersByShape = false;
    QHash<QString, int> widths;
};

namespace {

CellFontWidths &font_widths(const QFont &font)
{
    // Tables are filled on the GUI thread only; the names of the securities and the shapes of
    // the figures repeat from fill to fill, so each is measured once per font and run. Fonts are
    // told apart whole (QFont::key() leaves out the spacing, stretch, capitals and kerning).
    static QHash<QFont, CellFontWidths> s_fonts;
    auto it = s_fonts.find(font);
    if (it == s_fonts.end()) {
        CellFontWidths f;
        const QFontMetricsF m(font);
        f.numbersByShape = true;
        for (const char *a = k_numberChars; *a && f.numbersByShape; ++a) {
            for (const char *b = k_numberChars; *b; ++b) {
                const QString pair = QLatin1Char(*a) + QString(QLatin1Char(*b));
                if (m.horizontalAdvance(pair) != m.horizontalAdvance(number_shape(pair))) {
                    f.numbersByShape = false;
                    break;
                }
            }
        }
        it = s_fonts.insert(font, f);
    }
    return *it;
}

}  // namespace

CellTextWidths::CellTextWidths(const QFont &font) : m_widths(&font_widths(font)), m_font(font), m_metrics(font) {}

bool CellTextWidths::numbersByShape() const { return m_widths->numbersByShape; }

QString CellTextWidths::measured(const QString &text) const
{
    return m_widths->numbersByShape && is_number_text(text) ? number_shape(text) : text;
}

// A bound for a long run over changing texts.
constexpr int kMostWidths = 100000;

int CellTextWidths::width(const QString &text)
{
    const QString key = measured(text);
    auto it = m_widths->widths.constFind(key);
    if (it != m_widths->widths.constEnd())
        return *it;
    if (m_widths->widths.size() >= kMostWidths)
        m_widths->widths.clear();
    const int w = m_metrics.horizontalAdvance(key);
    m_widths->widths.insert(key, w);
    return w;
}

std::vector<int> CellTextWidths::widths(const QVector<QString> &texts)
{
    std::vector<int> out(size_t(texts.size()), 0);
    QVector<QString> missing;
    QHash<QString, int> missingAt;
    std::vector<std::pair<int, int>> later;  // text, its place in missing
    for (int i = 0; i < texts.size(); ++i) {
        const QString key = measured(texts[i]);
        const auto it = m_widths->widths.constFind(key);
        if (it != m_widths->widths.constEnd()) {
            out[size_t(i)] = *it;
            continue;
        }
        auto at = missingAt.constFind(key);
        if (at == missingAt.constEnd()) {
            at = missingAt.insert(key, missing.size());
            missing << key;
        }
        later.emplace_back(i, *at);
    }
    if (missing.isEmpty())
        return out;
    const std::vector<int> advances = text_advances(m_font, missing);
    if (m_widths->widths.size() + missing.size() > kMostWidths)
        m_widths->widths.clear();
    for (int m = 0; m < missing.size(); ++m)
        m_widths->widths.insert(missing[m], advances[size_t(m)]);
    for (const auto &[i, m] : later)
        out[size_t(i)] = advances[size_t(m)];
    return out;
}

int CellTextWidths::widest(const QVector<QString> &texts)
{
    const std::vector<int> measured = widths(texts);
    const auto first = std::max_element(measured.begin(), measured.end());
    return first == measured.end() ? -1 : int(first - measured.begin());
}

int cell_text_width(const QFont &font, const QString &text) { return CellTextWidths(font).width(text); }

void size_table_column(QTableView *view, const QAbstractItemModel *model, int column, int widestRow)
{
    QHeaderView *header = view->horizontalHeader();
    int width = header->isHidden() ? 0 : header->sectionSizeHint(column);
    if (widestRow >= 0)
        width = std::max(width, view->sizeHintForIndex(model->index(widestRow, column)).width() + (view->showGrid() ? 1 : 0));
    header->resizeSection(column, width);
}

ColumnSizingBatch::ColumnSizingBatch(QTableView *view) : m_header(view->horizontalHeader()), m_updates(m_header->updatesEnabled())
{
    if (m_updates)
        m_header->setUpdatesEnabled(false);
}

ColumnSizingBatch::~ColumnSizingBatch()
{
    if (m_updates)
        m_header->setUpdatesEnabled(true);
}

void fit_table_columns(QTableView *view, const QAbstractItemModel *model)
{
    // The widest text of a column may sit in any row (a late row of a long table holds the
    // largest figures), so every text is looked at, but a width is measured once per text (per
    // shape for a figure) and only the widest cell is laid out: far cheaper than sizing every
    // cell of a table of a thousand rows.
    view->ensurePolished();  // a style sheet may set the font and the cell padding
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    CellTextWidths widths(view->font());
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(view->itemDelegate());
    const QLocale locale = view->locale();
    QVector<QString> texts;
    const ColumnSizingBatch batch(view);
    for (int c = 0; c + 1 < columns; ++c) {
        texts.resize(0);
        for (int r = 0; r < rows; ++r) {
            const QVariant value = model->data(model->index(r, c), Qt::DisplayRole);
            texts << (delegate ? delegate->displayText(value, locale) : value.toString());
        }
        size_table_column(view, model, c, widths.widest(texts));
    }
    view->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// Sizes the columns of a hidden view when it is shown, for what its model holds then.
class FitColumnsOnShow : public QObject {
public:
    explicit FitColumnsOnShow(QTableView *view) : QObject(view), m_view(view)
    {
        setObjectName(name());
        view->installEventFilter(this);
    }
    static QString name() { return QStringLiteral("FitColumnsOnShow"); }
    static FitColumnsOnShow *of(QTableView *view)
    {
        return dynamic_cast<FitColumnsOnShow *>(view->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
    }
    bool pending = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::Show && pending) {
            pending = false;
            if (m_view->model())
                fit_table_columns(m_view, m_view->model());
        }
        return false;
    }

private:
    QTableView *m_view;
};

}  // namespace

void fit_table_columns_when_shown(QTableView *view, const QAbstractItemModel *model)
{
    FitColumnsOnShow *fit = FitColumnsOnShow::of(view);
    if (view->isVisible()) {
        if (fit)
            fit->pending = false;
        fit_table_columns(view, model);
        return;
    }
    if (!fit)
        fit = new FitColumnsOnShow(view);
    fit->pending = true;
}

QColor cell_transparent() { return QColor(1, 0, 0, 0); }

void set_cell_background(QStandardItemModel *model, int row, int column, const QColor &color)
{
    if (QStandardItem *item = model->item(row, column))
        item->setBackground(QBrush(color, Qt::SolidPattern));
}

int is_all_digits(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return -1;
    }
    return 0;
}
