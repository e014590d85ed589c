// The zoom panel: five buttons that zoom and scroll the four side views of the main window at
// once, whichever panel is clicked.
#pragma once
#include <QWidget>

namespace Ui {
class zooming;
}

class zooming : public QWidget {
    Q_OBJECT
public:
    explicit zooming(QWidget *parent = nullptr);
    ~zooming() override;

private slots:
    void on_pushButton_clicked();    // ↑ zoomIn
    void on_pushButton_2_clicked();  // ↓ zoomOut
    void on_pushButton_3_clicked();  // ← scrollBack
    void on_pushButton_4_clicked();  // → scrollForward
    void on_pushButton_5_clicked();  // ○ resetView

private:
    Ui::zooming *ui;
};
