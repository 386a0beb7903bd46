/*
 * Carries the texts of the shortcut rows between memory and the keyboard file, one section per
 * row. Reading and writing take the section names from the same row table, so a written file reads
 * back into the same rows. Reading uses the path that settings_file_to_read chooses, while writing
 * uses the caller's.
 */
#include "ui/keyboard_file.h"

#include "settings/ini_file.h"
#include "ui/keyboard_shortcuts.h"

namespace kelvra::ui {

namespace {

// The longest text a key of the file may hold is one less than this.
constexpr std::size_t text_buffer_size = 4096;

std::string read_text(const char* section, const char* key, const std::string& path) {
    std::string value;
    settings::read_setting_text(section, key, value, text_buffer_size, path, "");
    return value;
}

}  // namespace

std::string keyboard_file_path() { return settings::settings_directory() + keyboard_file_name; }

void read_keyboard_file() {
    const std::string path = settings::settings_file_to_read(keyboard_file_name);
    KeyboardShortcuts& k = keyboard_shortcuts();
    for (int row = 0; row < shortcut_row_count; ++row) {
        const char* section = section_of(shortcut_rows()[static_cast<std::size_t>(row)]);
        ShortcutTexts& t = k.texts[static_cast<std::size_t>(row)];
        // Assigning a string, even an empty one, gives the optional a value, so
        // write_keyboard_file will later write this key.
        t.description = read_text(section, "Description", path);
        t.info = read_text(section, "Info", path);
        set_shortcut_text(row, read_text(section, "ShortCut", path));
        t.default_shortcut = read_text(section, "DefaultShortCut", path);
        t.dp_shortcut = read_text(section, "DPShortCut", path);
    }
}

bool write_keyboard_file(const std::string& path) {
    bool ok = true;
    const KeyboardShortcuts& k = keyboard_shortcuts();
    for (int row = 0; row < shortcut_row_count; ++row) {
        const char* section = section_of(shortcut_rows()[static_cast<std::size_t>(row)]);
        const ShortcutTexts& t = k.texts[static_cast<std::size_t>(row)];
        const std::pair<const char*, const std::optional<std::string>*> keys[] = {
            {"Description", &t.description}, {"Info", &t.info},
            {"ShortCut", &t.shortcut},       {"DPShortCut", &t.dp_shortcut},
            {"DefaultShortCut", &t.default_shortcut},
        };
        for (const auto& [key, text] : keys) {
            // Texts without a value are skipped. The write stands before "&& ok", so one failure
            // does not stop the remaining keys from being written, yet the result stays false.
            if (*text) ok = settings::write_setting_text(section, key, path, **text) && ok;
        }
    }
    return ok;
}

}  // namespace kelvra::ui
