#include "app/main_loop.h"

#include "app/hover_text.h"
#include "app/key_dispatch.h"
#include "app/load_save_flows.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "tools/button_press.h"
#include "tools/operation_engine.h"

namespace kelvra::app {

namespace {

MainLoopState loop_state;

// Tells the user that the window system kept the program in a window of the mode's size. The
// message waits for the mouse to be over the picture, where no hover text takes its place.
void report_full_screen_refusal() {
    if (!display::menu_bar().menu_visible || !display::mouse_over_picture() || !platform::take_full_screen_refusal())
        return;
    display::hide_cursor_and_preview();
    display::show_status_message(full_screen_refused_message);
    display::show_cursor();
    // The line holds the message now, not a hover text for the coordinates to replace.
    loop_state.was_in_menu = false;
}

// The close box asks to quit as the Quit button does; true when it was clicked. Further clicks on
// it while the question is open are answered by that question.
bool handle_close_request() {
    platform::Input& in = platform::input();
    if (!in.close_requested) return false;
    in.close_requested = false;
    tools::press_button(model::quit_button, platform::MouseButton::left);
    in.close_requested = false;
    return true;
}

void handle_menu_mouse() {
    const platform::Input& in = platform::input();
    const int hovered = display::button_at(in.mouse_x, in.mouse_y);
    if (hovered != loop_state.last_button || !loop_state.was_in_menu || loop_state.last_button == model::palette_button)
        show_hover_text(hovered);
    loop_state.last_button = hovered;
    if (in.mouse_buttons.any()) {
        if (in.mouse_y < display::menu_bar().menu_top) {
            if (display::view().magnifier_on) display::drag_separator();
        } else if (hovered >= 0) {
            tools::press_button(hovered, in.mouse_buttons.acting());
            loop_state.last_button = -1;
        }
    }
}

void handle_picture_mouse() {
    // A message in the status line stays until the mouse goes to the menu bar or a button goes down.
    const bool message_ends = display::menu_bar().status_message_shown && platform::input().mouse_buttons.any();
    if ((loop_state.was_in_menu || message_ends) && display::menu_bar().menu_visible &&
        !display::menu_bar().note_shown) {
        display::hide_cursor_and_preview();
        // A hover text may be longer than the template.
        clear_status_area();
        display::draw_status_template();
        display::show_coordinates();
        display::show_cursor();
        // The coordinates replaced the last status text: back on the palette strip, even at the
        // same point, the colour text is written again.
        loop_state.status_mouse_x = platform::input().mouse_x;
        loop_state.status_mouse_y = platform::input().mouse_y;
    }
    tools::run_current_step();
}

}  // namespace

MainLoopState& main_loop_state() { return loop_state; }

void forget_menu_hover() { loop_state.was_in_menu = false; }

void main_loop() {
    model::EditingState& s = model::editing();
    do {
        platform::poll_input();
        load_queued_dropped_file();
        // A note in the status line gives way once the mouse moves: the line is drawn anew.
        if (display::end_moved_status_note()) {
            loop_state.was_in_menu = true;
            loop_state.last_button = -2;
        }
        const platform::Input& in = platform::input();
        // Once the user has agreed to quit, nothing else of this poll is done.
        if (handle_close_request() && s.quit_requested) break;
        if (in.key_event != 0) handle_key(in.key_event);
        const bool in_menu = !display::mouse_over_picture();
        if (in_menu) handle_menu_mouse();
        else handle_picture_mouse();
        loop_state.was_in_menu = in_menu;
        report_full_screen_refusal();
    } while (!s.quit_requested);
}

}  // namespace kelvra::app
