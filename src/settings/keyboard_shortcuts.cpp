/*
 * Binds keys to the rows of the shortcut table and keeps each row's texts. Keys of special actions
 * live in `state`, those of menu buttons in the model's button table, and a row's kind and target
 * tell bind() which field to set. Setting, assigning or clearing a row handles its text and key
 * together.
 */
#include "settings/keyboard_shortcuts.h"

#include "model/menu_buttons.h"
#include "settings/shortcut_text.h"

namespace kelvra::settings {

namespace {

KeyboardShortcuts state;

bool valid_row(int row) { return row >= 0 && row < shortcut_row_count; }

// Stores a key into the fields the row binds.
void bind(const ShortcutRow& r, platform::KeyCode key) {
    if (r.kind == kind_special) {
        if (r.target >= 0 && r.target < special_shortcut_count) state.special_shortcuts[static_cast<std::size_t>(r.target)] = key;
        return;
    }
    if (r.target < 0 || r.target >= model::button_count) return;
    model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(r.target)];
    // The two bits are tested separately, so a row that has both gives its key to both clicks.
    if (r.kind & kind_left) b.left_shortcut = key;
    if (r.kind & kind_right) b.right_shortcut = key;
}

// A button field that holds no shortcut reads as no key.
platform::KeyCode bound_key(platform::KeyCode field) { return field == model::no_shortcut ? 0 : field; }

}  // namespace

KeyboardShortcuts& keyboard_shortcuts() { return state; }
// Keys already bound to menu buttons stay, since they are held in the button table and not in
// `state`.
void reset_keyboard_shortcuts() { state = KeyboardShortcuts{}; }

int parse_shortcut_text(int row, std::string& text) {
    if (!valid_row(row)) return 0;
    const std::optional<platform::KeyCode> key = read_shortcut_text(text);
    if (!key) return 0;
    bind(shortcut_rows()[static_cast<std::size_t>(row)], *key);
    return 1;
}

void set_shortcut_text(int row, std::string text) {
    if (!valid_row(row)) return;
    std::optional<std::string>& shortcut = state.texts[static_cast<std::size_t>(row)].shortcut;
    shortcut = std::move(text);
    // Passes the stored string itself, so that changes made while parsing are kept. An empty text
    // is stored, but the old key stays bound.
    parse_shortcut_text(row, *shortcut);
}

void assign_shortcut_key(int row, platform::KeyCode key) {
    if (!valid_row(row)) return;
    state.texts[static_cast<std::size_t>(row)].shortcut = shortcut_text_of(key);
    bind(shortcut_rows()[static_cast<std::size_t>(row)], key);
}

void clear_shortcut(int row) {
    if (!valid_row(row)) return;
    state.texts[static_cast<std::size_t>(row)].shortcut = std::string();
    const ShortcutRow& r = shortcut_rows()[static_cast<std::size_t>(row)];
    // The two kinds mark "no key" differently; bound_key turns the button's mark into 0 for
    // readers.
    bind(r, r.kind == kind_special ? 0 : model::no_shortcut);
}

platform::KeyCode shortcut_key_of(std::string_view name) {
    for (const ShortcutRow& r : shortcut_rows()) {
        if (name != r.name) continue;
        if (r.kind == kind_special) return state.special_shortcuts[static_cast<std::size_t>(r.target)];
        const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(r.target)];
        if (r.kind & kind_left) return bound_key(b.left_shortcut);
        if (r.kind & kind_right) return bound_key(b.right_shortcut);
        return 0;
    }
    return 0;
}

ButtonShortcutTexts button_shortcut_texts(int button) {
    ButtonShortcutTexts result;
    for (int i = 0; i < shortcut_row_count; ++i) {
        const ShortcutRow& r = shortcut_rows()[static_cast<std::size_t>(i)];
        if (r.kind == kind_special || r.target != button) continue;
        const std::string text = state.texts[static_cast<std::size_t>(i)].shortcut.value_or(std::string());
        // When several rows name the same click of a button, the last one's text wins.
        if (r.kind & kind_left) result.left = text;
        else if (r.kind & kind_right) result.right = text;
    }
    return result;
}

// The bound keys go on working. The texts become absent, and write_keyboard_file skips absent
// texts, so saving must come first.
void free_shortcut_texts() { state.texts = {}; }

}  // namespace kelvra::settings
