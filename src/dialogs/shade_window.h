// The "Shade" window, where the eight shade tables are edited: colours picked on the palette are
// placed in a table's 512 cells, where runs of colours between blank cells form the ranges that
// Shade walks along.
#pragma once

namespace kelvra::dialogs {

// The window itself: edits the tables, their steps and modes and the current table number in
// place; true when left with OK.
bool shade_menu();
// What the shortcut and the modes window run: on OK the remaps are rebuilt from the current table
// and Shade is switched on; Cancel gives back all eight tables and the table number.
void shade_menu_action();

}  // namespace kelvra::dialogs
