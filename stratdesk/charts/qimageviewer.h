// The fractal chart view: one security's intraday line of today and yesterday on a 240-minute
// axis, with the three fractal projections, the price scale and the title (the fractal layer),
// and the overlays that registered themselves (fractal_overlay.h). The view fetches nothing:
// every paint reloads its code's records from the intraday caches, which the feed thread of the
// view that owns one keeps current.
#pragma once
#include "fractal_overlay.h"
#include "fractal_rows.h"
#include "pane_layer.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>
#include <mutex>

class FenXingThread;
class QLineEdit;
class QPushButton;
class biaojifenxing;
class zooming;

class QImageViewer : public QWidget {
    Q_OBJECT
public:
    // A twin shown as a window of its own gets its window flags here: set later, they would
    // restyle the whole built view once more.
    QImageViewer(QWidget *parent, const QString &code, Qt::WindowFlags flags = {});
    ~QImageViewer() override;

    // Creates, connects and starts the feed thread once (index mode with the nine index codes
    // when m_nIndexMode is 1), then asks it for a refresh.
    void startFenXingThread();
    // Hangs the view's own zoom panel at the right edge, its lower edge at half height.
    void move_zooming();
    // Widgets repainted after this view's feed brought new data (the owner sets them).
    void setFeedSiblings(const QList<QWidget *> &siblings);

    // Layout and conversions shared by the painters.
    void calcLayout();
    void calcLayout3();
    void calcSideLayout();
    int priceToY(float price) const;
    int priceToSideY(float price) const;
    int valueToSideY(int value) const;
    int slotToX(int slot) const;

    // Side-view zoom and scroll (the zoom panel's buttons).
    void zoomIn();
    void zoomOut();
    void scrollBack();
    void scrollForward();
    void resetView();

    // Where the hover tips look for the cursor, in view coordinates (the real cursor unless a
    // test sets one).
    void setCursorSource(std::function<QPoint()> source) { m_cursorSource = std::move(source); }
    QPoint cursorPos() const;

    // The view's overlay of a kind; null when none registered.
    template <class T> T *overlay() const
    {
        for (const auto &o : m_overlays)
            if (auto *t = dynamic_cast<T *>(o.get()))
                return t;
        return nullptr;
    }

    // Fonts and child widgets
    QFont m_fontText;
    QFont m_fontBold18;
    QFont m_fontBold25;
    QFont m_fontSmall;
    int32_t m_nViewKind = 0;  // 0 main view, 1 side view
    zooming *m_pZooming = nullptr;
    int32_t m_bTipShown = 0;
    biaojifenxing *m_pLegend = nullptr;
    QWidget *m_pFindBar = nullptr;
    QLineEdit *m_pEditSid = nullptr;
    QPushButton *m_pBtnFind = nullptr;

    // Trading hours
    int16_t m_nAmOpenH = 9, m_nAmOpenM = 30, m_nPmOpenH = 13, m_nPmOpenM = 0;
    int16_t m_nAmCloseH = 11, m_nAmCloseM = 30, m_nPmCloseH = 15, m_nPmCloseM = 0;

    // Geometry and price range
    int32_t m_nSlots = FRACTAL_SLOTS;
    float m_fMin = 0, m_fMax = 0;
    int32_t m_nMarginTop = 0;
    int32_t m_nMarginX = 0;
    int32_t m_nWidth = 0, m_nHeight = 0, m_nWidth2 = 0;
    float m_fSubRatio = 0.25f;
    int32_t m_nPlotRight = 0, m_nPlotLeft = 0, m_nPlotBottom = 0;
    int32_t m_nSubRight = 0, m_nSubLeft = 0, m_nSubTop = 0;
    QRect m_rcPlot{0, 0, -1, -1};
    int32_t m_nZoomReq = 0;    // +1 in, -1 out, applied and cleared by the next paint
    int32_t m_nZoomSteps = 0;  // 0..20
    float m_fLimitUp = 1.1f, m_fLimitDown = 0.9f;
    QString m_strSid;
    QString m_strName;
    int32_t m_nDateToday = 0, m_nDateYesterday = 0;
    int32_t m_nGridStep = 30;
    float m_fOpen = 0, m_fPreClose = 0;
    float m_fDataMin = 0, m_fDataMax = 0;
    int32_t m_nFirstSlot = 0;
    int32_t m_nLastToday = 0, m_nLastYesterday = 0, m_nLastTodayDisp = 0;

    MinuteRow m_rowsToday[FRACTAL_SLOTS]{};
    float m_dispToday[FRACTAL_SLOTS]{};
    MinuteRow m_rowsYesterday[FRACTAL_SLOTS]{};
    float m_dispYesterday[FRACTAL_SLOTS]{};

    // Side-view state and the history copies the overlays fill, under m_mutex.
    std::mutex m_mutex;
    float m_fJezfFirst = 0;
    int32_t m_nScroll = 0, m_nScrollFirst = 0, m_nScrollLast = 0;
    int32_t m_nZoomLevel = 1;
    int32_t m_nSideWidth = 0;
    QRect m_rcSide{0, 0, -1, -1};
    int32_t m_nHisCount = 0;
    float m_fMin2 = 0, m_fMax2 = 0, m_fRef2 = 0;

    // Thread and identity
    FenXingThread *m_pThread = nullptr;
    int32_t m_nIndexMode = 0;
    int32_t m_nViewID = 0;
    int32_t m_nFullWindow = 0;

signals:
    void doubleClicked(int viewId, int fullScreen);

public slots:
    void onGetCursor();
    void onUpdateView();
    void update_fenxing_sid(QString first, QString second);
    void OnClickedFindSid();
    void Update_zhangdiegailv() {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initFonts();
    // Painting (fractal_paint.cpp, fractal_layer.cpp)
    int loadMinuteRows(MinuteRow *rows, int rowCount, int *lastSlot, int mode);
    void loadDayData();
    void autoFitZoom();
    void drawFrame(QPainter &p);
    void drawTimeAxis(QPainter &p);
    // Black, the frame and the time axis, from m_base while the layout is unchanged.
    void drawBase(QPainter &p);
    void drawFractalLayer(QPainter &p, int flag);
    void drawTitle(QPainter &p, int flag);
    int drawPriceScale(QPainter &p);
    int drawPriceScaleIfRange(QPainter &p);
    void drawFractals(QPainter &p, int flag);
    // H and L marks of one fractal, with its hover tips.
    void drawExtremes(QPainter &p, int xHigh, float high, int32_t timeHigh, int xLow, float low, int32_t timeLow);
    void paintOverlays(FractalStage stage, QPainter &p);
    int32_t referenceToday() const;

    PaneLayer m_base;
    std::vector<std::unique_ptr<FractalOverlay>> m_overlays;
    QList<QPointer<QWidget>> m_feedSiblings;
    std::function<QPoint()> m_cursorSource;
};
