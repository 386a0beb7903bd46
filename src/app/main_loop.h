// The main loop: each poll's close box, key, and the mouse over the menu bar or the picture, where
// the current operation's step runs.
#pragma once

namespace kelvra::app {

// The status line's word when the window system did not grant full screen.
inline constexpr const char* full_screen_refused_message = "Full screen not granted";

// What the loop remembers from one poll to the next.
struct MainLoopState {
    int last_button = 0;
    bool was_in_menu = false;
    int status_mouse_x = -1;  // where the mouse was when the status text was last written
    int status_mouse_y = -1;
};

MainLoopState& main_loop_state();

// Polls until the user has agreed to quit.
void main_loop();
// After a window closed: the next loop iteration takes the mouse as newly come to the menu bar,
// so the status line is written again.
void forget_menu_hover();

}  // namespace kelvra::app
