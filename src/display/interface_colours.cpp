/*
 * Moves the interface from one set of five menu colours to another through 256-entry tables that
 * give each pixel value its replacement. select_menu_colours records the old set in state.previous
 * and translates the skin's graphics; refresh_menu_colours_on_screen later compares the current
 * set with that record and translates the pixels already shown. The selection therefore has to
 * come first, and a second selection before the refresh replaces the record.
 */
#include "display/interface_colours.h"

#include <algorithm>
#include <vector>

#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/skin.h"
#include "platform/platform.h"

namespace kelvra::display {

namespace {

template <std::size_t N>
void remap(std::array<std::uint8_t, N>& pixels, const std::array<std::uint8_t, 256>& table) {
    for (std::uint8_t& p : pixels) p = table[p];
}

// The cells of translated colours show their own colour again. They lie in the menu bar as it was
// when the window opened, which the open window counts as hidden; where the window covers the
// bar, its own pixels stay on top.
void redraw_translated_cells(const std::array<std::uint8_t, 256>& table, int x, int y, int width, int height,
                             int menu_top) {
    const int screen_width = platform::display().screen_width;
    // A window at y 100 with height 80 over a bar at 156 covers 24 rows from 156. Without overlap
    // a count is zero or negative, the buffer stays empty and both copy loops are skipped.
    const int covered_top = std::max(y, menu_top), covered_rows = y + height - covered_top;
    const int covered_left = std::max(x, 0), covered_width = std::min(x + width, screen_width) - covered_left;
    std::vector<std::uint8_t> covered;
    if (covered_rows > 0 && covered_width > 0)
        covered.resize(static_cast<std::size_t>(covered_rows) * static_cast<std::size_t>(covered_width));
    auto row_of = [&](int row) { return covered.data() + static_cast<std::size_t>(row) * covered_width; };
    for (int row = 0; row < covered_rows && !covered.empty(); ++row)
        read_screen_line(covered_left, covered_top + row, covered_width, row_of(row));

    // draw_palette_cell takes its position and visibility from the shared bar state, so the
    // earlier bar is put there for the loop and the present values are restored afterwards.
    MenuBar& bar = menu_bar();
    const int top_now = bar.menu_top;
    const bool visible_now = bar.menu_visible;
    bar.menu_top = menu_top;
    bar.menu_visible = true;
    for (int i = 0; i < 256; ++i)
        if (table[static_cast<std::size_t>(i)] != i) draw_palette_cell(i);
    bar.menu_top = top_now;
    bar.menu_visible = visible_now;

    for (int row = 0; row < covered_rows && !covered.empty(); ++row)
        write_screen_line(covered_left, covered_top + row, covered_width, row_of(row));
}

}  // namespace

bool select_menu_colours(const platform::PaletteColours& palette) {
    colour::MenuColours& state = colour::menu_colours();
    const std::array<std::uint8_t, 5> old{state.menu_black, state.menu_dark, state.menu_light, state.menu_white,
                                          state.menu_transparent};
    const std::array<std::uint8_t, 5> chosen = colour::choose_menu_colours(palette);
    // Recorded even when the choice is unchanged, so that a following refresh finds both sets
    // equal and does nothing.
    state.previous = old;
    if (chosen == old) return false;
    state.menu_black = chosen[0];
    state.menu_dark = chosen[1];
    state.menu_light = chosen[2];
    state.menu_white = chosen[3];
    state.menu_transparent = chosen[4];
    remap_interface_graphics(old, chosen);
    return true;
}

void refresh_menu_colours_on_screen(int x, int y, int width, int height, int menu_top, bool menu_visible) {
    colour::MenuColours& state = colour::menu_colours();
    const std::array<std::uint8_t, 5> now{state.menu_black, state.menu_dark, state.menu_light, state.menu_white,
                                          state.menu_transparent};
    if (now == state.previous) return;
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // Only the first four colours are translated on screen; the transparent one, at index 4, is
    // left out.
    for (std::size_t k = 0; k < 4; ++k) table[state.previous[k]] = now[k];
    const int screen_width = platform::display().screen_width;
    const int screen_height = platform::display().screen_height;
    // Stops at the menu bar, whose rows the second call translates: with colours 2 and 5
    // exchanged, a pixel translated twice would be back at its old value.
    remap_block(x, y, width, std::min(height, menu_top - y), table.data());
    if (!menu_visible) return;
    remap_block(0, menu_top, screen_width, screen_height - menu_top, table.data());
    redraw_translated_cells(table, x, y, width, height, menu_top);
}

void remap_interface_graphics(const std::array<std::uint8_t, 5>& from, const std::array<std::uint8_t, 5>& to) {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    // Colours outside `from` keep their identity entry. If `from` holds a value twice, the later
    // entry decides.
    for (std::size_t k = 0; k < from.size(); ++k) table[from[k]] = to[k];
    Skin& s = skin();
    remap(s.menu_bitmap, table);
    remap(s.cursors, table);
    remap(s.effect_icons, table);
    remap(s.button_sprites, table);
    remap(s.drive_icons, table);
}

}  // namespace kelvra::display
