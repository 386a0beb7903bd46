// Every action that can be bound to a key: the 72 special actions that the main loop runs itself,
// then the left and right clicks of the menu buttons, then the special actions added since (their
// numbers follow the first 72). A row's name is also its section in the keyboard file.
#pragma once

#include <array>

namespace kelvra::settings {

enum ShortcutKind : int {
    kind_special = 1,  // target: the special action number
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

inline constexpr int special_shortcut_count = 74;
inline constexpr int shortcut_row_count = 134;

const std::array<ShortcutRow, shortcut_row_count>& shortcut_rows();
const char* section_of(const ShortcutRow& row);

}  // namespace kelvra::settings
