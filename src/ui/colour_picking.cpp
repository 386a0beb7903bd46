// Picking a colour with the mouse, from a palette block or from anywhere on the screen. The colour
// is read with the cursor off the screen, so the cursor's own pixels are never taken for it.
#include <cstdio>
#include <string>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/text_output.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr std::uint8_t drawing_cursor_shape = 1;
constexpr std::uint8_t pipette_cursor_shape = 2;

std::uint8_t colour_under_mouse() {
    const platform::Input& in = platform::input();
    display::hide_cursor_and_preview();
    const std::uint8_t colour = display::read_screen_pixel(in.mouse_x, in.mouse_y);
    display::show_cursor();
    return colour;
}

// The right and bottom edges are exclusive: a window at x = 100 with width 50 covers 100 to 149.
bool inside_window(int x, int y) {
    const Windows& w = windows();
    return x >= w.window_x && y >= w.window_y && x < w.window_x + w.window_width && y < w.window_y + w.window_height;
}

// "c   (r,g,b)" from status column 7, cut or padded to the status line, and a swatch of the colour
// after the number.
void show_colour_text(int colour) {
    const platform::RgbColour& rgb = model::editing().main_palette[static_cast<std::size_t>(colour)];
    char text[48];
    std::snprintf(text, sizeof text, "%d   (%d,%d,%d)", colour, rgb.r, rgb.g, rgb.b);
    // The digit count places the swatch. Colour 42 fills columns 7 and 8, so the swatch goes to
    // column 9, at x = 26 + 8 * 9 = 98. It is printed after the line, whose spaces would otherwise
    // cover it.
    const int digits = colour >= 100 ? 3 : colour >= 10 ? 2 : 1;
    std::string line(text);
    line.resize(static_cast<std::size_t>(24 - digits), ' ');
    display::status_text(7, line);
    display::print_text(26 + 8 * (7 + digits), display::menu_bar().status_row, " ", colour::menu_colours().menu_black,
                        static_cast<std::uint8_t>(colour));
}

}  // namespace

int palette_block_colour(const PaletteBlock& block, int x, int y) {
    const int column = x - block.x, row = y - block.y;
    // Each group of sixteen colours is a bar 5 pixels wide followed by a gap of 5, and each colour
    // is 5 rows high. Columns 6 to 10 are the first bar, 11 to 15 a gap. Column 27, row 14 passes
    // the test and gives 16 * 2 + 2 = 34.
    if (column < 5 || column > 160 || row < 3 || row > 82 || (column - 1) % 10 <= 4) return -1;
    return 16 * ((column - 6) / 10) + (row - 3) / 5;
}

int pick_colour_in_block(int number) {
    const PaletteBlock* found = find_palette_block(number);
    if (!found) return -1;
    const PaletteBlock block = *found;
    model::EditingState& s = model::editing();
    display::View& v = display::view();
    // The cursor goes off the screen before the magnifier and cursor settings change, and comes
    // back under the new ones. The end of the function does the same in reverse with the saved
    // values.
    display::hide_cursor_and_preview();
    const bool magnifier_on = v.magnifier_on, hide_cursor = s.hide_cursor;
    v.magnifier_on = false;
    s.hide_cursor = false;
    s.cursor_shape = drawing_cursor_shape;
    display::show_cursor();

    const platform::Input& in = platform::input();
    int result = -1;
    for (;;) {
        platform::poll_input();
        if (in.mouse_buttons.holds(platform::MouseButton::left)) {
            const Windows& w = windows();
            const int on_block = palette_block_colour(block, in.mouse_x - w.window_x, in.mouse_y - w.window_y);
            // A click inside the window but beside the colours is ignored and the loop goes on.
            // Outside the window, the colour comes from the screen instead.
            if (on_block < 0 && inside_window(in.mouse_x, in.mouse_y)) continue;
            // The block colour is settled before this wait, while a colour from the screen is read
            // after it.
            platform::wait_button_change();
            result = on_block >= 0 ? on_block : colour_under_mouse();
            break;
        }
        // Cancelling leaves the result at -1, the same value as for an unknown block.
        if (in.mouse_buttons.holds(platform::MouseButton::right) || in.key_event == vk_escape) {
            platform::wait_button_change();
            break;
        }
    }

    display::hide_cursor_and_preview();
    v.magnifier_on = magnifier_on;
    s.hide_cursor = hide_cursor;
    s.cursor_shape = 0;
    display::show_cursor();
    return result;
}

// Hands back the colour together with the buttons that picked it. Empty buttons mean that nothing
// was picked, and the colour then keeps the caller's value.
void pick_colour_from_screen(int& colour, platform::MouseButtons& buttons) {
    display::hide_cursor_and_preview();
    // Saved with the cursor hidden, so its pixels do not come back with the window at the end.
    const std::unique_ptr<std::uint8_t[]> pixels = save_window_pixels();
    if (!pixels) {
        display::show_cursor();
        platform::signal_error("There is not enough memory to pick a colour from the screen");
        platform::wait_button_change();
        buttons = {};
        return;
    }
    model::EditingState& s = model::editing();
    const Windows& w = windows();
    const bool hide_cursor = s.hide_cursor;
    const bool hide_preview = s.hide_paintbrush_preview;
    s.hide_cursor = false;
    // Uncovers what the window hides, so that colours beneath it can be picked too.
    redraw_under_window();
    s.cursor_shape = pipette_cursor_shape;
    s.hide_paintbrush_preview = true;
    const bool status_shown = w.menu_visible_at_open;
    // The label fills columns 0 to 6, and show_colour_text continues at column 7.
    if (status_shown) display::status_text(0, "Color #");
    display::show_cursor();

    const platform::Input& in = platform::input();
    int last_x = -1, last_y = -1, last_colour = -1;
    for (;;) {
        platform::poll_input();
        if (in.mouse_buttons.any()) {
            buttons = in.mouse_buttons;
            // Read before waiting for the button, so the colour is the one under the click even if
            // the mouse moves on.
            colour = colour_under_mouse();
            platform::wait_button_change();
            break;
        }
        if (in.key_event == vk_escape) {
            buttons = {};
            break;
        }
        // The screen is read only after a movement, and the text is rewritten only when the colour
        // differs, which spares needless redrawing. The starting values of -1 make the first pass
        // show a colour.
        if (status_shown && (in.mouse_x != last_x || in.mouse_y != last_y)) {
            last_x = in.mouse_x;
            last_y = in.mouse_y;
            const int under = colour_under_mouse();
            if (under != last_colour) {
                last_colour = under;
                display::hide_cursor_and_preview();
                show_colour_text(under);
                display::show_cursor();
            }
        }
    }

    display::hide_cursor_and_preview();
    // The window's pixels go back while the cursor is hidden, and only then are the saved cursor
    // and preview settings put back.
    restore_window_pixels(pixels.get());
    s.cursor_shape = 0;
    s.hide_paintbrush_preview = hide_preview;
    s.hide_cursor = hide_cursor;
    display::show_cursor();
}

}  // namespace kelvra::ui
