#include "ui/text_field.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "display/screen_driver.h"
#include "display/text_output.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr int key_backspace = 8;
constexpr int key_return = 13;
constexpr int key_escape = 27;
constexpr int key_end = 35;
constexpr int key_home = 36;
constexpr int key_left = 37;
constexpr int key_right = 39;
constexpr int key_delete = 46;

struct Field {
    int x, y;  // window-relative
    std::string& text;
    std::size_t max_length;
    int visible;
    std::size_t cursor = 0;
    // The text is shown selected: the first character typed replaces it, and a cursor key keeps
    // it for editing. A number field opens so, as a new number is typed whole, and Backspace or
    // Delete clear it; a text the caller proposes (a file name) opens so too, and those two mend
    // it, as a proposed name is mostly kept (its extension changed).
    bool selected = false;
    bool erasing_clears = false;  // Backspace and Delete clear the selected text

    std::size_t end_position() const { return text.size() >= max_length ? max_length - 1 : text.size(); }
    // A full text has no place after its last character: the cursor then stands on that
    // character, which stands for the end, so Backspace there takes it away.
    bool at_full_end() const { return text.size() >= max_length && cursor == max_length - 1; }

    void clear() const {
        display::fill_block(windows().window_x + x, windows().window_y + y, 8 * visible, 8,
                            colour::menu_colours().menu_light);
    }

    void show() const {
        const auto& colours = colour::menu_colours();
        const std::size_t shown = static_cast<std::size_t>(std::max(visible - 1, 0));
        std::size_t first = 0, column = cursor;
        if (cursor >= shown) {
            first = cursor - shown;
            column = shown;
        }
        window_text(x, y, std::string_view(text).substr(std::min(first, text.size()), shown),
                    selected ? colours.menu_white : colours.menu_black, selected ? colours.menu_dark : colours.menu_light);
        const unsigned char under = cursor < text.size() ? static_cast<unsigned char>(text[cursor]) : 0;
        print_char_opaque(x + 8 * static_cast<int>(column), y, under, colours.menu_black, colours.menu_dark);
    }
};

bool accepts(FieldMode mode, char c) {
    const auto code = static_cast<unsigned char>(c);
    switch (mode) {
    case FieldMode::text:
        return code >= 32 && code <= 127;
    case FieldMode::number:
        return c >= '0' && c <= '9';
    case FieldMode::file_name:
        return code >= 32;
    }
    return false;
}

}  // namespace

void window_text(int x, int y, std::string_view text, std::uint8_t foreground, std::uint8_t background) {
    display::print_text(windows().window_x + x, windows().window_y + y, text, foreground, background);
}

void print_char_opaque(int x, int y, unsigned char character, std::uint8_t foreground, std::uint8_t background) {
    display::print_char_opaque_at(windows().window_x + x, windows().window_y + y, character, foreground, background);
}

void print_char_transparent(int x, int y, unsigned char character, std::uint8_t colour) {
    display::print_char_transparent_at(windows().window_x + x, windows().window_y + y, character, colour);
}

bool read_line(int x, int y, std::string& text, std::size_t max_length, int visible, FieldMode mode, bool proposed) {
    if (max_length == 0 || visible < 1) return false;
    Field field{x, y, text, max_length, visible};
    field.clear();
    const std::string saved = text;
    if (mode == FieldMode::number) text = std::to_string(settings::parse_ini_int(text));
    field.cursor = field.end_position();
    field.selected = (mode == FieldMode::number || proposed) && !text.empty();
    field.erasing_clears = mode == FieldMode::number;
    field.show();

    bool confirmed = false;
    for (;;) {
        // One pump a turn, in read_key: a key typed ahead is taken at once, without a sleep first.
        platform::present_screen();
        const platform::KeyCode key = platform::read_key();
        const int code = static_cast<int>(key & 0xFF);
        if (code == key_escape) {
            text = saved;
            break;
        }
        if (code == key_return) {
            confirmed = true;
            break;
        }
        if (code == 0) continue;
        // Any other key takes the selection away: a character replaces the text, an editing key
        // edits it, or clears it where erasing does.
        const char typed = platform::input().typed_char;
        const bool erasing = code == key_backspace || code == key_delete;
        const bool editing_key = erasing || code == key_left || code == key_home || code == key_right || code == key_end;
        if (field.selected && (editing_key || (typed != 0 && accepts(mode, typed)))) {
            field.selected = false;
            field.clear();
            if (!editing_key || (erasing && field.erasing_clears)) {
                text.clear();
                field.cursor = 0;
            }
        }
        switch (code) {
        case key_backspace:
            if (field.at_full_end()) text.erase(field.cursor, 1);
            else if (field.cursor > 0) text.erase(--field.cursor, 1);
            field.clear();
            break;
        case key_delete:
            if (field.cursor < text.size()) text.erase(field.cursor, 1);
            field.clear();
            break;
        case key_left:
            if (field.cursor > 0) --field.cursor;
            field.clear();
            break;
        case key_home:
            field.cursor = 0;
            field.clear();
            break;
        case key_right:
            if (field.cursor < text.size() && field.cursor + 1 < max_length) ++field.cursor;
            break;
        case key_end:
            if (field.cursor < text.size() && field.cursor + 1 < max_length) field.cursor = field.end_position();
            break;
        default:
            if (typed == 0 || text.size() >= max_length || !accepts(mode, typed)) continue;
            text.insert(field.cursor, 1, typed);
            if (text.size() < max_length) ++field.cursor;
            break;
        }
        field.show();
    }

    field.clear();
    const auto& colours = colour::menu_colours();
    if (mode == FieldMode::number) {
        if (text.empty()) text.assign(1, '0');
        const std::size_t shown = std::min(text.size(), static_cast<std::size_t>(visible));
        window_text(x + 8 * (visible - static_cast<int>(shown)), y, std::string_view(text).substr(text.size() - shown),
                    colours.menu_black, colours.menu_light);
    } else {
        window_text(x, y, std::string_view(text).substr(0, static_cast<std::size_t>(std::max(visible - 1, 0))),
                    colours.menu_black, colours.menu_light);
        // The first cell keeps the cursor colours; on an empty text it shows the terminator's blank glyph.
        const unsigned char first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
        print_char_opaque(x, y, first, colours.menu_black, colours.menu_dark);
    }
    return confirmed;
}

}  // namespace kelvra::ui
