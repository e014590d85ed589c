// What a fractal view and its helpers need of the window that holds the chart page, kept small
// so that tests can stand in for it: the trading date every view treats as today, the four side
// views the zoom panels act on, and the code change that the keyboard wizard asks for. The main
// window installs itself; without a host each view falls back on its own data and the panels
// and the wizard change nothing.
#pragma once
#include <QList>
#include <QString>
#include <cstdint>

class QImageViewer;

class FractalHost {
public:
    virtual ~FractalHost() = default;
    // View 0's trading date (yyyymmdd); 0 while unknown.
    virtual int32_t fractalToday() const = 0;
    // Side views 2, 3, 12 and 13, in that order; null entries are skipped.
    virtual QList<QImageViewer *> sideViews() const = 0;
    // Shows indexCode on views 0, 10, 2 and 12 and code on views 1, 11, 3 and 13 and the chart
    // windows, then refreshes views 0 and 1.
    virtual void showCodes(const QString &indexCode, const QString &code) = 0;
};

FractalHost *fractal_host();
// Installs a host (null removes it); the caller keeps ownership.
void set_fractal_host(FractalHost *host);
