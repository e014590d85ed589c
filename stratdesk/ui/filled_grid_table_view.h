// A table view that draws its grid as filled one-pixel rectangles, at the places, in the colour
// and in the order the stock view strokes its solid grid: a stroked line costs its length in
// single-pixel spans, about an eighth of a paint of a full table. The stock view keeps the
// grid's pixel in every cell but strokes nothing (its grid style is Qt::NoPen); another grid
// style set on the view is stroked by the stock view again.
#pragma once
#include <QTableView>

class FilledGridTableView : public QTableView {
    Q_OBJECT
public:
    explicit FilledGridTableView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fillGrid(const QRegion &region);
};
