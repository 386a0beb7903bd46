/*
 * Draws text from the skin's font in two ways. print_text builds whole pixel rows in the screen
 * driver's shared line buffer and writes each with one call, which suits strings. The single
 * character functions set pixels one by one with fill_block and leave that buffer alone.
 */
#include "display/text_output.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/skin.h"
#include "platform/platform.h"

namespace kelvra::display {

namespace {

// Glyphs are stored by column, so the row is the fastest index: column 2, row 3 of character 65 is
// byte 65 * 64 + 2 * 8 + 3 = 4179.
bool glyph_pixel(unsigned char character, int column, int row) {
    return skin().font[static_cast<std::size_t>(character) * 64 + static_cast<std::size_t>(column) * 8 +
                       static_cast<std::size_t>(row)] != 0;
}

}  // namespace

void print_text(int x, int y, std::string_view text, std::uint8_t foreground, std::uint8_t background) {
    std::vector<std::uint8_t>& line = screen_driver().line_buffer;
    // Only the characters that can reach the screen are built.
    const int screen_width = platform::display().screen_width;
    int first = 0;
    // Skips characters wholly left of the screen. For x = -12 the first is character 1, whose cell
    // starts at -4 and is still partly visible.
    if (x < 0) first = (-x) / 8;
    // Rounds up to keep a character cut by the right edge: at x = 300 on a 320 pixel screen, (20 +
    // 7) / 8 = 3 characters.
    const int last = std::min(static_cast<int>(text.size()), (screen_width - x + 7) / 8);
    // Also catches empty text and text that lies wholly outside the left or right edge.
    if (last <= first) return;
    const int width = (last - first) * 8;
    // The buffer only grows here, since other drawing code relies on its present size.
    if (line.size() < static_cast<std::size_t>(width)) line.resize(static_cast<std::size_t>(width));
    for (int row = 0; row < 8; ++row) {
        std::uint8_t* out = line.data();
        for (int i = first; i < last; ++i) {
            const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
            for (int k = 0; k < 8; ++k) *out++ = glyph_pixel(c, k, row) ? foreground : background;
        }
        write_screen_line(x + first * 8, y + row, width, line.data());
    }
}

void print_char_opaque_at(int x, int y, unsigned char character, std::uint8_t foreground, std::uint8_t background) {
    for (int row = 0; row < 8; ++row)
        for (int k = 0; k < 8; ++k) fill_block(x + k, y + row, 1, 1, glyph_pixel(character, k, row) ? foreground : background);
}

// Pixels outside the glyph's shape are not written, so what is on screen shows through.
void print_char_transparent_at(int x, int y, unsigned char character, std::uint8_t colour) {
    for (int row = 0; row < 8; ++row)
        for (int k = 0; k < 8; ++k)
            if (glyph_pixel(character, k, row)) fill_block(x + k, y + row, 1, 1, colour);
}

void status_text(int column, std::string_view text) {
    const auto& colours = colour::menu_colours();
    print_text(18 + 8 * column, menu_bar().status_row, text, colours.menu_black, colours.menu_light);
}

}  // namespace kelvra::display
