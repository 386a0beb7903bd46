// The keys bound to the program's actions: the special actions the main loop runs itself, and the
// shortcuts of the menu buttons (kept in the button table). No key is bound until the keyboard
// file binds it.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"

namespace kelvra::ui {

inline constexpr int special_shortcut_count = 72;

struct KeyboardShortcuts {
    std::array<platform::KeyCode, special_shortcut_count> special_shortcuts{};
    // The shortcut texts of each button's left and right click, as the hover texts show them.
    std::array<std::string, 38> left_texts;
    std::array<std::string, 38> right_texts;
};

KeyboardShortcuts& keyboard_shortcuts();
void reset_keyboard_shortcuts();

// The key that quits the program (the left shortcut of the Quit button), 0 when none.
platform::KeyCode quit_program_key();

}  // namespace kelvra::ui
