#include "shaped_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// Layouts per generation: a screen of both grids of a page holds a few hundred texts.
constexpr int k_generation = 2048;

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

ShapedTextDelegate::ShapedTextDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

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
