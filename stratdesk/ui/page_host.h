// What the pages need of the window that holds them, kept small so that no room below the main
// window includes it: the help page of the current view, and the way to another tool-bar page and
// its container. The main window installs itself; without a host the help button and the jumps
// between pages do nothing.
#pragma once

class QStackedWidget;
class QpageBase;

class PageHost {
public:
    virtual ~PageHost() = default;
    // Shows the help page of the current view id.
    virtual void show_help() = 0;
    // The container of a tool-bar page (PAGE_2 .. PAGE_7); null for any other page.
    virtual QpageBase *page_container(int page) const = 0;
    // Selected style for the page button of index, normal for the others.
    virtual void set_toolbutton_selected(int index) = 0;
    // The stack of the tool-bar pages, indexed by page.
    virtual QStackedWidget *page_stack() const = 0;
};

PageHost *page_host();
// Installs a host (null removes it); the caller keeps ownership.
void set_page_host(PageHost *host);
