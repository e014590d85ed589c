// The help viewer: one always-on-top window, reused for every help request, that shows the
// local help page (help/<topic>.mht beside the program) of the view on screen.
#pragma once
#include "mht_reader.h"

#include <QDialog>
#include <QTextBrowser>

namespace Ui {
class QWebDlg;
}
class QStackedWidget;

struct HelpTopic {
    int32_t view_id;
    const char *title;  // UTF-8
    const char *file;   // UTF-8, inside <program folder>/help/
};
// The topic of a view id; null for an id without help.
const HelpTopic *help_topic(int32_t view_id);
// All topics (14), for tools and tests.
const HelpTopic *help_topics(int *count);

// Shows an MHTML page: images and other parts come from the page itself (cid: or
// Content-Location); nothing is loaded from files or the network, and links are not followed.
class MhtBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit MhtBrowser(QWidget *parent = nullptr);
    // Shows the page at path; a page that cannot be read shows a short notice. Returns the
    // reader's result.
    int load_mht(const QString &path);
    void show_notice(const QString &text);
    const MhtDocument &document_parts() const { return m_doc; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    MhtDocument m_doc;
};

class QWebDlg : public QDialog {
    Q_OBJECT
public:
    explicit QWebDlg(QWidget *parent = nullptr);
    ~QWebDlg() override;

    MhtBrowser *browser() const { return m_pWebWidget; }
    // The help file of the last request; empty for a view without help.
    QString currentFile() const { return m_strFile; }
    int showTimerId() const { return m_nShowTimer; }

    // Loads the help of view_id (the slot uses g_nCurrentViewID) and shows the viewer 200 ms on.
    void show_view_help(int32_t view_id);

public slots:
    void onUpdateView();

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::QWebDlg *ui;
    MhtBrowser *m_pWebWidget = nullptr;
    QStackedWidget *m_pStack = nullptr;
    int m_nFocusTimer = 0;  // nothing starts it
    int m_nShowTimer = 0;
    QString m_strFile;
};
