/*
 * Starts Qt and returns run_startup's result as the exit code.
 */
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt needs this set before QApplication exists.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    StartupSteps steps;
    return run_startup(app, steps);
}
