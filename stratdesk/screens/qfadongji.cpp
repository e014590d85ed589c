/*
 * Builds two group boxes of five columns and draws a value as the height and style of a bar. No
 * bar has a height in pixels: it shares its column layout with an expanding spacer, and the
 * stretch factors from the look functions divide the space. The two init methods therefore fix the
 * order of items that set_youxiang_cell and set_gonghao_cell address by index. Those two functions
 * keep no state and work on the cells and layouts passed to them, while the widget only builds and
 * holds the parts.
 */
#include "qfadongji.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QString LIME = QStringLiteral("background-color: lime");

QSpacerItem *new_spacer() { return new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding); }

QWidget *new_line(QWidget *parent, const QString &style)
{
    auto *line = new QWidget(parent);
    line->setMinimumHeight(1);
    line->setMaximumHeight(1);
    line->setStyleSheet(style);
    return line;
}

QLabel *new_caption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // The same fixed width in both boxes gives their caption columns one width, so the five
    // columns below line up with the five above.
    label->setFixedWidth(45);
    return label;
}

QLabel *new_cell(QWidget *parent)
{
    auto *cell = new QLabel(parent);
    // An explicit minimum replaces the label's own minimum hint, so a cell can shrink to one pixel
    // when its stretch is small.
    cell->setMinimumSize(1, 1);
    return cell;
}

// A row of five captions, centred.
QHBoxLayout *caption_row(QWidget *parent, const char *prefix)
{
    auto *row = new QHBoxLayout;
    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        auto *label = new QLabel(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), parent);
        label->setAlignment(Qt::AlignHCenter);
        row->addWidget(label);
    }
    return row;
}

// A row of the five cell layouts with an empty 1 x 1 label between each two.
QHBoxLayout *cell_row(QWidget *parent, QVBoxLayout *const *layouts)
{
    auto *row = new QHBoxLayout;
    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        // The gap labels take the odd places: column i is item 2 * i of the row, so column 3 is
        // item 6.
        if (i > 0)
            row->addWidget(new_cell(parent));
        row->addLayout(layouts[i]);
    }
    return row;
}

// A style sheet set again restyles the widget and its children although nothing changes: the
// gauges redraw every cell on each answer, blink and resize, and most cells keep their look.
void set_style(QWidget *w, const QString &style)
{
    if (w->styleSheet() != style)
        w->setStyleSheet(style);
}

void set_frame(QFrame *f, int frameStyle, const QString &style)
{
    if (f->frameStyle() != frameStyle)
        f->setFrameStyle(frameStyle);
    set_style(f, style);
}

void set_stretches(QBoxLayout *layout, int item0, int item1)
{
    // Both items are addressed below, so a missing layout or one with fewer than two items is left
    // as it is.
    if (!layout || layout->count() < 2)
        return;
    // Stretches are relative: 3 and 1 leave item 1 about a quarter of the height, as far as the
    // minimum sizes allow.
    layout->setStretch(0, item0);
    layout->setStretch(1, item1);
}

}  // namespace

void set_youxiang_cell(float value, int blink, QWidget *cell, QBoxLayout *layout)
{
    const YouXiangCellLook look = youxiang_cell_look(value, blink);
    set_stretches(layout, look.spacerStretch, look.cellStretch);
    if (cell)
        set_style(cell, look.style);
}

void set_gonghao_cell(float value, QFrame *upper, QFrame *lower, QBoxLayout *upperLayout, QBoxLayout *lowerLayout)
{
    const GongHaoCellLook look = gonghao_cell_look(value);
    // The bar touches the middle line in both halves, so the arguments swap: a spacer of 300 and a
    // bar of 700 become 300, 700 above but 700, 300 below. The half on the other side keeps its
    // last stretches; what it shows depends on the frame and style set for it below.
    if (look.positive)
        set_stretches(upperLayout, look.spacerStretch, look.barStretch);
    else
        set_stretches(lowerLayout, look.barStretch, look.spacerStretch);
    if (upper)
        set_frame(upper, look.upperFrame, look.upperStyle);
    if (lower)
        set_frame(lower, look.lowerFrame, look.lowerStyle);
}

QFaDongJi::QFaDongJi(QWidget *parent) : QWidget(parent)
{
    // Both boxes must exist before the layout takes their pointers; equal stretch factors then
    // give each the same share of the height.
    initYouXiang();
    initGongHao();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pYouXiangBox, 1);
    layout->addWidget(m_pGongHaoBox, 1);
    layout->setContentsMargins(0, 0, 0, 0);
}

QFaDongJi::~QFaDongJi() = default;

void QFaDongJi::initYouXiang()
{
    m_pYouXiangBox = new QGroupBox(tr("999999 日期-"), this);

    auto *left = new QVBoxLayout;
    left->addWidget(new_caption(this, QStringLiteral("油箱")));
    left->addWidget(new_caption(this, QStringLiteral("突变区")));
    left->addItem(new_spacer());

    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        m_pYouXiang[i] = new_cell(this);
        m_pYouXiang[i]->setFrameShape(QFrame::Box);
        m_pYouXiangLayout[i] = new QVBoxLayout;
        // The spacer goes in first so that the cell stands on the bottom line and grows upwards;
        // the other order would hang it from the top and swap the meaning of the two stretches.
        m_pYouXiangLayout[i]->addItem(new_spacer());
        m_pYouXiangLayout[i]->addWidget(m_pYouXiang[i]);
    }
    m_pYouXiangTop = new_line(this, LIME);
    m_pYouXiangBottom = new_line(this, LIME);

    auto *right = new QVBoxLayout;
    // Without spacing the cells touch the lines above and below, so a full cell reaches from one
    // to the other.
    right->setSpacing(0);
    right->addLayout(caption_row(this, "T"));
    right->addWidget(m_pYouXiangTop);
    right->addLayout(cell_row(this, m_pYouXiangLayout));
    right->addWidget(m_pYouXiangBottom);

    auto *box = new QHBoxLayout;
    box->addLayout(left);
    box->addLayout(right);
    // setLayout moves the widgets of the nested layouts into the group box, although they were
    // created as children of this widget.
    m_pYouXiangBox->setLayout(box);
}

void QFaDongJi::initGongHao()
{
    m_pGongHaoBox = new QGroupBox(tr("999999 功耗"), this);

    auto *left = new QVBoxLayout;
    // The captions form the scale of the bars: 1000 near the top, 0 between two expanding spacers,
    // -1000 at the bottom.
    left->addWidget(new_caption(this, QStringLiteral("功耗")));
    left->addWidget(new_caption(this, QStringLiteral("1000")));
    left->addItem(new_spacer());
    left->addWidget(new_caption(this, QStringLiteral("0")));
    left->addItem(new_spacer());
    left->addWidget(new_caption(this, QStringLiteral("-1000")));

    for (int i = 0; i < FADONGJI_COLUMNS; ++i) {
        m_pGongHaoUp[i] = new_cell(this);
        m_pGongHaoDown[i] = new_cell(this);
        m_pGongHaoUpLayout[i] = new QVBoxLayout;
        // The upper bar lies below its spacer and the lower bar above its own, so both start at
        // the middle line and grow away from it.
        m_pGongHaoUpLayout[i]->addItem(new_spacer());
        m_pGongHaoUpLayout[i]->addWidget(m_pGongHaoUp[i]);
        m_pGongHaoDownLayout[i] = new QVBoxLayout;
        m_pGongHaoDownLayout[i]->addWidget(m_pGongHaoDown[i]);
        m_pGongHaoDownLayout[i]->addItem(new_spacer());
    }
    m_pGongHaoTop = new_line(this, LIME);
    m_pGongHaoMiddle = new_line(this, QStringLiteral("background-color:lime"));
    m_pGongHaoBottom = new_line(this, LIME);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addLayout(caption_row(this, "G"));
    right->addWidget(m_pGongHaoTop);
    right->addLayout(cell_row(this, m_pGongHaoUpLayout));
    right->addWidget(m_pGongHaoMiddle);
    right->addLayout(cell_row(this, m_pGongHaoDownLayout));
    right->addWidget(m_pGongHaoBottom);

    auto *box = new QHBoxLayout;
    box->addLayout(left);
    box->addLayout(right);
    m_pGongHaoBox->setLayout(box);
}
