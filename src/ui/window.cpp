/*
 * Draws dialog windows straight onto the screen, keeps the record of their controls, and puts back
 * what they covered. One shared state holds the current window, and windows opened over others
 * push the outer frame and a copy of the screen onto a stack that close_window unwinds. Between
 * opening and closing, the add functions draw a control, store its place for hit testing and hand
 * out its number from one common counter. Drawing goes through window-relative helpers, so the
 * window's position has to be set before anything is drawn.
 */
#include "ui/window.h"

#include <algorithm>
#include <new>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "ui/text_field.h"

namespace kelvra::ui {

namespace {

Windows state;
// Either hook may be left empty, so they are tested before a call. reset_windows does not touch
// them.
WindowHooks hooks;

const colour::MenuColours& colours() { return colour::menu_colours(); }

int screen_width() { return platform::display().screen_width; }
int screen_height() { return platform::display().screen_height; }

// One byte a pixel, the rows packed without gaps, so row y starts at y times the screen width.
// write_screen relies on the same layout.
std::vector<std::uint8_t> copy_screen() {
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(screen_width()) * static_cast<std::size_t>(screen_height()));
    for (int y = 0; y < screen_height(); ++y)
        display::read_screen_line(0, y, screen_width(), screen.data() + static_cast<std::size_t>(y) * screen_width());
    return screen;
}

// A copy whose size no longer matches the screen is dropped, as its rows would be read at the
// wrong offsets.
void write_screen(const std::vector<std::uint8_t>& screen) {
    if (screen.size() != static_cast<std::size_t>(screen_width()) * static_cast<std::size_t>(screen_height())) return;
    for (int y = 0; y < screen_height(); ++y)
        display::write_screen_line(0, y, screen_width(), screen.data() + static_cast<std::size_t>(y) * screen_width());
}

void draw_arrow(const Scroller& s, bool down, bool pressed) {
    const int y = down ? s.y + s.height - scroller_width : s.y;
    if (pressed) draw_pressed_frame(s.x, y, scroller_width, scroller_width);
    else draw_raised_frame(s.x, y, scroller_width, scroller_width);
}

// Draws in the three columns just left of a colour cell, five rows high like the cell, so the
// marks of neighbouring colours in a column touch and read as one bar.
void draw_palette_cell_mark(int px, int py, int kind) {
    const std::uint8_t black = colours().menu_black;
    switch (kind) {
    case 0:  // first of a range: a small triangle pointing right
        window_fill(px, py, 1, 5, black);
        window_fill(px + 1, py + 1, 1, 3, black);
        window_pixel(px + 2, py + 2, black);
        break;
    case 1:  // last of a range
        window_fill(px, py, 1, 5, black);
        window_fill(px + 1, py, 1, 4, black);
        window_pixel(px + 2, py + 2, black);
        break;
    default:  // between the first and the last
        window_fill(px, py, 2, 5, black);
        window_pixel(px + 2, py + 2, colours().menu_light);
        break;
    }
}

}  // namespace

Windows& windows() { return state; }
WindowHooks& window_hooks() { return hooks; }
// Only forgets the windows: the screen, the menu bar and the cursor settings stay as they are,
// unlike after close_window.
void reset_windows() { state = Windows{}; }

void open_window(int width, int height, std::string_view title) {
    // A window opened between two steps of an operation (by a shortcut) gives back the picture
    // when it closes, which takes away the operation's previews and markers: the operation is
    // abandoned first, as a button pressed by a shortcut abandons it. A step's own windows leave
    // it be.
    if (!state.open && hooks.leave_operation) hooks.leave_operation();
    // Has to come before copy_screen, or the cursor and preview would be saved in the picture and
    // painted back when this window closes.
    display::hide_cursor_and_preview();
    if (state.open) state.outer.push_back({static_cast<const WindowFrame&>(state), copy_screen()});
    // Resets only the frame part of the state, so the stack of outer windows just pushed to
    // survives.
    static_cast<WindowFrame&>(state) = WindowFrame{};
    state.open = true;
    state.window_x = (screen_width() - width) >> 1;
    state.window_y = (screen_height() - height) >> 1;
    state.window_width = width;
    state.window_height = height;
    display::MenuBar& bar = display::menu_bar();
    bar.dialog_active = true;

    const auto& c = colours();
    window_fill(2, 2, width - 4, height - 4, c.menu_light);
    draw_flat_frame(0, 0, width, height, c.menu_black);
    draw_raised_frame(1, 1, width - 2, height - 2);
    window_fill(8, 11, width - 16, 1, c.menu_dark);
    window_fill(8, 12, width - 16, 1, c.menu_white);
    // Centred at 8 pixels a character: a 12-character title in a window 200 wide starts at (200 -
    // 96) / 2 = 52.
    window_text((width - 8 * static_cast<int>(title.size())) >> 1, 3, title, c.menu_black, c.menu_light);

    model::EditingState& s = model::editing();
    // Saved before the values are changed below. For a window over another these are the outer
    // window's settings (menu hidden, cursor shape 0), so closing goes back one level at a time.
    state.cursor_shape_at_open = s.cursor_shape;
    state.menu_visible_at_open = bar.menu_visible;
    state.menu_top_at_open = bar.menu_top;
    state.hide_paintbrush_preview_at_open = s.hide_paintbrush_preview;
    bar.menu_visible = false;
    s.cursor_shape = 0;
    bar.menu_top = screen_height();
    s.hide_paintbrush_preview = true;
}

// Does nothing when no window is open. With an outer window it restores that window's frame and
// the screen copy; for the last window it redraws the views and the menu instead, as no copy was
// taken.
void close_window() {
    if (!state.open) return;
    model::EditingState& s = model::editing();
    display::MenuBar& bar = display::menu_bar();
    display::hide_cursor_and_preview();
    s.hide_paintbrush_preview = state.hide_paintbrush_preview_at_open;
    if (!state.outer.empty()) {
        // The outer window comes back as it was and answers again.
        bar.menu_top = state.menu_top_at_open;
        bar.menu_visible = state.menu_visible_at_open;
        s.cursor_shape = state.cursor_shape_at_open;
        OuterWindow outer = std::move(state.outer.back());
        state.outer.pop_back();
        // Replaces the values saved at opening with the outer window's own, so the menu and cursor
        // have to be restored from them before this. dialog_active stays set, as a window is still
        // open.
        static_cast<WindowFrame&>(state) = std::move(outer.frame);
        write_screen(outer.screen);
    } else {
        // Kept aside because the reset on the next line wipes the saved menu and cursor values
        // that are still needed below.
        const WindowFrame closed = std::move(static_cast<WindowFrame&>(state));
        static_cast<WindowFrame&>(state) = WindowFrame{};
        state.open = false;
        bar.dialog_active = false;
        if (hooks.forget_menu_hover) hooks.forget_menu_hover();
        display::update_paintbrush_position();
        // The menu's place and visibility go back before the redraw, so that the views and the
        // menu are drawn with them.
        bar.menu_top = closed.menu_top_at_open;
        bar.menu_visible = closed.menu_visible_at_open;
        s.cursor_shape = closed.cursor_shape_at_open;
        display::redraw_views();
        display::draw_menu();
    }
    // Drops the key or click that closed the window, so that whatever runs next does not take it
    // as its own.
    platform::Input& in = platform::input();
    in.key_event = 0;
    in.mouse_buttons = {};
}

// Returns null when memory runs out, so the caller has to check. At least one byte is asked for,
// even for a window without area.
std::unique_ptr<std::uint8_t[]> save_window_pixels() {
    const std::size_t size = static_cast<std::size_t>(std::max(state.window_width, 0)) *
                             static_cast<std::size_t>(std::max(state.window_height, 0));
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[std::max<std::size_t>(size, 1)]());
    if (!pixels) return pixels;
    for (int row = 0; row < state.window_height; ++row)
        display::read_screen_line(state.window_x, state.window_y + row, state.window_width,
                                  pixels.get() + static_cast<std::size_t>(row) * state.window_width);
    return pixels;
}

// Expects the pixels of save_window_pixels, taken while the window had the same size: the rows are
// read at the current width.
void restore_window_pixels(const std::uint8_t* pixels) {
    for (int row = 0; row < state.window_height; ++row)
        display::write_screen_line(state.window_x, state.window_y + row, state.window_width,
                                   pixels + static_cast<std::size_t>(row) * state.window_width);
}

// Repaints what lies beneath the current window. The outer copy covers the whole screen, this
// window's area included, so pixels to be kept must be saved first and restored afterwards.
void redraw_under_window() {
    if (!state.outer.empty()) {
        write_screen(state.outer.back().screen);
        return;
    }
    display::MenuBar& bar = display::menu_bar();
    const int top = bar.menu_top;
    const bool visible = bar.menu_visible;
    // The menu is drawn as it was before the window opened, then the window's own settings are put
    // back, as the window is still open.
    bar.menu_top = state.menu_top_at_open;
    bar.menu_visible = state.menu_visible_at_open;
    display::redraw_views();
    display::draw_menu();
    bar.menu_top = top;
    bar.menu_visible = visible;
}

int add_button(int x, int y, int width, int height, std::string_view label, int underline, bool active,
               platform::KeyCode key) {
    // An inactive button takes a number too, so the numbers of later controls do not depend on
    // which buttons are active. Only active ones are stored and can be found by a click or key.
    const int number = ++state.control_count;
    if (active) state.buttons.push_back({number, x, y, width, height, key});
    const auto& c = colours();
    draw_raised_frame(x, y, width, height);
    if (active) draw_frame(x - 1, y - 1, width + 2, height + 2, c.menu_black, c.menu_black, c.menu_dark, c.menu_dark,
                           c.menu_dark);
    else draw_flat_frame(x - 1, y - 1, width + 2, height + 2, c.menu_light);
    // The added 1 rounds an odd remainder up: a 3-character label in a button 41 wide starts at
    // (41 - 24 + 1) / 2 = 9.
    const int label_x = x + ((width - 8 * static_cast<int>(label.size()) + 1) >> 1);
    const int label_y = y + ((height - 7) >> 1);
    window_text(label_x, label_y, label, active ? c.menu_black : c.menu_dark, c.menu_light);
    // underline counts the label's characters from 1, and 0 means no underline.
    if (underline > 0) window_fill(label_x + 8 * (underline - 1), label_y + 8, 8, 1, c.menu_dark);
    return number;
}

int add_button(const ButtonRow& row, bool active) {
    return add_button(row.x, row.y, row.width, row.height, row.label, row.underline, active, row.key);
}

void add_buttons(std::span<const ButtonRow> rows) {
    for (const ButtonRow& row : rows) add_button(row);
}

// Colours run down the columns, 16 to each: colour 35 is in column 2, row 3, so its cell starts at
// x + 26, y + 18. The gap left of each column takes the range marks.
int add_palette_block(int x, int y) {
    const int number = ++state.control_count;
    state.palette_blocks.push_back({number, x, y});
    for (int i = 0; i < 256; ++i)
        window_fill(x + 6 + 10 * (i >> 4), y + 3 + 5 * (i & 15), 5, 5, static_cast<std::uint8_t>(i));
    draw_double_frame(x, y, palette_block_width, palette_block_height);
    return number;
}

int add_scroller(int x, int y, int height, int count, int visible, int position) {
    const int number = ++state.control_count;
    Scroller s{number, x, y, height, count, visible, position, scroller_cursor_height(height, count, visible)};
    // The list holds a copy, so later changes of position or size must be made through
    // find_scroller.
    state.scrollers.push_back(s);
    const auto& c = colours();
    draw_frame(x - 1, y - 1, scroller_width + 2, height + 2, c.menu_black, c.menu_black, c.menu_dark, c.menu_dark,
               c.menu_dark);
    // Its top and bottom edges separate the arrows from the track. Each end takes 12 pixels, which
    // leaves the height - 24 used by the cursor calculations.
    draw_flat_frame(x - 1, y + 11, scroller_width + 2, height - 22, c.menu_black);
    draw_arrow(s, false, false);
    draw_arrow(s, true, false);
    print_char_opaque(x + 2, y + 2, 24, c.menu_black, c.menu_light);
    print_char_opaque(x + 2, y + height - 9, 25, c.menu_black, c.menu_light);
    draw_scroller_cursor(s);
    return number;
}

// Draws nothing; it only records a rectangle under a new number.
int add_area(int x, int y, int width, int height) {
    const int number = ++state.control_count;
    state.areas.push_back({number, x, y, width, height});
    return number;
}

int add_input_box(int x, int y, int characters) {
    draw_text_box(x, y, characters);
    // The same size as draw_text_box draws, so the two must change together.
    return add_area(x, y, 8 * characters + 3, 11);
}

// Null for an unknown number. The pointer leads into the shared state, so look it up again after
// adding scrollers or opening or closing a window.
Scroller* find_scroller(int number) {
    for (Scroller& s : state.scrollers)
        if (s.number == number) return &s;
    return nullptr;
}

const HitArea* find_area(int number) {
    for (const HitArea& a : state.areas)
        if (a.number == number) return &a;
    return nullptr;
}

const PaletteBlock* find_palette_block(int number) {
    for (const PaletteBlock& b : state.palette_blocks)
        if (b.number == number) return &b;
    return nullptr;
}

void window_pixel(int x, int y, std::uint8_t colour) {
    display::put_screen_pixel(state.window_x + x, state.window_y + y, colour);
}

void window_fill(int x, int y, int width, int height, std::uint8_t colour) {
    display::fill_block(state.window_x + x, state.window_y + y, width, height, colour);
}

// A border one pixel thick, the inside left alone. edge1 is the top and left, edge2 the bottom and
// right; corner_side colours the top right and bottom left corners, where the two edges meet.
void draw_frame(int x, int y, int width, int height, std::uint8_t edge1, std::uint8_t edge2, std::uint8_t corner_side,
                std::uint8_t corner_top_left, std::uint8_t corner_bottom_right) {
    if (width <= 0 || height <= 0) return;
    window_fill(x + 1, y, width - 2, 1, edge1);
    window_fill(x, y + 1, 1, height - 2, edge1);
    window_fill(x + 1, y + height - 1, width - 2, 1, edge2);
    window_fill(x + width - 1, y + 1, 1, height - 2, edge2);
    window_pixel(x + width - 1, y, corner_side);
    window_pixel(x, y + height - 1, corner_side);
    window_pixel(x, y, corner_top_left);
    window_pixel(x + width - 1, y + height - 1, corner_bottom_right);
}

void draw_flat_frame(int x, int y, int width, int height, std::uint8_t colour) {
    draw_frame(x, y, width, height, colour, colour, colour, colour, colour);
}

void draw_sunken_frame(int x, int y, int width, int height) {
    const auto& c = colours();
    draw_frame(x, y, width, height, c.menu_dark, c.menu_white, c.menu_light, c.menu_dark, c.menu_white);
}

void draw_raised_frame(int x, int y, int width, int height) {
    const auto& c = colours();
    draw_frame(x, y, width, height, c.menu_white, c.menu_dark, c.menu_light, c.menu_white, c.menu_dark);
}

void draw_double_frame(int x, int y, int width, int height) {
    draw_sunken_frame(x, y, width, height);
    draw_raised_frame(x + 1, y + 1, width - 2, height - 2);
}

void draw_pressed_frame(int x, int y, int width, int height) {
    const auto& c = colours();
    draw_frame(x, y, width, height, c.menu_dark, c.menu_black, c.menu_dark, c.menu_dark, c.menu_black);
}

void draw_text_box(int x, int y, int characters) {
    // Text starts 2 pixels in, so 10 characters need 83: two on the left, 80 of text and the right
    // edge.
    const int width = 8 * characters + 3;
    window_fill(x + 1, y + 1, width - 2, 9, colours().menu_light);
    draw_sunken_frame(x, y, width, 11);
}

// The box is not cleared first, so a shorter text replacing a longer one should be padded.
void print_in_box(const HitArea& area, std::string_view text) {
    window_text(area.x + 2, area.y + 2, text, colours().menu_black, colours().menu_light);
}

// The cursor takes the visible share of the track, at least one pixel: height 84 with 20 of 100
// lines visible gives 60 * 20 / 100 = 12. The first test also keeps a count of 0 from being
// divided by.
int scroller_cursor_height(int height, int count, int visible) {
    if (visible >= count) return height - 24;
    return std::max((height - 24) * visible / count, 1);
}

int scroller_cursor_offset(const Scroller& s) {
    const int range = s.count - s.visible;
    if (range <= 0) return 0;
    const int track_left = s.height - 24 - s.cursor_height;
    // With height 84, count 100, visible 20 and cursor 12, position 40 gives 48 * 40 / 80 = 24. An
    // odd range adds a pixel: with count 101 the last position gives 49 + 1, which is held to 49.
    const int offset = track_left * s.position / range + (range % 2 != 0 ? 1 : 0);
    // The rounding step above may ask for one pixel past the track's end; the cursor stays inside.
    return std::clamp(offset, 0, std::max(track_left, 0));
}

// The reverse of scroller_cursor_offset, for a row counted from the scroller's top, with the
// cursor's middle put on that row. With height 84, count 100, visible 20 and cursor 12, row 41
// gives 80 * (41 - 12 - 5) / 48 = 40. Rows above the track give 0, rows below it the last
// position.
int scroller_position_at(const Scroller& s, int row) {
    const int range = s.count - s.visible;
    if (range <= 0) return 0;
    const int v = range * (row - 12 - (s.cursor_height - 1) / 2);
    if (v < 0) return 0;
    const int divisor = s.height - 24 - s.cursor_height;
    // A cursor that fills the track leaves nowhere to move, and would mean dividing by zero.
    if (divisor <= 0) return 0;
    return std::min(v / divisor + (divisor % 2 != 0 ? 1 : 0), range);
}

// To be called after count, visible or height changes: drawing and position calculations use the
// stored cursor height.
void set_scroller_size(Scroller& scroller) {
    scroller.cursor_height = scroller_cursor_height(scroller.height, scroller.count, scroller.visible);
}

void draw_scroller_cursor(const Scroller& s) {
    // The whole track is repainted, which removes the cursor from its old place.
    window_fill(s.x, s.y + 12, scroller_width, s.height - 24, colours().menu_black);
    window_fill(s.x, s.y + 12 + scroller_cursor_offset(s), scroller_width, s.cursor_height, colours().menu_light);
}

void clear_palette_marks() {
    if (state.palette_blocks.empty()) return;
    const PaletteBlock& b = state.palette_blocks.front();
    // Clears only the 3-pixel strips left of the colour columns, 16 cells of 5 rows high, so the
    // colours stay.
    for (int column = 0; column < 16; ++column) window_fill(b.x + 3 + 10 * column, b.y + 3, 3, 80, colours().menu_light);
}

// Works on the window's first palette block and replaces its earlier marks. Ends outside 0 to 255
// are pulled in; when first is greater than last, the old marks go and no new ones come.
void mark_palette_range(int first, int last) {
    if (state.palette_blocks.empty()) return;
    const PaletteBlock& b = state.palette_blocks.front();
    clear_palette_marks();
    first = std::clamp(first, 0, 255);
    last = std::clamp(last, 0, 255);
    for (int c = first; c <= last; ++c) {
        const int px = b.x + 3 + 10 * (c >> 4);
        const int py = b.y + 3 + 5 * (c & 15);
        if (c == first) {
            draw_palette_cell_mark(px, py, 0);
            // Fills the gap under the triangle so that it joins the bar of the next colour; a
            // single colour keeps the plain triangle.
            if (first != last) window_pixel(px + 1, py + 4, colours().menu_black);
        } else if (c == last) {
            draw_palette_cell_mark(px, py, 1);
        } else {
            draw_palette_cell_mark(px, py, 2);
        }
    }
}

}  // namespace kelvra::ui
