// The updater's one window: progress bar, status text and log list. It starts the worker,
// shows what the worker reports, waits for it on close and then restarts the main program.
#pragma once
#include <QDialog>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Ui {
class CrefresherDlg;
class CAboutDlg;
}
class UpdateThread;
class QAction;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
    ~CAboutDlg() override;

private:
    std::unique_ptr<Ui::CAboutDlg> ui;
};

class CrefresherDlg : public QDialog {
    Q_OBJECT
public:
    // Starts a program with no arguments in a working folder; true when it started.
    using Launcher = std::function<bool(const QString &program, const QString &folder)>;

    explicit CrefresherDlg(QWidget *parent = nullptr);
    ~CrefresherDlg() override;

    // Reads the settings, trims and opens the log, starts the worker.
    bool OnInitDialog();
    // Tests start nothing for real.
    void set_launcher(Launcher launcher) { m_launcher = std::move(launcher); }

    UpdateThread *worker() const { return m_worker; }
    QString statusText() const;
    int progressValue() const;
    QStringList logLines() const;
    // The system-menu entry; absent when its text is empty.
    QAction *aboutAction() const { return m_about; }

public slots:
    void done(int result) override;
    void OnAbout();

private slots:
    void onStatus(const QString &text);
    void onProgress(int percent);
    void onLog(const QString &text);

private:
    // What the worker reported, in order; handed over under a lock and shown by the dialog's
    // thread, as window messages would be.
    struct Mail {
        enum Kind { Status, Progress, Log, Close } kind;
        QString text;
        int value = 0;
    };
    void post(Mail mail);
    void deliverMail();

    // Waits for the worker, closes what is open and restarts the main program.
    void OnDestroy();

    std::unique_ptr<Ui::CrefresherDlg> ui;
    UpdateThread *m_worker = nullptr;
    QAction *m_about = nullptr;
    QIcon m_hIcon;
    Launcher m_launcher;
    bool m_destroyed = false;
    std::mutex m_mail_mutex;
    std::vector<Mail> m_mail;
    QTimer m_mailTimer;
};

// The system-menu text of the About entry.
QString about_menu_text();
