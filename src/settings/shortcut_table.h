// Every action that can be bound to a key: the special actions that the main loop runs itself, in
// the order of SpecialAction, then the left and right clicks of the menu buttons. A row's name is
// also its section in the keyboard file.
#pragma once

#include <array>

#include "settings/action_names.h"

namespace kelvra::settings {

enum ShortcutKind : int {
    kind_special = 1,  // target: the special action's place in SpecialAction
    kind_left = 2,     // target: the button whose left click the key makes
    kind_right = 4,    // target: the button whose right click the key makes
    kind_both = 6,     // one key for both clicks of the button
};

struct ShortcutRow {
    int kind;
    int target;
    const char* name;  // code page 437 bytes, as the program's font draws them
    // The row's section in the keyboard file when it differs from the name: two rows share a
    // name, and one section for both would keep only one binding.
    const char* section = nullptr;
};

// The buttons' rows follow the special actions': "Paintbrush choice" (left click) first.
inline constexpr int first_button_row = special_shortcut_count;
inline constexpr int shortcut_row_count = first_button_row + 60;

const std::array<ShortcutRow, shortcut_row_count>& shortcut_rows();
const char* section_of(const ShortcutRow& row);

}  // namespace kelvra::settings
