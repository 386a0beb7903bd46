#include "app/key_dispatch.h"

#include "app/keyboard_actions.h"
#include "app/main_loop.h"
#include "app/mode_shortcuts.h"
#include "app/window_scale.h"
#include "dialogs/paintbrush_menu.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "tools/brush_commands.h"
#include "tools/button_press.h"
#include "tools/operation_engine.h"
#include "ui/message_boxes.h"

namespace kelvra::app {

namespace {

constexpr int special_action_count = settings::special_shortcut_count;
constexpr int no_special_action = special_action_count;

void toggle_cursor_visibility() {
    display::hide_cursor_and_preview();
    model::editing().hide_cursor = !model::editing().hide_cursor;
    display::show_cursor();
}

// The special actions that leave the picture on screen and the pages alone: a colour, the
// paintbrush size, the cursor, the sieve or a drawing mode changes and the operation under way
// goes on. Every other one (a scroll, a zoom, a window, a brush change) abandons it first, like a
// button pressed by its shortcut, so that no redraw wipes its previews and no backup comes mid-stroke.
bool keeps_operation(int index) {
    return (index >= 6 && index <= 11) || index == 28 || index == invert_sieve_shortcut ||
           switches_a_mode(index) || is_window_scale_shortcut(index);
}

}  // namespace

// Each part of the program adds its own special actions.
model::Action special_action(int index) {
    switch (index) {
    case 12: case 13: case 14: case 15: case 36: return ui::not_available_window;
    case 28: return toggle_cursor_visibility;
    case 29: return dialogs::single_pixel_paintbrush;
    default:
        if (const model::Action action = keyboard_action(index)) return action;
        if (const model::Action action = tools::brush_shortcut_action(index)) return action;
        if (const model::Action action = window_scale_action(index)) return action;
        return mode_shortcut_action(index);
    }
}

void handle_key(platform::KeyCode key) {
    const auto& special = settings::keyboard_shortcuts().special_shortcuts;
    int index = no_special_action;
    for (int i = 0; i < special_action_count; ++i) {
        if (special[static_cast<std::size_t>(i)] == key) {
            index = i;
            break;
        }
    }
    if (index <= 5) return;  // cursor movement and click simulation were applied by the poll
    if (index == no_special_action) {
        model::ButtonTable& buttons = model::menu_buttons();
        for (int n = 0; n < model::button_count; ++n) {
            // A field without a shortcut never matches, whatever the key.
            const auto matches = [key](platform::KeyCode field) { return field != model::no_shortcut && field == key; };
            const int click = matches(buttons[n].left_shortcut) ? 1 : matches(buttons[n].right_shortcut) ? 2 : 0;
            if (click != 0) {
                tools::press_button(n, click);
                main_loop_state().last_button = -1;
                return;
            }
        }
        return;
    }
    if (const model::Action action = special_action(index)) {
        if (!keeps_operation(index)) tools::abandon_operation();
        action();
    }
    if (index >= first_mode_shortcut && index <= last_mode_shortcut) {
        display::hide_cursor_and_preview();
        display::draw_button(model::drawing_modes_button, effects::any_mode_on(effects::drawing_modes()));
        display::show_cursor();
    }
}

}  // namespace kelvra::app
