/*
 * Edits a table of 256 tags through a palette grid, with a small strip beside each colour showing
 * its tag. Changes go straight into the caller's table and are drawn at once, whether they come
 * from the grid, a colour picked on the screen or the Clear and Invert buttons. A copy taken at
 * the start lets Cancel undo them all.
 */
#include "dialogs/colour_tag_window.h"

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "platform/platform.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

constexpr int window_width = 176;
constexpr int window_height = 150;
constexpr int grid_x = 6;
constexpr int grid_y = 38;

// The values follow the order in which the controls are added: the palette grid first, then the
// four buttons.
enum Control { grid = 1, clear_tags, invert_tags, ok, cancel };

// Controls 2 to 5, after the palette grid.
constexpr ui::ButtonRow buttons[] = {
    {7, 19, 78, 14, "Clear", 1, 'C'},
    {91, 19, 78, 14, "Invert", 1, 'I'},
    {91, 129, 78, 14, "OK", 0, ui::vk_return},
    {7, 129, 78, 14, "Cancel", 0, ui::vk_escape},
};

// The strip left of a colour's square: black when tagged, light when not.
void draw_tag(int colour, bool tagged) {
    const auto& c = colour::menu_colours();
    // Colours run down 16 columns of 16, 10 pixels apart across and 5 down: colour 37 is in column
    // 2, row 5, so its strip is at x 29, y 66.
    ui::window_fill(grid_x + 3 + 10 * (colour >> 4), grid_y + 3 + 5 * (colour & 15), 3, 4,
                    tagged ? c.menu_black : c.menu_light);
}

// Any non-zero entry is shown as tagged. The cursor is hidden once around the whole loop, not for
// each strip.
void draw_tags(const std::array<std::uint8_t, 256>& table) {
    display::hide_cursor_and_preview();
    for (int i = 0; i < 256; ++i) draw_tag(i, table[static_cast<std::size_t>(i)] != 0);
    display::show_cursor();
}

// Tags or untags the colour under the mouse while a button is held on the grid.
void tag_under_mouse(std::array<std::uint8_t, 256>& table) {
    const platform::Input& in = platform::input();
    const ui::Windows& w = ui::windows();
    // The mouse position is on the screen and the grid's is in the window, hence the subtraction.
    // A negative result means no colour is there.
    const int colour =
        ui::palette_block_colour(*ui::find_palette_block(grid), in.mouse_x - w.window_x, in.mouse_y - w.window_y);
    if (colour < 0 || in.mouse_buttons.none()) return;
    // Left wins when both buttons are held.
    const std::uint8_t tag = in.mouse_buttons.holds(platform::MouseButton::left) ? 1 : 0;
    std::uint8_t& entry = table[static_cast<std::size_t>(colour)];
    // Without this, holding the button still on one colour would hide the cursor and redraw the
    // strip at each event.
    if (entry == tag) return;
    entry = tag;
    display::hide_cursor_and_preview();
    draw_tag(colour, tag != 0);
    display::show_cursor();
}

// Space: a colour clicked anywhere on the screen is tagged (left button) or untagged (right).
void tag_from_screen(std::array<std::uint8_t, 256>& table) {
    int colour = 0;
    platform::MouseButtons buttons;
    ui::pick_colour_from_screen(colour, buttons);
    // No button means that nothing was picked, so the 0 in colour must not be used.
    if (buttons.none()) return;
    const std::uint8_t tag = buttons.holds(platform::MouseButton::left) ? 1 : 0;
    table[static_cast<std::size_t>(colour)] = tag;
    display::hide_cursor_and_preview();
    draw_tag(colour, tag != 0);
    display::show_cursor();
}

}  // namespace

bool colour_tag_window(std::string_view title, std::array<std::uint8_t, 256>& table) {
    const std::array<std::uint8_t, 256> at_opening = table;
    ui::open_window(window_width, window_height, title);
    ui::add_palette_block(grid_x, grid_y);
    ui::add_buttons(buttons);
    draw_tags(table);
    display::show_cursor();
    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        switch (event) {
        case grid: tag_under_mouse(table); break;
        case clear_tags:
            table.fill(0);
            draw_tags(table);
            break;
        case invert_tags:
            // Brings other values to 0 or 1 as well: a 5 becomes 0, and a 0 becomes 1.
            for (auto& t : table) t = t != 0 ? 0 : 1;
            draw_tags(table);
            break;
        // Event 0 is no control; of the keys that arrive this way only Space is used.
        case 0:
            if (platform::input().key_event == ui::vk_space) tag_from_screen(table);
            break;
        default: break;
        }
    }
    ui::close_window();
    display::show_cursor();
    if (event == cancel) table = at_opening;
    return event == ok;
}

}  // namespace kelvra::dialogs
