// Where the page of a tab is built: inside the tab widget's own page stack, so that adding it as a
// tab moves nothing. Moving a built widget tree to another parent restyles every widget in it
// under the application's style sheet, and each table header in it measures its sections again.
#pragma once
#include <initializer_list>

class QTabWidget;
class QWidget;

QWidget *tab_page_host(QTabWidget *tabs);

// Styles the widgets built into root after root was styled (its own styling does not reach
// them again), as a show would: widgets built when the window is idle are styled then, not at
// their first show.
void style_late_widgets(QWidget *root);
// Finishes widgets built into root after root was styled or shown: with root on screen the
// new top widgets are shown (a child built after its parent's show stays hidden), otherwise
// everything is styled now (style_late_widgets).
void finish_late_widgets(QWidget *root, std::initializer_list<QWidget *> tops);
