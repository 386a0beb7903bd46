// The actions that keys can run beside the menu buttons' clicks, by name. Their order is the order
// of the shortcut table's first rows and of the sections in the keyboard file, which users' files
// keep: a new action goes at the end, before `count`.
#pragma once

namespace kelvra::settings {

enum class SpecialAction : int {
    // The input poll applies these itself: cursor movement and the click keys.
    move_up,
    move_down,
    move_left,
    move_right,
    click_left,
    click_right,
    // Colours and paintbrush size.
    next_fore_colour,
    previous_fore_colour,
    next_back_colour,
    previous_back_colour,
    shrink_paintbrush,
    enlarge_paintbrush,
    // The user-defined colour steps, not available yet.
    next_user_fore_colour,
    previous_user_fore_colour,
    next_user_back_colour,
    previous_user_back_colour,
    // View scrolling: a step of a quarter (magnifier) or an eighth (main view), twice that faster, one pixel slower.
    scroll_up,
    scroll_down,
    scroll_left,
    scroll_right,
    faster_scroll_up,
    faster_scroll_down,
    faster_scroll_left,
    faster_scroll_right,
    slower_scroll_up,
    slower_scroll_down,
    slower_scroll_left,
    slower_scroll_right,
    // The cursor, the paintbrush and freehand.
    show_hide_cursor,
    single_pixel_paintbrush,
    continuous_freehand,
    // The brush.
    flip_brush_horizontally,
    flip_brush_vertically,
    rotate_brush_90,
    rotate_brush_180,
    stretch_brush,
    distort_brush,
    outline_brush,
    nibble_brush,
    get_brush_colours,
    recolorize_brush,
    rotate_brush_any_angle,
    load_brush,
    save_brush,
    // The sieve and the zoom.
    invert_sieve,
    zoom_in,
    zoom_out,
    // The brush's attachment point.
    centre_brush_handle,
    top_left_brush_handle,
    top_right_brush_handle,
    bottom_left_brush_handle,
    bottom_right_brush_handle,
    // The drawing modes: each mode's switch, then its window where it has one.
    exclude_colours_menu,
    shade_mode,
    shade_menu,
    quick_shade_mode,
    quick_shade_menu,
    stencil_mode,
    stencil_menu,
    mask_mode,
    mask_menu,
    grid_mode,
    grid_menu,
    sieve_mode,
    sieve_menu,
    colorize_mode,
    colorize_menu,
    smooth_mode,
    smooth_menu,
    smear_mode,
    tiling_mode,
    tiling_menu,
    // The drawing aids: the mirror switches, the same with the axis through the paintbrush, and
    // pixel-perfect freehand.
    horizontal_mirror,
    vertical_mirror,
    horizontal_mirror_at_paintbrush,
    vertical_mirror_at_paintbrush,
    pixel_perfect_freehand,
    // The window's scale.
    window_scale_up,
    window_scale_down,
    count
};

inline constexpr int special_shortcut_count = static_cast<int>(SpecialAction::count);

constexpr int index_of(SpecialAction action) { return static_cast<int>(action); }

}  // namespace kelvra::settings
