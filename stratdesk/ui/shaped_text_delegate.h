// A table delegate that paints a one-line text cell exactly as QStyledItemDelegate does,
// but lays each distinct text out once: the style would shape it three times a paint (to size
// it, to elide it and to draw it). Layouts are kept by text, font, width and alignment, so a
// cell whose text changes simply gets a new one; anything else (a decoration, a check box,
// more than one line, eliding, the focus frame) is painted by QStyledItemDelegate itself. A
// cell of no area (a column of width 0) is not painted at all: the style would draw nothing.
// Style sheet rules for a view's items (::item, ::text, ::icon, ::indicator that may select the
// view) are not followed: the cells of such a view are all QStyledItemDelegate's. What the
// style draws is asked again when the view's style or style sheets change.
#pragma once
#include <QHash>
#include <QMargins>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <vector>

class ShapedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ShapedTextDelegate(QObject *parent = nullptr);
    ~ShapedTextDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Key {
        QString text;
        int font;  // index in m_fonts
        int width;
        int alignment;
        int direction;
        bool wrap;
        bool operator==(const Key &o) const
        {
            return width == o.width && alignment == o.alignment && direction == o.direction && wrap == o.wrap &&
                   text == o.text && font == o.font;
        }
    };
    friend uint qHash(const Key &key, uint seed);
    struct RectKey {
        const QWidget *widget;
        int width;
        int height;
        int direction;
        bool operator==(const RectKey &o) const
        {
            return widget == o.widget && width == o.width && height == o.height && direction == o.direction;
        }
    };
    friend uint qHash(const RectKey &key, uint seed);
    using Layouts = QHash<Key, std::shared_ptr<QTextLayout>>;

    const QTextLayout *layoutFor(const Key &key, const QFont &font, const QTextOption &textOption) const;
    // Whether a style sheet rule for the items may select the view, known per view until its
    // style changes (watched by m_styleWatch).
    bool itemRulesFor(const QWidget *widget) const;
    void styleChanged(const QObject *widget) const;
    void widgetGone(const QObject *widget) const;

    // Two generations: a layout used in the last generation moves into the current one, the
    // rest go when the current one is full, so the texts on screen stay and memory is bounded.
    mutable Layouts m_current;
    mutable Layouts m_previous;
    // The text's rect in a cell, as margins of the cell, per view and cell size (for the style
    // last asked).
    mutable const QStyle *m_rectStyle = nullptr;
    mutable QHash<RectKey, QMargins> m_textMargins;
    // Per view watched: 1 when such rules may apply, 0 when none does, -1 when to be asked.
    mutable QHash<const QObject *, int> m_itemRules;
    mutable const QWidget *m_itemRulesWidget = nullptr;  // the last view asked, and its answer
    mutable bool m_itemRulesLast = false;
    std::unique_ptr<QObject> m_styleWatch;
    // The fonts asked for (QFont::key() leaves out the spacing), the last one's index.
    mutable std::vector<QFont> m_fonts;
    mutable int m_font = -1;
};
