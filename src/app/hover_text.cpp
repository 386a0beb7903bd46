/*
 * Writes the status line for whatever the mouse is over in the menu. Each change takes the cursor
 * off the screen, clears the text area, draws and shows the cursor again. The last mouse position,
 * kept in the main loop's state, limits palette redraws to real movement.
 */
#include "app/hover_text.h"

#include <algorithm>
#include <cstdio>

#include "app/main_loop.h"
#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/text_output.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"

namespace kelvra::app {

namespace {

// Cuts a text to `width` pixels of 8-pixel characters.
std::string fit(std::string text, int width) {
    // A negative width is raised to 0 first, as it would otherwise become a huge unsigned count. A
    // width of 70 pixels gives 8 characters.
    const std::size_t characters = static_cast<std::size_t>(std::max(width, 0) / 8);
    if (text.size() > characters) text.resize(characters);
    return text;
}

}  // namespace

void clear_status_area() {
    display::menu_bar().status_message_shown = false;
    display::fill_block(18, display::menu_bar().status_row, display::status_area_width(), 8,
                        colour::menu_colours().menu_light);
}

void show_hover_text(int hovered) {
    // A note on display is left alone, and the stored mouse position stays as it was too.
    if (display::menu_bar().note_shown) return;
    const platform::Input& in = platform::input();
    const model::EditingState& s = model::editing();
    if (hovered != -1 && hovered != model::palette_button) {
        display::hide_cursor_and_preview();
        clear_status_area();
        const bool wide = platform::display().screen_width >= 640;
        display::status_text(0, fit(button_hover_text(hovered, wide), display::status_area_width()));
        display::show_cursor();
    } else if (hovered == model::palette_button &&
               (in.mouse_x != main_loop_state().status_mouse_x || in.mouse_y != main_loop_state().status_mouse_y)) {
        display::hide_cursor_and_preview();
        clear_status_area();
        const int c = display::palette_colour_at(in.mouse_x, in.mouse_y);
        // The text area is already cleared, so a position without a colour leaves it blank. The
        // range check also guards the palette index below.
        if (c >= 0 && c <= 255) {
            char text[64];
            const platform::RgbColour& rgb = s.main_palette[static_cast<std::size_t>(c)];
            std::snprintf(text, sizeof text, "Color #%d (%d,%d,%d)", c, rgb.r, rgb.g, rgb.b);
            std::string line(text);
            // The longest text, "Color #255 (255,255,255)", has exactly 24 characters, so shorter
            // ones are padded to that length.
            line.resize(24, ' ');
            display::status_text(0, line);
        }
        display::show_cursor();
    }
    // Stored only after the comparison above, which needs the position of the previous call.
    main_loop_state().status_mouse_x = in.mouse_x;
    main_loop_state().status_mouse_y = in.mouse_y;
    if (hovered == -1 && display::menu_bar().menu_visible) {
        display::hide_cursor_and_preview();
        clear_status_area();
        display::show_cursor();
    }
}

std::string button_hover_text(int button, bool wide_screen) {
    // Also covers -1, the value for no button, before it can index the table.
    if (button < 0 || button >= model::button_count) return {};
    std::string text = model::menu_buttons()[static_cast<std::size_t>(button)].name;
    // The freehand button names its pixel-perfect kind, which its sprite alone tells less plainly.
    if (button == model::freehand_button && model::editing().freehand_kind == model::pixel_perfect_freehand_kind)
        text = "Pixel-perfect draw / Toggle";
    // Narrow screens get the bare name, but the pixel-perfect wording above applies to them as
    // well.
    if (!wide_screen) return text;
    const auto [left, right] = settings::button_shortcut_texts(button);
    // With shortcuts "F" and "Shift+F" the name is followed by " (F/Shift+F)". With only one of
    // them set, that one stands alone without a slash.
    if (!left.empty() && !right.empty()) return text + " (" + left + "/" + right + ")";
    if (!left.empty()) return text + " (" + left + ")";
    if (!right.empty()) return text + " (" + right + ")";
    return text;
}

}  // namespace kelvra::app
