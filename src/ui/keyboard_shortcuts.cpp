/*
 * Keeps the shared shortcut state and looks up the quit key.
 */
#include "ui/keyboard_shortcuts.h"

#include "core/menu_buttons.h"

namespace kelvra::ui {

namespace {
KeyboardShortcuts state;
constexpr int quit_button = 32;
}  // namespace

KeyboardShortcuts& keyboard_shortcuts() { return state; }
void reset_keyboard_shortcuts() { state = KeyboardShortcuts{}; }

platform::KeyCode quit_program_key() {
    const platform::KeyCode key = core::menu_buttons()[quit_button].left_shortcut;
    // Turns the button table's marker for no shortcut into the 0 that callers expect.
    return key == core::no_shortcut ? 0 : key;
}

}  // namespace kelvra::ui
