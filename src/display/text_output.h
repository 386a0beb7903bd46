// Text on screen, drawn with the skin's 8 x 8 font: one opaque cell per character, no spacing.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvra::display {

// Writes every pixel of the 8 x (8 * length) box at screen (x, y), cut to the screen.
void print_text(int x, int y, std::string_view text, std::uint8_t foreground, std::uint8_t background);
void print_char_opaque_at(int x, int y, unsigned char character, std::uint8_t foreground, std::uint8_t background);
void print_char_transparent_at(int x, int y, unsigned char character, std::uint8_t colour);
// Text at column `column` of the status line, black on light.
void status_text(int column, std::string_view text);

}  // namespace kelvra::display
