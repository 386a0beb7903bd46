// The keys bound to the program's actions: the special actions the main loop runs itself, and the
// shortcuts of the menu buttons (kept in the button table), with the texts of every row of the
// shortcut table. No key is bound until the keyboard file binds it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "settings/shortcut_table.h"

namespace kelvra::settings {

// The texts of one row, as the keyboard file holds them; absent until the file is read.
struct ShortcutTexts {
    std::optional<std::string> shortcut;          // "ShortCut": the key now bound
    std::optional<std::string> dp_shortcut;       // "DPShortCut": an alternative, kept as read
    std::optional<std::string> default_shortcut;  // "DefaultShortCut": what the editor's Reset restores
    std::optional<std::string> description;       // "Description": shown by the editor
    std::optional<std::string> info;              // "Info": kept as read
};

struct KeyboardShortcuts {
    std::array<platform::KeyCode, special_shortcut_count> special_shortcuts{};
    std::array<ShortcutTexts, shortcut_row_count> texts;
};

KeyboardShortcuts& keyboard_shortcuts();
void reset_keyboard_shortcuts();

// Binds the row to the key its text names and writes quoted letters back upper case. 0 when the
// text is empty (the row's keys stay as they were), 1 otherwise.
int parse_shortcut_text(int row, std::string& text);
// Replaces the row's shortcut text and binds the key it names, as reading the file does.
void set_shortcut_text(int row, std::string text);
// Binds the row to `key` and rebuilds its shortcut text.
void assign_shortcut_key(int row, platform::KeyCode key);
// Clears the row's keys and its shortcut text.
void clear_shortcut(int row);
// The key bound to the action of that name (letter case counts), 0 when none or no such action.
platform::KeyCode shortcut_key_of(std::string_view name);

struct ButtonShortcutTexts {
    std::string left;   // empty when the left click has no key
    std::string right;
};
// The shortcut texts of a menu button's left and right click, for its hover text.
ButtonShortcutTexts button_shortcut_texts(int button);

// Frees every row's texts (at shut-down, once the keyboard file is written).
void free_shortcut_texts();

}  // namespace kelvra::settings
