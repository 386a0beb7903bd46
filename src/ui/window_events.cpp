// What the open window does with one input poll: presses its buttons and scrollers, moves it by
// its title band, and looks its buttons' keys up.
#include <algorithm>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/screen_driver.h"
#include "model/editing_state.h"
#include "settings/settings.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr std::uint8_t drag_cursor_shape = 4;

// The right and bottom edges are exclusive, so controls that touch never both claim a pixel.
bool inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && y >= top && x < left + width && y < top + height;
}

// Inverting the same outline twice restores the screen. The vertical lines leave out the corners,
// which would otherwise be inverted twice and vanish.
void invert_outline(int x, int y, int width, int height) {
    display::invert_hline(x, y, width);
    display::invert_hline(x, y + height - 1, width);
    display::invert_vline(x, y + 1, height - 2);
    display::invert_vline(x + width - 1, y + 1, height - 2);
}

// Follows the mouse with an outline of the window while a button is held, then puts the window
// where the outline was, never beyond the screen's edges.
void move_window() {
    Windows& w = windows();
    // Taken with the cursor off the screen, so the window never carries a copy of it along.
    display::hide_cursor_and_preview();
    const std::unique_ptr<std::uint8_t[]> pixels = save_window_pixels();
    if (!pixels) {
        display::show_cursor();
        platform::signal_error("There is not enough memory to move the window");
        platform::wait_button_change();
        return;
    }
    model::EditingState& s = model::editing();
    const platform::Input& in = platform::input();
    const platform::Display& screen = platform::display();
    invert_outline(w.window_x, w.window_y, w.window_width, w.window_height);
    s.cursor_shape = drag_cursor_shape;
    display::show_cursor();

    const int grab_x = in.mouse_x - w.window_x, grab_y = in.mouse_y - w.window_y;
    const int last_x = std::max(screen.screen_width - w.window_width, 0);
    const int last_y = std::max(screen.screen_height - w.window_height, 0);
    int x = w.window_x, y = w.window_y;
    while (in.mouse_buttons.any()) {
        platform::poll_input();
        const int new_x = std::clamp(in.mouse_x - grab_x, 0, last_x);
        const int new_y = std::clamp(in.mouse_y - grab_y, 0, last_y);
        if (new_x == x && new_y == y) continue;
        display::hide_cursor_and_preview();
        invert_outline(x, y, w.window_width, w.window_height);
        x = new_x;
        y = new_y;
        invert_outline(x, y, w.window_width, w.window_height);
        display::show_cursor();
    }

    display::hide_cursor_and_preview();
    invert_outline(x, y, w.window_width, w.window_height);
    if (x != w.window_x || y != w.window_y) {
        redraw_under_window();
        w.window_x = x;
        w.window_y = y;
        restore_window_pixels(pixels.get());
    }
    s.cursor_shape = 0;
    display::show_cursor();
}

int press_window_button(const WindowButton& b) {
    Windows& w = windows();
    display::hide_cursor_and_preview();
    draw_pressed_frame(b.x, b.y, b.width, b.height);
    display::show_cursor();
    w.event_button = platform::input().mouse_buttons.bits();  // 1 left, 2 right, 3 both
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    draw_raised_frame(b.x, b.y, b.width, b.height);
    display::show_cursor();
    return b.number;
}

// How long an arrow must be held before it repeats: a click, however slow, is one step.
constexpr std::uint32_t repeat_delay_ms = 300;

// Waits while the mouse button that pressed the arrow stays down, for at most `ms`; true when it is
// still down then.
bool still_held_after(std::uint32_t ms) {
    const platform::Input& in = platform::input();
    const std::uint32_t start = platform::time_ms();
    for (;;) {
        if ((in.mouse_buttons & in.raw_buttons).without(in.pending_releases).none()) return false;
        if (platform::time_ms() - start >= ms) return true;
        platform::present_and_pump();
    }
}

// One step of an arrow: up (step -1) or down (+1). A press moves one step; held past the repeat
// delay, the arrow repeats one step per call of the caller's next poll, paced by the scroll speed
// settings.
int step_scroller(Scroller& s, int step) {
    Windows& w = windows();
    const bool down = step > 0;
    const int arrow_y = down ? s.y + s.height - scroller_width : s.y;
    display::hide_cursor_and_preview();
    draw_pressed_frame(s.x, arrow_y, scroller_width, scroller_width);
    const bool moves = down ? s.position + s.visible < s.count : s.position > 0;
    if (moves) {
        s.position += step;
        w.event_button = down ? 2 : 1;
        w.scroller_value = s.position;
        draw_scroller_cursor(s);
    } else {
        w.event_button = 0;
    }
    display::show_cursor();
    if (w.repeating_scroller == s.number && w.repeating_step == step) {
        const settings::Settings& prefs = settings::settings();
        platform::delay_ticks(platform::input().mouse_buttons.holds(platform::MouseButton::left) ? prefs.gauges_speed_left
                                                                          : prefs.gauges_speed_right);
    } else if (still_held_after(repeat_delay_ms)) {
        w.repeating_scroller = s.number;
        w.repeating_step = step;
    }
    display::hide_cursor_and_preview();
    draw_raised_frame(s.x, arrow_y, scroller_width, scroller_width);
    display::show_cursor();
    return w.event_button != 0 ? s.number : 0;
}

// With a height of 100, rows 0-10 are the up arrow, 12-87 the track and 89-99 the down arrow; rows
// 11 and 88 do nothing. The track is also dead when the whole list fits.
int click_scroller(Scroller& s, int row) {
    Windows& w = windows();
    if (row <= 10) return step_scroller(s, -1);
    if (row >= s.height - scroller_width) return step_scroller(s, 1);
    if (row >= 12 && row <= s.height - 13 && s.visible < s.count) {
        const int v = scroller_position_at(s, row);
        // Holding the button on the same spot thus reports one change, not one for every poll.
        if (v == s.position) {
            w.event_button = 0;
            return 0;
        }
        s.position = v;
        w.event_button = 3;
        w.scroller_value = v;
        display::hide_cursor_and_preview();
        draw_scroller_cursor(s);
        display::show_cursor();
        return s.number;
    }
    w.event_button = 0;
    return 0;
}

// Newest control first, buttons before blocks before scrollers before areas.
int click_test(int x, int y) {
    Windows& w = windows();
    for (auto b = w.buttons.rbegin(); b != w.buttons.rend(); ++b)
        if (inside(x, y, b->x, b->y, b->width, b->height)) return press_window_button(*b);
    // Points of a block that are off its colour squares fall through to the scrollers and areas.
    for (auto b = w.palette_blocks.rbegin(); b != w.palette_blocks.rend(); ++b)
        if (palette_block_colour(*b, x, y) >= 0) return b->number;
    for (auto s = w.scrollers.rbegin(); s != w.scrollers.rend(); ++s)
        if (inside(x, y, s->x, s->y, scroller_width, s->height)) return click_scroller(*s, y - s->y);
    for (auto a = w.areas.rbegin(); a != w.areas.rend(); ++a)
        if (inside(x, y, a->x, a->y, a->width, a->height)) return a->number;
    return 0;
}

int key_test(platform::KeyCode key) {
    Windows& w = windows();
    // True for Shift as the only modifier in the high byte; Shift combined with another one does
    // not count.
    const bool shift_alone = (key & 0xFF00) == platform::key_shift;
    w.event_button = shift_alone ? 2 : 1;
    // The full code is tried first, so a button bound to a Shift combination wins over one bound
    // to the plain key. Only then does Shift with F1 fall back to the button of F1 alone, with
    // event_button 2.
    for (auto b = w.buttons.rbegin(); b != w.buttons.rend(); ++b)
        if (b->key == key) return b->number;
    if (shift_alone)
        for (auto b = w.buttons.rbegin(); b != w.buttons.rend(); ++b)
            if (b->key == (key & 0xFF)) return b->number;
    return 0;
}

}  // namespace

int wait_window_event() {
    platform::poll_input();
    Windows& w = windows();
    const platform::Input& in = platform::input();
    // Once the button is let go, the next press on an arrow is a single step again.
    if (in.mouse_buttons.none()) w.repeating_scroller = w.repeating_step = 0;
    if (in.mouse_buttons.any()) {
        const int x = in.mouse_x - w.window_x, y = in.mouse_y - w.window_y;
        if (!inside(x, y, 0, 0, w.window_width, w.window_height)) return -1;
        if (y >= title_band_height) return click_test(x, y);
        move_window();
    }
    if (in.key_event != 0) return key_test(in.key_event);
    return 0;
}

}  // namespace kelvra::ui
