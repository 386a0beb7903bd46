// The hooks through which the lower floors call up into the program: the platform's, installed at
// start-up, and those of the windows, the readers and the tools, installed at start-up and again
// by every reset of the program's state.
#pragma once

namespace kelvra::app {

// The cursor, the mouse limits, dropped files, the error box and the keyboard file for the
// platform; the grid snap of both views.
void install_platform_hooks();
// An operation left for a window and the menu hover forgotten after one (ui), the memory window
// and the file selector's preview (files), the brush load and save flows (tools).
void install_program_hooks();

}  // namespace kelvra::app
