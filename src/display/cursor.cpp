#include "display/cursor.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "display/brush_outline.h"
#include "display/menu_bar.h"
#include "display/paintbrush_preview.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::display {

namespace {

Cursor state;

constexpr int arrow_shape = 0;
constexpr int tool_shape = 1;
constexpr int pipette_shape = 2;
constexpr int busy_shape = 3;
constexpr int adjust_shape = 4;
constexpr int separator_shape = 5;
constexpr int view_lines_shape = 8;
constexpr int magnifier_shape = 9;
constexpr int thin_cross_sprite = 6;
constexpr int thin_target_sprite = 7;
constexpr int transparent_aspect = 1;
constexpr int thin_aspect = 2;

int screen_width() { return platform::display().screen_width; }
int screen_height() { return platform::display().screen_height; }
int menu_top() { return menu_bar().menu_top; }

// Inverts the pixels first..last (inclusive) of a column or a row; nothing when the run is empty.
void invert_column(int x, int first, int last) {
    if (last >= first) invert_vline(x, first, last - first + 1);
}
void invert_row(int y, int first, int last) {
    if (last >= first) invert_hline(first, y, last - first + 1);
}

// Arms of the inverted cross and target, from `near` to `far` pixels out, each cut at the screen's
// edges and above the menu bar.
void invert_arms(int x, int y, int near, int far) {
    const int right = screen_width() - 1, bottom = menu_top() - 1;
    invert_column(x, std::max(y - far, 0), y - near);
    invert_row(y, std::max(x - far, 0), x - near);
    invert_row(y, x + near, std::min(x + far, right));
    invert_column(x, y + near, std::min(y + far, bottom));
}

void invert_cross(int x, int y) { invert_arms(x, y, 3, 6); }

void invert_target(int x, int y) {
    invert_arms(x, y, 3, 5);
    const int right = screen_width() - 1, bottom = menu_top() - 1;
    if (y > 5) invert_row(y - 6, std::max(x - 1, 0), std::min(x + 1, right));
    if (y < menu_top() - 6) invert_row(y + 6, std::max(x - 1, 0), std::min(x + 1, right));
    if (x > 5) invert_column(x - 6, std::max(y - 1, 0), std::min(y + 1, bottom));
    if (x < screen_width() - 6) invert_column(x + 6, std::max(y - 1, 0), std::min(y + 1, bottom));
}

// Lines through the paintbrush position over both views, only where the picture point lies
// inside the drawing limits.
void invert_view_lines(int px, int py) {
    const View& v = view();
    const bool row_drawn = py >= v.limit_top && py <= v.limit_bottom;
    const bool column_drawn = px >= v.limit_left && px <= v.limit_right;
    if (row_drawn) invert_hline(0, py - v.scroll_y, main_view_width());
    if (column_drawn) invert_vline(px - v.scroll_x, 0, menu_top());
    if (!v.magnifier_on) return;
    const int z = v.zoom;
    if (row_drawn && py >= v.magnifier_scroll_y && py <= v.magnifier_bottom) {
        const int row = (py - v.magnifier_scroll_y) * z;
        const int width = z * (v.magnifier_right - v.magnifier_scroll_x + 1);
        for (int i = 0; i < std::min(z, menu_top() - row); ++i) invert_hline(v.magnifier_x, row + i, width);
    }
    if (column_drawn && px >= v.magnifier_scroll_x && px <= v.magnifier_right) {
        const int column = v.magnifier_x + (px - v.magnifier_scroll_x) * z;
        const int height = std::min(z * (v.magnifier_bottom - v.magnifier_scroll_y + 1), menu_top());
        for (int i = 0; i < z; ++i) invert_vline(column + i, 0, height);
    }
}

// The frame of the area the magnifier would show around the mouse, kept inside the visible part
// of the picture, and a small cross at the mouse.
void invert_magnifier_frame(int mx, int my) {
    const View& v = view();
    // A picture smaller than the magnifier's area gets a frame of its own size.
    const int w = std::min(v.magnifier_width, v.limit_right - v.limit_left + 1);
    const int h = std::min(v.magnifier_height, v.limit_bottom - v.limit_top + 1);
    if (w > 0 && h > 0) {
        int fx = mx - w / 2, fy = my - h / 2;
        if (fx + w >= v.limit_right - v.scroll_x) fx = v.limit_right - v.scroll_x - w + 1;
        if (fy + h >= v.limit_bottom - v.scroll_y) fy = v.limit_bottom - v.scroll_y - h + 1;
        fx = std::max(fx, 0);
        fy = std::max(fy, 0);
        // A side that falls on the opposite one is drawn once, so the frame stays visible.
        invert_hline(fx, fy, w);
        invert_vline(fx, fy + 1, h - 2);
        if (w > 1) invert_vline(fx + w - 1, fy + 1, h - 2);
        if (h > 1) invert_hline(fx, fy + h - 1, w);
    }
    const int left = std::max(mx - 3, 0), top = std::max(my - 3, 0);
    invert_hline(left, my, std::min(mx + 4, screen_width()) - left);
    invert_vline(mx, top, std::min(my + 4, menu_top()) - top);
}

std::uint8_t sprite_pixel(int sprite, int column, int row) {
    return skin().cursors[static_cast<std::size_t>((sprite * cursor_size + row) * cursor_size + column)];
}

bool on_screen(int x, int y) { return x >= 0 && y >= 0 && x < screen_width() && y < screen_height(); }

int sprite_left() { return state.mouse_x - skin().cursor_hot_x[static_cast<std::size_t>(state.sprite)]; }
int sprite_top() { return state.mouse_y - skin().cursor_hot_y[static_cast<std::size_t>(state.sprite)]; }

void draw_sprite() {
    const std::uint8_t transparent = colour::menu_colours().menu_transparent;
    const int left = sprite_left(), top = sprite_top();
    for (int row = 0; row < cursor_size; ++row) {
        for (int column = 0; column < cursor_size; ++column) {
            const int x = left + column, y = top + row;
            if (!on_screen(x, y)) continue;
            state.cursor_save[static_cast<std::size_t>(row * cursor_size + column)] = read_screen_pixel(x, y);
            const std::uint8_t p = sprite_pixel(state.sprite, column, row);
            if (p != transparent) put_screen_pixel(x, y, p);
        }
    }
    platform::mark_rows_dirty(left, top, cursor_size, cursor_size);
}

void restore_sprite() {
    const int left = sprite_left(), top = sprite_top();
    for (int row = 0; row < cursor_size; ++row)
        for (int column = 0; column < cursor_size; ++column)
            if (on_screen(left + column, top + row))
                put_screen_pixel(left + column, top + row,
                                 state.cursor_save[static_cast<std::size_t>(row * cursor_size + column)]);
    platform::mark_rows_dirty(left, top, cursor_size, cursor_size);
}

// Every look but the sprite is an inversion, which drawing again takes away.
void invert_look() {
    switch (state.look) {
    case CursorLook::cross: return invert_cross(state.mouse_x, state.mouse_y);
    case CursorLook::target: return invert_target(state.mouse_x, state.mouse_y);
    case CursorLook::view_lines: return invert_view_lines(state.paintbrush_x, state.paintbrush_y);
    case CursorLook::magnifier_frame: return invert_magnifier_frame(state.mouse_x, state.mouse_y);
    case CursorLook::brush_outline: return invert_brush_outline(state.paintbrush_x, state.paintbrush_y, state.invert_point);
    case CursorLook::nothing:
    case CursorLook::sprite: return;
    }
}

// Chooses what the shape draws; the preview is decided apart.
void choose_look(int shape) {
    const model::EditingState& s = model::editing();
    const int aspect = settings::settings().cursor_aspect;
    auto sprite = [](int n) {
        state.look = CursorLook::sprite;
        state.sprite = n;
    };
    state.look = CursorLook::nothing;
    switch (shape) {
    case arrow_shape:
    case busy_shape: return sprite(shape);
    case adjust_shape:
    case separator_shape:
        if (!s.hide_cursor) sprite(shape);
        return;
    case tool_shape:
    case pipette_shape:
        if (s.hide_cursor) return;
        if (aspect == transparent_aspect) state.look = shape == tool_shape ? CursorLook::cross : CursorLook::target;
        else if (aspect == thin_aspect) sprite(shape == tool_shape ? thin_cross_sprite : thin_target_sprite);
        else sprite(shape);
        return;
    case view_lines_shape: state.look = CursorLook::view_lines; return;
    case magnifier_shape: state.look = CursorLook::magnifier_frame; return;
    default: state.look = CursorLook::brush_outline; return;
    }
}

}  // namespace

Cursor& cursor() { return state; }
void reset_cursor() { state = Cursor{}; }

int effective_cursor_shape() {
    const platform::Input& in = platform::input();
    const View& v = view();
    const int shape = model::editing().cursor_shape;
    const bool over_menu = in.mouse_y >= menu_top() ||
                           (v.magnifier_on && v.separator_x <= in.mouse_x && in.mouse_x < v.magnifier_x);
    if (over_menu && !menu_bar().dialog_active && shape != busy_shape) return arrow_shape;
    return shape;
}

void show_cursor() {
    const model::EditingState& s = model::editing();
    const platform::Input& in = platform::input();
    if (state.shown || !platform::display().frame_buffer) return;
    const int shape = effective_cursor_shape();
    state.mouse_x = in.mouse_x;
    state.mouse_y = in.mouse_y;
    state.paintbrush_x = s.paintbrush_x;
    state.paintbrush_y = s.paintbrush_y;
    // The axes belong to the views: a window or the separator's drag covers them.
    int sum_x = no_axis, sum_y = no_axis;
    if (state.mirror_axes && !menu_bar().dialog_active) state.mirror_axes(sum_x, sum_y);
    draw_mirror_axes(sum_x, sum_y, state.axis_dots);
    // While a button is held the preview would hide what is being painted.
    state.preview = (shape == tool_shape || shape == pipette_shape) && !s.hide_paintbrush_preview &&
                    in.mouse_buttons.none();
    if (state.preview) state.preview_area = show_paintbrush_preview(s.paintbrush_x, s.paintbrush_y, s.fore_colour);
    // The sprite saves what is under it after the preview was drawn, so that its restore gives
    // back the preview, which the preview's own erase then replaces by the picture.
    choose_look(shape);
    if (state.look == CursorLook::sprite) draw_sprite();
    else invert_look();
    state.shown = true;
}

void hide_cursor_and_preview() {
    if (!state.shown) return;
    state.shown = false;
    if (!platform::display().frame_buffer) return;
    if (state.look == CursorLook::sprite) restore_sprite();
    else invert_look();
    if (state.preview) hide_paintbrush_preview(state.preview_area);
    take_mirror_axes_away(state.axis_dots);
}

}  // namespace kelvra::display
