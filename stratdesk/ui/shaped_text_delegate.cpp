#include "shaped_text_delegate.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <functional>

namespace {

// Layouts per generation: a screen of both grids of a page holds a few hundred texts.
constexpr int k_generation = 2048;

// Tells the delegate of a change to a view's style or style sheets (each reaches the view as a
// style change) or its parents (whose sheets it inherits). A filter of its own: the delegate's
// filter takes the events of its editors.
class StyleWatch : public QObject {
public:
    explicit StyleWatch(std::function<void(const QObject *)> changed) : m_changed(std::move(changed)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::ParentChange)
            m_changed(watched);
        return false;
    }

private:
    std::function<void(const QObject *)> m_changed;
};

// Whether the sheet has a rule for an item view's items or their parts whose subject may be
// the view (any view for none): its type (what precedes the '#', '.', '[' or ':' of the last
// compound selector before the pseudo-element) is none, '*' or a class the view is. Ids,
// properties and ancestors are not looked at: a rule is rather taken for one that applies.
bool item_rule_may_apply(const QString &sheet, const QWidget *view)
{
    if (sheet.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return true;  // a sheet in a file: not read here
    static const QLatin1String parts[] = {QLatin1String("::item"), QLatin1String("::text"), QLatin1String("::icon"),
                                          QLatin1String("::indicator")};
    for (const QLatin1String &part : parts) {
        for (int at = sheet.indexOf(part, 0, Qt::CaseInsensitive); at >= 0;
             at = sheet.indexOf(part, at + part.size(), Qt::CaseInsensitive)) {
            int begin = at;
            while (begin > 0 && !sheet[begin - 1].isSpace() && !QStringLiteral(">+~,}/").contains(sheet[begin - 1]))
                --begin;
            if (begin < at && sheet[begin] == QLatin1Char('.'))
                ++begin;
            int end = begin;
            while (end < at && (sheet[end].isLetterOrNumber() || sheet[end] == QLatin1Char('_') || sheet[end] == QLatin1Char('*')))
                ++end;
            const QString type = sheet.mid(begin, end - begin);
            if (!view || type.isEmpty() || type == QLatin1String("*") || view->inherits(type.toLatin1().constData()))
                return true;
        }
    }
    return false;
}

}  // namespace

uint qHash(const ShapedTextDelegate::Key &key, uint seed)
{
    return qHash(key.text, seed) ^ qHash(key.width, seed) ^ uint(key.alignment << 8) ^ uint(key.font << 20) ^
           uint(key.direction) ^ uint(key.wrap << 4);
}

uint qHash(const ShapedTextDelegate::RectKey &key, uint seed)
{
    return qHash(key.widget, seed) ^ uint(key.width << 16) ^ uint(key.height << 1) ^ uint(key.direction);
}

ShapedTextDelegate::ShapedTextDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_styleWatch(std::make_unique<StyleWatch>([this](const QObject *w) { styleChanged(w); }))
{
}

ShapedTextDelegate::~ShapedTextDelegate() = default;

const QTextLayout *ShapedTextDelegate::layoutFor(const Key &key, const QFont &font, const QTextOption &textOption) const
{
    auto it = m_current.constFind(key);
    if (it != m_current.constEnd())
        return it->get();
    std::shared_ptr<QTextLayout> layout;
    auto old = m_previous.find(key);
    if (old != m_previous.end()) {
        layout = *old;
        m_previous.erase(old);
    } else {
        // As the style lays a cell's text out for drawing, with the glyphs kept for every paint.
        layout = std::make_shared<QTextLayout>(key.text, font);
        layout->setTextOption(textOption);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        qreal height = 0;
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(key.width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout->endLayout();
    }
    if (m_current.size() >= k_generation) {
        m_previous.swap(m_current);
        m_current.clear();
    }
    return m_current.insert(key, layout)->get();
}

void ShapedTextDelegate::styleChanged(const QObject *widget) const
{
    auto known = m_itemRules.find(widget);
    if (known != m_itemRules.end())
        *known = -1;
    m_itemRulesWidget = nullptr;
    m_textMargins.clear();
}

void ShapedTextDelegate::widgetGone(const QObject *widget) const
{
    m_itemRules.remove(widget);
    m_itemRulesWidget = nullptr;
    m_textMargins.clear();  // a view made later may take its address
}

bool ShapedTextDelegate::itemRulesFor(const QWidget *widget) const
{
    if (widget && widget == m_itemRulesWidget)
        return m_itemRulesLast;
    const QString appSheet = qApp ? qApp->styleSheet() : QString();
    if (!widget)
        return item_rule_may_apply(appSheet, nullptr);
    auto known = m_itemRules.find(widget);
    if (known == m_itemRules.end()) {
        auto *watched = const_cast<QWidget *>(widget);
        watched->installEventFilter(m_styleWatch.get());
        QObject::connect(watched, &QObject::destroyed, m_styleWatch.get(), [this](QObject *w) { widgetGone(w); });
        known = m_itemRules.insert(widget, -1);
    }
    if (*known < 0) {
        bool rules = item_rule_may_apply(appSheet, widget);
        for (const QWidget *w = widget; w && !rules; w = w->parentWidget())
            rules = item_rule_may_apply(w->styleSheet(), widget);
        *known = rules ? 1 : 0;
    }
    m_itemRulesWidget = widget;
    m_itemRulesLast = *known == 1;
    return m_itemRulesLast;
}

void ShapedTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A cell of a column shrunk to nothing (a hidden column of the lists) shows nothing: the
    // style clips all it draws to the cell. The view still asks for it, and the style would
    // elide its text the long way.
    if (option.rect.isEmpty())
        return;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool wrap = opt.features & QStyleOptionViewItem::WrapText;
    const auto features = opt.features & ~(QStyleOptionViewItem::Alternate | QStyleOptionViewItem::WrapText);
    // The focus frame is drawn over the text, an editor frame under it: those cells, like
    // every cell that is more than one line of text, are the style's own.
    if (features != QStyleOptionViewItem::HasDisplay || opt.text.isEmpty() || !opt.showDecorationSelected ||
        (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    // A style sheet's item rule may pad, fill or colour the cell, or leave it to the style
    // below the sheet: the stock delegate knows which.
    if (itemRulesFor(widget)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyle *style = widget ? widget->style() : QApplication::style();

    // Where and how the style draws the text of such a cell: its place in a cell of this size
    // does not depend on the text (it fills the cell when the decoration shows selected).
    QString text;
    text.swap(opt.text);
    if (style != m_rectStyle) {
        m_textMargins.clear();
        m_rectStyle = style;
    }
    const RectKey rectKey{widget, opt.rect.width(), opt.rect.height(), int(opt.direction)};
    auto margins = m_textMargins.constFind(rectKey);
    if (margins == m_textMargins.constEnd()) {
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        if (m_textMargins.size() >= 256)  // a bound for views resized over and over
            m_textMargins.clear();
        margins = m_textMargins.insert(rectKey, QMargins(r.left() - opt.rect.left(), r.top() - opt.rect.top(),
                                                         opt.rect.right() - r.right(), opt.rect.bottom() - r.bottom()));
    }
    const QRect textRect = opt.rect.marginsRemoved(*margins);
    const Qt::Alignment alignment = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    if (m_font < 0 || !(m_fonts[size_t(m_font)] == opt.font)) {
        const auto known = std::find(m_fonts.begin(), m_fonts.end(), opt.font);
        if (known != m_fonts.end()) {
            m_font = int(known - m_fonts.begin());
        } else {
            if (m_fonts.size() >= 16) {  // a bound for fonts changed over and over
                m_fonts.clear();
                m_current.clear();
                m_previous.clear();
            }
            m_fonts.push_back(opt.font);
            m_font = int(m_fonts.size()) - 1;
        }
    }
    QTextOption textOption;
    textOption.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(alignment);
    const QTextLayout *layout =
        layoutFor(Key{text, m_font, textRect.width(), int(alignment), int(opt.direction), wrap}, opt.font, textOption);
    if (layout->lineCount() != 1 || layout->lineAt(0).naturalTextWidth() > textRect.width()) {
        QStyledItemDelegate::paint(painter, option, index);  // elided or several lines
        return;
    }
    const QRect layoutRect =
        QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, layout->boundingRect().size().toSize(), textRect);
    if (layoutRect.top() + layout->lineAt(0).height() <= textRect.top()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    // What CE_ItemViewItem draws for such a cell: the background (or the selection), then the
    // text, clipped to the cell.
    text.swap(opt.text);
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    layout->draw(painter, QPointF(textRect.x(), layoutRect.top()));
    painter->restore();
}
