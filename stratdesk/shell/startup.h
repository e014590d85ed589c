// The program's start-up from the application object to the event loop, and the hand-off to
// the updater. Each step that another window or subsystem owns is one call of StartupSteps,
// so tests can drive every way out of start-up.
#pragma once

class QApplication;

class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    // Runs the login dialog of the mode (0 password, 1 phone); returns QDialog's result code.
    virtual int run_login(int mode);
    // Maps every data file, then refreshes the shared lists.
    virtual void map_and_sync();
    // Runs the risk disclosure; returns QDialog's result code.
    virtual int run_disclosure();
    // Creates and shows the main window and runs the event loop; returns its result.
    virtual int run_main_window(QApplication &app);
    virtual void hand_off_to_updater();
};

// Start-up from step 2 on (the application object exists). Returns the exit code.
int run_startup(QApplication &app, StartupSteps &steps);

// Empties dat/, closes the connection and starts client/refresher in client/.
void start_refresher();
