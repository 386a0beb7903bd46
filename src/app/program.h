// The program's spine: start-up in a fixed order, the main loop, and shut-down.
#pragma once

#include <string>

#include "model/menu_buttons.h"

namespace kelvra::app {

// Start-up (with the picture named on the command line, when one is), the main loop and
// shut-down; the process result.
int program_main(const std::string& picture = {});
// False when something the program cannot run without could not be had; what was made is freed.
bool start_up();
void main_loop();
// Frees everything, releases the display and writes the settings; false when they could not be written.
bool shut_down();

// What the main loop runs for special shortcut `index` (0..71); null for the first six, which the
// input poll applies itself.
model::Action special_action(int index);

// The status line's word when the window system did not grant full screen.
inline constexpr const char* full_screen_refused_message = "Full screen not granted";

// The hover text of a menu button: its name, followed on wide screens by its shortcuts.
std::string button_hover_text(int button, bool wide_screen);
// After a window closed: the next loop iteration takes the mouse as newly come to the menu bar,
// so the status line is written again.
void forget_menu_hover();
// Resets every state group of the program, as at the start of a run (tests).
void reset_program_state();

}  // namespace kelvra::app
