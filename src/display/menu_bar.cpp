/*
 * Draws the menu bar at the bottom of the screen and converts between screen points and palette
 * colours. One MenuBar holds the geometry and the status line's flags, and set_menu_geometry has
 * to run after the screen size or menu_visible changes, because the drawing relies on its results.
 * What goes through set_menu_pixel is kept in the skin's bitmap and comes back with draw_menu,
 * while the palette, colour box and texts are painted afresh over it. In the status line, a
 * message or note holds back the coordinates.
 */
#include "display/menu_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "colour/menu_colours.h"
#include "display/number_text.h"
#include "display/screen_driver.h"
#include "display/skin.h"
#include "display/text_output.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::display {

namespace {

MenuBar state;

using model::pipette_operation;
using model::replace_colour_operation;

int screen_width() { return platform::display().screen_width; }
const colour::MenuColours& colours() { return colour::menu_colours(); }

bool shows_colour_under_cursor() {
    const int op = model::editing().current_operation;
    return op == pipette_operation || op == replace_colour_operation;
}

// Where the file name's box begins: right of the longest status text.
int file_name_box_left() { return screen_width() >= 640 ? 18 + 440 : 224; }

}  // namespace

MenuBar& menu_bar() { return state; }
void reset_menu_bar() { state = MenuBar{}; }

void set_menu_geometry() {
    const platform::Display& d = platform::display();
    state.menu_top = state.menu_visible ? d.screen_height - menu_height : d.screen_height;
    state.status_row = d.screen_height - 8;
    // Whole columns of 8 cells, each 8 pixels wide: at width 320, 65 pixels remain, giving 8
    // columns and 64 cells. At 640 the result is cut to all 256 colours.
    state.palette_cells = std::clamp(8 * ((d.screen_width - palette_strip_x) / 8), 0, 256);
    // Needs the new palette_cells, which highest_palette_offset reads. Rounding down to a multiple
    // of 8 keeps each colour in its row of the strip.
    state.palette_offset = std::clamp(state.palette_offset / 8 * 8, 0, highest_palette_offset());
}

// Cells run down the columns: 16 pixels right and 9 down from the strip's corner is column 2, row
// 2, so cell 18. Negative distances are refused before dividing, since -3 / 8 is 0 and would hit
// the first column.
int palette_colour_at(int mx, int my) {
    const int a = mx - palette_strip_x;
    const int b = my - state.menu_top - 2;
    if (a < 0 || b < 0 || b >= 32) return -1;
    const int cell = (a / 8) * 8 + b / 4;
    if (cell >= state.palette_cells) return -1;
    return state.palette_offset + cell;
}

int highest_palette_offset() { return std::max(0, 256 - state.palette_cells); }

// Room for 55 or 24 characters of 8 pixels.
int status_area_width() { return screen_width() >= 640 ? 440 : 192; }

void put_menu_pixel(int x, int y, std::uint8_t colour) {
    if (state.menu_visible) put_screen_pixel(x, state.menu_top + y, colour);
}

// The bitmap is changed even while the menu is hidden, so the next draw_menu shows the pixel.
// Points outside the bitmap are ignored, which also guards the array index.
void set_menu_pixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= menu_bitmap_width || y >= menu_bitmap_height) return;
    skin().menu_bitmap[static_cast<std::size_t>(y) * menu_bitmap_width + x] = colour;
    put_menu_pixel(x, y, colour);
}

void draw_menu() {
    if (!state.menu_visible) return;
    const int width = std::min(menu_bitmap_width, screen_width());
    for (int y = 0; y < menu_bitmap_height; ++y)
        write_screen_line(0, state.menu_top + y, width, &skin().menu_bitmap[static_cast<std::size_t>(y) * menu_bitmap_width]);
    // This band starts 35 rows below menu_top, exactly where the black ground of draw_palette
    // ends; together they fill the 44 rows right of the bitmap.
    fill_block(menu_bitmap_width, state.status_row - 1, screen_width() - menu_bitmap_width, 9, colours().menu_light);
    draw_palette();
    draw_colour_box();
    // Cleared before the coordinates are written, as show_coordinates returns at once while a
    // message is held.
    state.status_message_shown = false;
    if (!state.dialog_active) {
        if (mouse_over_picture()) {
            draw_status_template();
            show_coordinates();
        }
    }
    show_file_name();
}

bool mouse_over_picture() {
    const platform::Input& in = platform::input();
    const View& v = view();
    // The separator takes the columns from separator_x up to, but not including, magnifier_x.
    const bool on_separator = v.magnifier_on && in.mouse_x >= v.separator_x && in.mouse_x < v.magnifier_x;
    return in.mouse_y < state.menu_top && !on_separator;
}

void show_status_note(std::string_view text) {
    if (!state.menu_visible) return;
    show_status_message(text);
    state.note_shown = true;
    state.note_mouse_x = platform::input().mouse_x;
    state.note_mouse_y = platform::input().mouse_y;
}

bool end_moved_status_note() {
    const platform::Input& in = platform::input();
    if (!state.note_shown || (in.mouse_x == state.note_mouse_x && in.mouse_y == state.note_mouse_y)) return false;
    // Ends the note alone: status_message_shown, raised along with it, still holds back
    // show_coordinates until something such as draw_menu clears it.
    state.note_shown = false;
    return true;
}

void draw_status_template() {
    if (state.note_shown) return;
    // Both templates keep the numbers at columns 2 and 11, where show_coordinates writes them; the
    // second has blanks in place of the brackets.
    print_text(18, state.status_row, shows_colour_under_cursor() ? "X:       Y:       (    )" : "X:       Y:             ",
               colours().menu_black, colours().menu_light);
}

void show_status_message(std::string_view text) {
    if (!state.menu_visible) return;
    const int width = status_area_width();
    fill_block(18, state.status_row, width, 8, colours().menu_light);
    status_text(0, text.substr(0, static_cast<std::size_t>(width / 8)));
    state.status_message_shown = true;
}

void show_coordinates() {
    if (!state.menu_visible || state.status_message_shown || state.note_shown) return;
    model::EditingState& s = model::editing();
    if (shows_colour_under_cursor()) {
        // Outside the picture, or without pixels, the colour counts as 0 and nothing is read.
        const bool inside = s.paintbrush_x >= 0 && s.paintbrush_y >= 0 && s.paintbrush_x < s.main_width &&
                            s.paintbrush_y < s.main_height && s.main_pixels;
        s.colour_under_cursor =
            inside ? s.main_pixels[static_cast<std::size_t>(s.paintbrush_y) * s.main_width + s.paintbrush_x] : 0;
        status_text(20, right_aligned(s.colour_under_cursor, 3));
        // x 170 is text column 19 (18 + 8 * 19), just inside the opening bracket: a blank whose
        // background shows the colour itself.
        print_text(170, state.status_row, " ", colours().menu_black, static_cast<std::uint8_t>(s.colour_under_cursor));
    }
    status_text(2, right_aligned(s.paintbrush_x, 4));
    status_text(11, right_aligned(s.paintbrush_y, 4));
}

void show_file_name() {
    if (!state.menu_visible) return;
    const int left = file_name_box_left();
    const int box_width = screen_width() - left;
    if (box_width <= 0) return;
    fill_block(left, state.status_row, box_width, 8, colours().menu_light);
    std::string name = model::editing().main_file_name;
    // At width 320 the box has 96 pixels, so the last 12 characters of the name are kept, aligned
    // to the right edge.
    const std::size_t fits = static_cast<std::size_t>(box_width / 8);
    if (name.size() > fits) name.erase(0, name.size() - fits);  // a long name keeps its end
    print_text(screen_width() - 8 * static_cast<int>(name.size()), state.status_row, name, colours().menu_black,
               colours().menu_light);
}

void draw_colour_box() {
    if (!state.menu_visible) return;
    const model::EditingState& s = model::editing();
    fill_block(237, state.menu_top + 1, 16, 7, s.back_colour);
    // Drawn second, over the middle of the back colour, leaving a border of 4 pixels at the sides
    // and 1 above and below.
    fill_block(241, state.menu_top + 2, 8, 5, s.fore_colour);
}

namespace {

// Cell 18 lies in column 2, row 2, at x 271 and 10 rows below menu_top. With gaps, its last column
// and row are left unpainted, so the black ground shows through.
void fill_cell(int i) {
    const bool gaps = settings::settings().separate_colors != 0;
    fill_block(palette_strip_x + 8 * (i / 8), state.menu_top + 2 + 4 * (i % 8), gaps ? 7 : 8, gaps ? 3 : 4,
               static_cast<std::uint8_t>((state.palette_offset + i) % 256));
}

}  // namespace

void draw_palette() {
    if (!state.menu_visible) return;
    // The ground comes first because the gaps are made of it, and the marker last because the
    // cells would paint over it.
    fill_block(menu_bitmap_width, state.menu_top, screen_width() - menu_bitmap_width, 35, colours().menu_black);
    for (int i = 0; i < state.palette_cells; ++i) fill_cell(i);
    draw_palette_marker(colours().menu_white);
}

void draw_palette_cell(int colour) {
    const int cell = colour - state.palette_offset;
    if (state.menu_visible && cell >= 0 && cell < state.palette_cells) fill_cell(cell);
}

// Marks the fore colour's cell, or removes the mark when given menu_black. The place comes from
// the current fore_colour, so the old mark must be removed before that changes.
void draw_palette_marker(std::uint8_t colour) {
    const int fore = model::editing().fore_colour;
    if (!state.menu_visible || fore < state.palette_offset || fore >= state.palette_offset + state.palette_cells) return;
    const int r = (fore - state.palette_offset) % 8;
    const int cx = 8 * ((fore - state.palette_offset) / 8);
    const int top = state.menu_top + 1 + 4 * r;
    // The 9 x 5 frame runs in the gaps around the 7 x 3 cell, so drawing it in black restores the
    // ground.
    if (settings::settings().separate_colors) {
        fill_block(254 + cx, top, 9, 1, colour);
        fill_block(254 + cx, top + 4, 9, 1, colour);
        fill_block(254 + cx, top + 1, 1, 3, colour);
        fill_block(262 + cx, top + 1, 1, 3, colour);
        return;
    }
    const int x0 = palette_strip_x + cx, y0 = state.menu_top + 2 + 4 * r;
    // Without gaps the frame lies on the cell's own edge, so removing it means repainting the
    // whole cell.
    if (colour == colours().menu_black) {
        fill_block(x0, y0, 8, 4, static_cast<std::uint8_t>(fore));
        return;
    }
    // Alternates white and black along the edge, skipping the 6 x 2 interior; `colour` is not used
    // for these pixels.
    for (int y = y0; y < y0 + 4; ++y) {
        for (int x = x0; x < x0 + 8; ++x) {
            if (y != y0 && y != y0 + 3 && x != x0 && x != x0 + 7) continue;
            const bool odd = (x + y - state.menu_top) % 2 != 0;
            put_screen_pixel(x, y, odd ? colours().menu_white : colours().menu_black);
        }
    }
}

void scroll_palette_to_fore() {
    const int before = state.palette_offset;
    const int fore = model::editing().fore_colour;
    if (state.palette_cells >= 256) {
        state.palette_offset = 0;
    } else if (fore < state.palette_offset) {
        state.palette_offset = fore / 8 * 8;
    } else if (fore >= state.palette_offset + state.palette_cells) {
        // Puts the fore colour in the last column: with 64 cells, colour 100 gives 13 * 8 - 64 =
        // 40, showing 40 to 103. The offset stays a multiple of 8 because palette_cells is one.
        state.palette_offset = (fore / 8 + 1) * 8 - state.palette_cells;
    }
    state.palette_offset = std::clamp(state.palette_offset, 0, highest_palette_offset());
    if (state.palette_offset != before) draw_palette();
}

// A raised bar six columns wide from the top down to the menu bar. The pieces meet without
// overlapping, so their order does not matter.
void draw_separator() {
    const View& v = view();
    const int s = v.separator_x, h = state.menu_top;
    const auto& c = colours();
    fill_block(s + 2, 1, 2, h - 2, c.menu_light);
    fill_block(s, 0, 1, h, c.menu_black);
    fill_block(s + 5, 0, 1, h, c.menu_black);
    fill_block(s + 1, 0, 3, 1, c.menu_white);
    fill_block(s + 1, 1, 1, h - 2, c.menu_white);
    fill_block(s + 4, 1, 1, h - 2, c.menu_dark);
    fill_block(s + 2, h - 1, 3, 1, c.menu_dark);
    fill_block(s + 1, h - 1, 1, 1, c.menu_light);
    fill_block(s + 4, 0, 1, 1, c.menu_light);
}

void draw_button_sprite(int button, int sprite) {
    if (button < 0 || button >= model::button_count || sprite < 0 || sprite >= button_sprite_count) return;
    const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(button)];
    const std::uint8_t* pixels = &skin().button_sprites[static_cast<std::size_t>(sprite) * icon_size * icon_size];
    // The sprite lands one pixel inside the button's corner, and set_menu_pixel keeps it for later
    // redraws.
    for (int row = 0; row < icon_size; ++row)
        for (int column = 0; column < icon_size; ++column)
            set_menu_pixel(b.x + 1 + column, b.y + 1 + row, pixels[row * icon_size + column]);
}

void draw_paintbrush_icon() {
    const model::Paintbrush& p = model::editing().paintbrush;
    if (p.kind == model::paintbrush_colour_brush || p.kind == model::paintbrush_monochrome_brush) {
        const std::uint8_t* pixels = &skin().button_sprites[3 * icon_size * icon_size];
        for (int row = 0; row < icon_size; ++row)
            for (int column = 0; column < icon_size; ++column)
                set_menu_pixel(1 + column, 2 + row, pixels[row * icon_size + column]);
        return;
    }
    // The shape with its handle at menu column 8, row 9, cut to the 14 x 14 area.
    for (int y = 2; y <= 15; ++y) {
        for (int x = 1; x <= 14; ++x) {
            // Menu point (8, 9) reads the mask at (offset_x, offset_y). Mask rows are
            // paintbrush_capacity apart whatever the shape's width, and points outside the shape
            // are painted light, wiping the previous icon.
            const int sx = x - 8 + p.offset_x, sy = y - 9 + p.offset_y;
            const bool set = sx >= 0 && sy >= 0 && sx < p.width && sy < p.height &&
                             p.mask[static_cast<std::size_t>(sy) * model::paintbrush_capacity + sx] != 0;
            set_menu_pixel(x, y, set ? colours().menu_black : colours().menu_light);
        }
    }
}

}  // namespace kelvra::display
