/*
 * Passes each of five button clicks on as one QImageViewer call, made on every non-null side view
 * of the current FractalHost.
 */
#include "zooming.h"

#include "fractal_host.h"
#include "qimageviewer.h"
#include "ui_zooming.h"

namespace {

// op is a pointer to a QImageViewer member function, so one loop serves all five slots; without a
// host the click does nothing.
void for_each_side_view(void (QImageViewer::*op)())
{
    if (FractalHost *host = fractal_host())
        for (QImageViewer *view : host->sideViews())
            if (view)
                (view->*op)();
}

}  // namespace

zooming::zooming(QWidget *parent) : QWidget(parent), ui(new Ui::zooming) { ui->setupUi(this); }

zooming::~zooming() { delete ui; }

void zooming::on_pushButton_clicked() { for_each_side_view(&QImageViewer::zoomIn); }

void zooming::on_pushButton_2_clicked() { for_each_side_view(&QImageViewer::zoomOut); }

void zooming::on_pushButton_3_clicked() { for_each_side_view(&QImageViewer::scrollBack); }

void zooming::on_pushButton_4_clicked() { for_each_side_view(&QImageViewer::scrollForward); }

void zooming::on_pushButton_5_clicked() { for_each_side_view(&QImageViewer::resetView); }
