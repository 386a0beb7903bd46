// The program's spine: start-up in a fixed order, the main loop (app/main_loop.h), and shut-down.
#pragma once

#include <string>

namespace kelvra::app {

// Start-up (with the picture named on the command line, when one is), the main loop and
// shut-down; the process result.
int program_main(const std::string& picture = {});
// False when something the program cannot run without could not be had; what was made is freed.
bool start_up();
// Frees everything, releases the display and writes the settings; false when they could not be written.
bool shut_down();

// Resets every state group of the program, as at the start of a run (tests), and installs the
// hooks of the windows, the readers and the tools again (app/hooks.h).
void reset_program_state();

}  // namespace kelvra::app
