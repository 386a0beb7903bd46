#include "settings/keyboard_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "settings/ini_file.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/shipped_keyboard.h"

namespace kelvra::settings {

namespace {

// The longest text a key of the file may hold is one less than this.
constexpr std::size_t text_buffer_size = 4096;

// The shipped file's texts, read once: what a row takes when the file on disk cannot give it.
const IniIndex& shipped_texts() {
    static const IniIndex index{std::string(shipped_keyboard_text())};
    return index;
}

std::string cut(std::string text) {
    if (text.size() >= text_buffer_size) text.resize(text_buffer_size - 1);
    return text;
}

// The notice of a keyboard file that gave no keys, or not all of them.
std::string notice(const std::string& path, const std::string& problem, const std::string& outcome) {
    const std::size_t slash = path.rfind('/');
    return std::string(keyboard_file_name) + " " + problem + "\nin " + path.substr(0, slash + 1) + "\n" + outcome;
}

// The sections added after the first keyboard file: a user's file written before them has none
// of them, which is no damage, so they take their shipped keys without a notice. A new action
// adds its section's name here.
constexpr const char* later_sections[] = {
    "Horizontal mirror", "Vertical mirror", "Horizontal mirror at paintbrush", "Vertical mirror at paintbrush",
    "Pixel-perfect freehand drawing", "Window scale up", "Window scale down",
};

bool added_later(const char* section) {
    for (const char* later : later_sections)
        if (std::strcmp(later, section) == 0) return true;
    return false;
}

}  // namespace

std::string keyboard_file_path() { return settings_directory() + keyboard_file_name; }

void read_keyboard_file() {
    const std::string path = settings_file_to_read(keyboard_file_name);
    const int error = setting_file_error(path);
    const IniIndex& shipped = shipped_texts();
    KeyboardShortcuts& k = keyboard_shortcuts();
    int defaulted = 0;  // rows the file gave no key for
    for (int row = 0; row < shortcut_row_count; ++row) {
        const char* section = section_of(shortcut_rows()[static_cast<std::size_t>(row)]);
        // A key the file does not hold (the whole file, when it cannot be read) is taken from the
        // shipped file, so that every action keeps its key and its description.
        const auto in_file = [&](const char* key, std::string& value) {
            return error == 0 && read_setting_text(section, key, value, text_buffer_size, path);
        };
        bool section_in_file = false;
        const auto text = [&](const char* key) {
            std::string value;
            if (!in_file(key, value)) return cut(shipped.find(section, key).value_or(std::string()));
            section_in_file = true;
            return value;
        };
        ShortcutTexts& t = k.texts[static_cast<std::size_t>(row)];
        t.description = text("Description");
        t.info = text("Info");
        std::string shortcut;
        const bool shortcut_in_file = in_file("ShortCut", shortcut);
        if (!shortcut_in_file) shortcut = text("ShortCut");
        set_shortcut_text(row, std::move(shortcut));
        t.default_shortcut = text("DefaultShortCut");
        t.dp_shortcut = text("DPShortCut");
        if (!shortcut_in_file && (section_in_file || !added_later(section))) ++defaulted;
    }
    std::vector<std::string>& notices = file_notices();
    if (error == ENOENT) {
        notices.push_back(notice(path, "is missing", "The default keys are used."));
    } else if (error != 0) {
        notices.push_back(notice(path, std::string("cannot be read (") + std::strerror(error) + ")",
                                 "The default keys are used."));
    } else if (defaulted > 0) {
        notices.push_back(notice(path, "is damaged: " + std::to_string(defaulted) + " of " +
                                           std::to_string(shortcut_row_count) + " actions have no key in it",
                                 "They take their default keys."));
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
            if (*text) ok = write_setting_text(section, key, path, **text) && ok;
        }
    }
    return ok;
}

}  // namespace kelvra::settings
