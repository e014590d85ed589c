// A tab widget lays itself out again on every layout request from inside it and repaints all of
// itself, although most requests (a table's scroll bar shown, a header resized, a page shown)
// change neither its tab bar nor its size. These filters let such requests go, and only pass a
// change of the tab widget's own size hints on to its parent: a page is then painted once, not
// once per request that bubbled up through its tab widgets. A request that changes the tab
// widget's own layout is passed on as before.
#pragma once

class QWidget;

// Filters the layout requests of every tab widget in root (root's own included); tab widgets
// filtered already are left as they are.
void skip_unchanged_tab_layouts(QWidget *root);
