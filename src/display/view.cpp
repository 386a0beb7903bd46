/*
 * Works out which part of the picture each view shows and turns mouse positions into picture
 * positions. The main view fills the screen above the menu, or gives up its right part to a
 * separator and the magnifier while that is on. The functions share one View and build on each
 * other: place_magnifier sets the split, measure_magnifier the magnifier's size, the scroll
 * positions are cut to fit, compute_limits derives the visible rectangles, and redraw_views and
 * update_paintbrush_position use the result. After changing zoom, split, scroll or picture size,
 * run the later steps again in that order.
 */
#include "display/view.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::display {

namespace {

View state;
View spare_state;

int screen_width() { return platform::display().screen_width; }
int picture_width() { return model::editing().main_width; }
int picture_height() { return model::editing().main_height; }
int menu_top() { return menu_bar().menu_top; }

// How far a view of `visible` pixels may scroll over `size` pixels of picture.
int scroll_limit(int size, int visible) { return std::max(size - visible, 0); }

// Sizes are in picture pixels. The width divides evenly because place_magnifier keeps magnifier_x
// a multiple of zoom from the right edge. The height rounds up to count a cut-off last row: 190
// screen rows at zoom 4 give 48.
void measure_magnifier() {
    state.magnifier_width = (screen_width() - state.magnifier_x) / state.zoom;
    state.magnifier_height = menu_top() / state.zoom + (menu_top() % state.zoom != 0 ? 1 : 0);
}

// Marks the outer two columns of the separator. A second call with the same positions takes the
// marks away again, which drag_separator relies on.
void invert_separator_columns() {
    invert_vline(state.separator_x, 0, menu_top());
    invert_vline(state.magnifier_x - 1, 0, menu_top());
}

}  // namespace

View& view() { return state; }
View& spare_view() { return spare_state; }
void reset_view() {
    state = View{};
    spare_state = View{};
}

int main_view_width() { return state.magnifier_on ? state.separator_x : screen_width(); }

void place_magnifier() {
    const int w = screen_width();
    const int z = state.zoom;
    const int s = static_cast<int>(std::lround(static_cast<double>(w) * state.split_ratio));
    // Rounds the magnifier's width to the nearest multiple of the zoom, so that whole columns end
    // at the right edge. With w = 640, z = 4 and s = 429: (2 + 211) / 4 = 53 columns, and
    // magnifier_x = 640 - 212 = 428.
    state.magnifier_x = w - z * ((z / 2 + w - s) / z);
    state.separator_x = state.magnifier_x - separator_width;
    // The magnifier never shows more picture columns than the main view.
    while ((z + 1) * state.separator_x < w - separator_width) {
        // The loop test is separator_x < (w - magnifier_x) / z rearranged, main columns against
        // magnifier columns. Steps of z keep the alignment to the right edge.
        state.magnifier_x += z;
        state.separator_x += z;
    }
    // It shows at least four columns.
    while (state.magnifier_x >= w - 3 * z && state.separator_x > 0) {
        // At zoom 4 and width 640, 628 leaves three columns and moves to 624, which leaves four.
        // Coming second, this rule wins over the one above; it stops once the main view has no
        // width left.
        state.magnifier_x -= z;
        state.separator_x -= z;
    }
}

void layout_views() {
    // Done even while the magnifier is off, so that magnifier_on_at finds its size ready. Both
    // calls come before the clamps, which depend on separator_x and the magnifier's size.
    place_magnifier();
    measure_magnifier();
    // Keep both views inside the picture, so that no view reads past its last row or column.
    state.scroll_x = std::clamp(state.scroll_x, 0, scroll_limit(picture_width(), main_view_width()));
    state.scroll_y = std::clamp(state.scroll_y, 0, scroll_limit(picture_height(), menu_top()));
    if (state.magnifier_on) {
        state.magnifier_scroll_x =
            std::clamp(state.magnifier_scroll_x, 0, scroll_limit(picture_width(), state.magnifier_width));
        state.magnifier_scroll_y =
            std::clamp(state.magnifier_scroll_y, 0, scroll_limit(picture_height(), state.magnifier_height));
    }
}

// Puts the middle of the magnifier's part of the picture in the middle of the main view. It takes
// separator_x as the view's width, so it is meant for a magnifier that is on and already scrolled.
void centre_main_view() {
    if (picture_width() > state.separator_x) {
        // With the magnifier at 300 and 54 columns wide, and separator_x at 420: 300 + 27 - 210 =
        // 117.
        state.scroll_x = state.magnifier_scroll_x + state.magnifier_width / 2 - state.separator_x / 2;
        // The branch guarantees an upper bound above zero, as std::clamp needs a range that is not
        // reversed.
        state.scroll_x = std::clamp(state.scroll_x, 0, picture_width() - state.separator_x);
    } else {
        state.scroll_x = 0;
    }
    if (picture_height() > menu_top()) {
        state.scroll_y = state.magnifier_scroll_y + state.magnifier_height / 2 - menu_top() / 2;
        state.scroll_y = std::clamp(state.scroll_y, 0, picture_height() - menu_top());
    } else {
        state.scroll_y = 0;
    }
}

// All limits are inclusive picture coordinates. A 640 pixel view scrolled to 100 over a 1000 pixel
// picture gives 100 to 739; over a 320 pixel picture at scroll 0 it gives 0 to 319.
void compute_limits() {
    state.limit_left = state.scroll_x;
    state.limit_top = state.scroll_y;
    state.limit_right = std::min(state.scroll_x + main_view_width() - 1, picture_width() - 1);
    state.limit_bottom = std::min(state.scroll_y + menu_top() - 1, picture_height() - 1);
    // A change of the picture under way may draw anywhere inside the limits.
    model::note_change(model::editing().main_pages, state.limit_left, state.limit_top, state.limit_right,
                       state.limit_bottom);
    state.magnifier_right = std::min(state.magnifier_scroll_x + state.magnifier_width - 1, picture_width() - 1);
    state.magnifier_bottom = std::min(state.magnifier_scroll_y + state.magnifier_height - 1, picture_height() - 1);
}

void update_paintbrush_position() {
    const platform::Input& in = platform::input();
    model::EditingState& s = model::editing();
    // The separator's own columns count as main view. The result is not cut to the picture, so a
    // mouse beside a small picture gives a position outside it.
    if (state.magnifier_on && in.mouse_x >= state.magnifier_x) {
        // With magnifier_x = 428, zoom 4 and scroll 300, mouse column 440 is picture column 12 / 4
        // + 300 = 303.
        s.paintbrush_x = (in.mouse_x - state.magnifier_x) / state.zoom + state.magnifier_scroll_x;
        s.paintbrush_y = in.mouse_y / state.zoom + state.magnifier_scroll_y;
    } else {
        s.paintbrush_x = in.mouse_x + state.scroll_x;
        s.paintbrush_y = in.mouse_y + state.scroll_y;
    }
    // Comes last because it works on picture coordinates, whichever view they came from; without a
    // snap function the position stays as it is.
    if (state.snap_to_grid) state.snap_to_grid(s.paintbrush_x, s.paintbrush_y);
}

// Changes the zoom about the magnifier's centre and brings the limits and paintbrush position up
// to date, but draws nothing: the caller redraws.
void set_zoom(int index) {
    index = std::clamp(index, 0, static_cast<int>(zoom_factors.size()) - 1);
    // Taken before the new zoom changes the magnifier's size. Scroll 100 with 54 columns has its
    // centre at 127; when 27 columns remain, the scroll becomes 127 - 13 = 114.
    const int centre_x = state.magnifier_scroll_x + state.magnifier_width / 2;
    const int centre_y = state.magnifier_scroll_y + state.magnifier_height / 2;
    state.zoom_index = index;
    state.zoom = zoom_factors[static_cast<std::size_t>(index)];
    place_magnifier();
    measure_magnifier();
    if (state.magnifier_on) {
        state.magnifier_scroll_x = std::clamp(centre_x - state.magnifier_width / 2, 0,
                                              scroll_limit(picture_width(), state.magnifier_width));
        state.magnifier_scroll_y = std::clamp(centre_y - state.magnifier_height / 2, 0,
                                              scroll_limit(picture_height(), state.magnifier_height));
        centre_main_view();
        screen_driver().preview_pixel = preview_pixel_magnified;
    } else {
        screen_driver().preview_pixel = preview_pixel_main;
    }
    compute_limits();
    update_paintbrush_position();
}

// Turns the magnifier on around screen point (x, y) of the main view. centre_main_view overwrites
// the main scroll position here, so the position magnifier_off goes back to has to be in
// saved_scroll_x and saved_scroll_y beforehand.
void magnifier_on_at(int x, int y) {
    // Runs while magnifier_on is still false, so the main scroll is cut for the full-width view
    // that x and y refer to.
    layout_views();
    screen_driver().preview_pixel = preview_pixel_magnified;
    state.magnifier_on = true;
    int fx = x - state.magnifier_width / 2;
    // Pulls the magnifier back so that its last column is the last visible one. With limit_right
    // 639, scroll 0 and 54 columns, x = 630 gives 603, which becomes 586 and shows 586 to 639. In
    // a narrow picture this can go below zero, which the clamp further down catches.
    if (fx + state.magnifier_width >= state.limit_right - state.scroll_x)
        fx = state.limit_right - state.scroll_x - state.magnifier_width + 1;
    int fy = y - state.magnifier_height / 2;
    if (fy + state.magnifier_height >= state.limit_bottom - state.scroll_y)
        fy = state.limit_bottom - state.scroll_y - state.magnifier_height + 1;
    state.magnifier_scroll_x = std::clamp(fx + state.scroll_x, 0, scroll_limit(picture_width(), state.magnifier_width));
    state.magnifier_scroll_y =
        std::clamp(fy + state.scroll_y, 0, scroll_limit(picture_height(), state.magnifier_height));
    centre_main_view();
    compute_limits();
    redraw_views();
    update_paintbrush_position();
}

void magnifier_off() {
    if (!state.magnifier_on) return;
    // Cleared first, because main_view_width reads it, and the limits and the redraw below need
    // the full screen width.
    state.magnifier_on = false;
    // Clamped again because the saved position may no longer fit the picture's present size.
    state.scroll_x = std::clamp(state.saved_scroll_x, 0, scroll_limit(picture_width(), screen_width()));
    state.scroll_y = std::clamp(state.saved_scroll_y, 0, scroll_limit(picture_height(), menu_top()));
    screen_driver().preview_pixel = preview_pixel_main;
    compute_limits();
    redraw_views();
    update_paintbrush_position();
}

// Follows the mouse until all buttons are released, showing just the inverted separator columns;
// the views are laid out and drawn once, at the end. The cursor is hidden around each inversion so
// that it is not inverted along with the screen.
void drag_separator() {
    model::EditingState& s = model::editing();
    const std::uint8_t old_shape = s.cursor_shape;
    hide_cursor_and_preview();
    menu_bar().dialog_active = true;
    s.cursor_shape = 5;
    invert_separator_columns();
    show_cursor();
    const int start = state.magnifier_x;
    const int pressed_at = platform::input().mouse_x;
    while (platform::input().mouse_buttons.any()) {
        const int before = state.magnifier_x;
        // Adds the distance moved to the starting position, so the separator does not jump to the
        // mouse. Start 428, pressed at 425, now at 465: 468 / 640 = 0.73125. A ratio beyond the
        // screen is pulled back by place_magnifier.
        state.split_ratio = static_cast<float>(start + platform::input().mouse_x - pressed_at) /
                            static_cast<float>(screen_width());
        place_magnifier();
        // The split moves in steps of the zoom, so many mouse movements change nothing and need no
        // drawing.
        if (state.magnifier_x != before) {
            const int after = state.magnifier_x;
            hide_cursor_and_preview();
            // The old position is put back for a moment so that inverting clears the old marks;
            // then the new position is restored and marked.
            state.magnifier_x = before;
            state.separator_x = before - separator_width;
            invert_separator_columns();
            state.magnifier_x = after;
            state.separator_x = after - separator_width;
            invert_separator_columns();
            show_cursor();
        }
        // Fetches the new mouse position and button state that the loop tests.
        platform::poll_input();
    }
    hide_cursor_and_preview();
    invert_separator_columns();
    menu_bar().dialog_active = false;
    s.cursor_shape = old_shape;
    // place_magnifier alone ran during the drag, so the magnifier's size and scroll are brought up
    // to date here, before the main view is centred on them.
    layout_views();
    centre_main_view();
    compute_limits();
    redraw_views();
    show_cursor();
}

void redraw_views() {
    const int pw = picture_width(), ph = picture_height();
    const int view_width = main_view_width();
    const int w = std::min(pw, view_width);
    const int h = std::min(ph, menu_top());
    show_picture_main(w, h, pw);
    // The right strip takes the full height, corner included, and the lower strip stops at the
    // picture's width, so they do not overlap. A 320 x 100 picture in a 640 x 400 view gets
    // columns 320 to 639, then rows 100 to 399 below it.
    if (pw < view_width) fill_block(pw, 0, view_width - pw, menu_top(), 0);
    if (ph < menu_top()) fill_block(0, h, w, menu_top() - h, 0);
    if (state.magnifier_on) {
        draw_separator();
        const int z = state.zoom;
        const int mw = std::min(pw, state.magnifier_width);
        // Width counts picture columns but height counts screen rows: 50 picture rows at zoom 4
        // are 200, while a taller picture runs down to the menu and may have its last row cut.
        const int mh = ph < state.magnifier_height ? ph * z : menu_top();
        show_picture_magnified(mw, mh, pw, screen_driver().line_buffer.data());
        if (pw < state.magnifier_width)
            fill_block(state.magnifier_x + pw * z, 0, (state.magnifier_width - pw) * z, menu_top(), 0);
        if (ph < state.magnifier_height) fill_block(state.magnifier_x, mh, mw * z, menu_top() - mh, 0);
    }
    // Drawn last, since the dots lie on the area the fills have just cleared.
    if (settings::settings().draw_limits) draw_picture_limits();
}

// Draws a dotted line along the first column right of the picture and the first row below it,
// where these are in view. preview_pixel carries it into the magnifier as well.
void draw_picture_limits() {
    const int pw = picture_width(), ph = picture_height();
    const auto& colours = colour::menu_colours();
    const auto dot = [&](int i) { return (ph + i) % 2 != 0 ? colours.menu_white : colours.menu_black; };
    if (pw < main_view_width()) {
        // One row more reaches the corner (pw, ph) when the bottom edge is in view too. The lower
        // line ends at limit_right, so the corner is drawn once.
        const int last = state.limit_bottom + (ph < menu_top() ? 1 : 0);
        for (int i = state.limit_top; i <= last; ++i) preview_pixel(pw, i, dot(i));
    }
    if (ph < menu_top()) {
        for (int i = state.limit_left; i <= state.limit_right; ++i) preview_pixel(i, ph, dot(i));
    }
}

// Grows the buffer and does not shrink it. False means out of memory, with the old buffer
// unchanged. Growing can move the bytes, so a pointer taken from data() earlier must be fetched
// again.
bool make_line_buffer_room(int width) {
    auto& line = screen_driver().line_buffer;
    if (width <= 0 || line.size() >= static_cast<std::size_t>(width)) return true;
    try {
        line.resize(static_cast<std::size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Expects the new picture's size to be in the editing state already, and leaves drawing to the
// caller.
void reset_view_for_new_picture() {
    make_line_buffer_room(picture_width());
    // Set directly and not through magnifier_off, which would scroll to the position saved for the
    // old picture and redraw.
    state.magnifier_on = false;
    state.scroll_x = 0;
    state.scroll_y = 0;
    screen_driver().preview_pixel = preview_pixel_main;
    layout_views();
    compute_limits();
    update_paintbrush_position();
}

}  // namespace kelvra::display
