// Text inside windows and the one-line input field every dialog uses for numbers, file names and
// comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvra::ui {

enum class FieldMode { text = 0, number = 1, file_name = 2 };

// At window-relative coordinates.
void window_text(int x, int y, std::string_view text, std::uint8_t foreground, std::uint8_t background);
void print_char_opaque(int x, int y, unsigned char character, std::uint8_t foreground, std::uint8_t background);
void print_char_transparent(int x, int y, unsigned char character, std::uint8_t colour);

// Edits `text` (at most max_length characters) in a field of `visible` characters at window-relative
// (x, y); true when confirmed with Return. Escape gives back the text as it was. Editing keys come
// from key presses and characters from what was typed with them. A file name keeps every
// character as typed; the caller decides whether it can be used. A number, and a proposed text,
// are shown selected: the first character typed replaces them, the arrow keys, Home and End keep
// them for editing; Backspace and Delete clear a number and edit a proposed text.
bool read_line(int x, int y, std::string& text, std::size_t max_length, int visible, FieldMode mode,
               bool proposed = false);

}  // namespace kelvra::ui
