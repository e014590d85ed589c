// The 公告信息 and 资讯信息 docks: a message browser that shows the store's records as plain
// text with a time line each, and an input area (context action, 添加, 取消) for posting.
#pragma once
#include "gonggao_poster.h"
#include "records/gonggao.h"

#include <QObject>
#include <functional>

class QAction;
class QDockWidget;
class QMainWindow;
class QPushButton;
class QTextBrowser;
class QTextEdit;

// Plays the announcement sound file (g_strGongGaoSoundPath) and returns at once; a missing file
// plays nothing. The docks' sound hook, when set, plays instead.
void play_gonggao_sound();

// The contents of one message dock. The main window creates the QDockWidget with the settings
// all its docks share; this fills it.
class GonggaoDock : public QObject {
    Q_OBJECT
public:
    // Builds the dock's contents for its kind into dock and adds dock to the window's right area.
    GonggaoDock(GonggaoKind kind, QDockWidget *dock, QMainWindow *window);

    GonggaoKind kind() const { return m_kind; }
    QTextBrowser *browser() const { return m_browser; }
    QTextEdit *input() const { return m_input; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    QAction *addAction() const { return m_action; }
    QDockWidget *dock() const { return m_dock; }
    // The store this dock shows (may be null while not mapped).
    GONGGAO_STORE *store() const;

    // Appends the store's records newer than the last shown one; returns how many.
    int show_new_gonggao();
    int32_t shownTime() const { return m_shown_time; }
    int32_t shownDate() const { return m_shown_date; }

public slots:
    void onShowAddGongGao();
    void onCancleGongGao();
    void onAddGongGao();

private:
    void set_input_visible(bool visible);

    GonggaoKind m_kind;
    QDockWidget *m_dock;
    QWidget *m_window;
    QAction *m_action = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QTextBrowser *m_browser = nullptr;
    QTextEdit *m_input = nullptr;
    int32_t m_shown_time = 0;
    int32_t m_shown_date = 0;
};

// Both docks with what they share: the showing of new records, the sound and the taskbar
// flash, and the closing flag. The main window owns one.
class GonggaoDocks : public QObject {
    Q_OBJECT
public:
    // Fills the docks 公告信息 and 资讯信息, shows the stored records and listens to the
    // poller. Owned by the window; watches the window's close to stop all further showing.
    GonggaoDocks(QDockWidget *gonggao, QDockWidget *zixun, QMainWindow *window);

    GonggaoDock *gonggaoDock() const { return m_gonggao; }
    GonggaoDock *zixunDock() const { return m_zixun; }
    // Set when the window closes: nothing is shown from then on.
    void set_closing() { m_closing = true; }
    bool flashRequested() const { return m_flash != 0; }

    // Replaces the announcement sound (tests count the plays); empty restores the sound file.
    static void set_sound_hook(std::function<void()> hook);
    // Replaces the taskbar flash (tests count the flashes); empty restores QApplication::alert.
    static void set_flash_hook(std::function<void(QWidget *)> hook);

public slots:
    void onAddOneGongGao();
    void onWnd_ShanShuo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
    GonggaoDock *m_gonggao;
    GonggaoDock *m_zixun;
    int m_flash = 0;
    bool m_closing = false;
};
