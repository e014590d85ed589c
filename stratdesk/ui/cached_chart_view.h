// A chart view that keeps the picture of its viewport and shows it again while nothing in it
// changed: a chart on a tab is painted whole every time its tab is shown, and its antialiased
// background, grid and labels cost more than the rest of the page.
//
// The picture is what the view's own paint put into the window (or into the image of a
// render), read back, so it holds the same pixels; a viewport whose background does not cover it
// keeps none. Any work the scene queues for itself (changed items, geometry, polish) and any
// change of the viewport's size, style, palette or font drops it, and a paint first lets the
// scene process what it has queued: the picture is never older than the items. Only the
// scene's repaint for being shown or hidden keeps it: a chart takes its colours from its theme,
// not from whether its window is active. A picture dropped while the view is hidden is painted
// again once the changes have settled, so that the next show finds it. The view's render hints,
// background brush and transform are set before it is shown and not changed afterwards.
#pragma once
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QtCharts/QChartView>

class CachedChartView : public QtCharts::QChartView {
    Q_OBJECT
public:
    explicit CachedChartView(QtCharts::QChart *chart, QWidget *parent = nullptr);

    bool pictureKept() const { return m_kept; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool opaque() const;
    void dropPicture();
    void keepPicture(const QRegion &painted);
    void paintHidden();

    QImage m_picture;
    QRegion m_keptRegion;  // of the viewport, the part the picture holds
    bool m_kept = false;
    bool m_paintingHidden = false;
    QTimer m_settle;
};
