/*
 * Carries out keyboard shortcuts by changing the shared editing and view state directly, then
 * bringing the screen into line. Brush and colour steps change the editing state between hiding
 * and showing the cursor, so that drawing never happens under it. Scroll keys go through
 * scroll_by, which turns a direction into pixels for whichever view is active; the new offsets are
 * clamped, and a real move ends in redraw_after_scroll. Zoom steps along a fixed list, and the
 * freehand key works by pressing the tool's button.
 */
#include "app/keyboard_actions.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "tools/button_press.h"
#include "tools/operation_engine.h"

namespace kelvra::app {

namespace {

// The range test relies on the disc kinds from random to sieved having consecutive values.
bool disc_based(std::uint8_t kind) {
    return kind == model::paintbrush_disc || (kind >= model::paintbrush_random_disc && kind <= model::paintbrush_sieved_disc);
}

// d = -1 shrinks, +1 enlarges.
void resize_paintbrush(int d) {
    model::Paintbrush& p = model::editing().paintbrush;
    const int w = p.width, h = p.height;
    if (p.kind >= model::paintbrush_fixed_shape) return;
    // Both sides must be at 1 before shrinking stops: a horizontal bar of 5 x 1 still goes to 4 x
    // 1.
    if (d < 0 && w <= 1 && h <= 1) return;
    if (d > 0 && w >= model::paintbrush_capacity && h >= model::paintbrush_capacity) return;
    int nw = w + d, nh = h + d;
    if (disc_based(p.kind)) {
        // An odd width moves by two and an even one by one, so the result is odd either way: 5
        // grows to 7, 4 grows to 5. The height takes the same step, chosen from the width alone.
        const int step = w % 2 != 0 ? 2 * d : d;
        nw = w + step;
        nh = h + step;
    } else if (p.kind == model::paintbrush_horizontal_bar) {
        // A bar changes in length only, so the h + d worked out above is dropped.
        nh = 1;
    } else if (p.kind == model::paintbrush_vertical_bar) {
        nw = 1;
    }
    display::hide_cursor_and_preview();
    model::set_paintbrush_size(nw, nh);
    display::draw_paintbrush_icon();
    display::show_cursor();
}

void step_fore_colour(int d) {
    model::EditingState& s = model::editing();
    const auto& colours = colour::menu_colours();
    display::hide_cursor_and_preview();
    // The black marker is drawn while fore_colour still holds the old colour; the white one has to
    // wait until the colour has changed and the palette has scrolled to it.
    display::draw_palette_marker(colours.menu_black);
    s.fore_colour = static_cast<std::uint8_t>(s.fore_colour + d);
    display::scroll_palette_to_fore();
    display::draw_colour_box();
    display::draw_palette_marker(colours.menu_white);
    display::show_cursor();
}

void step_back_colour(int d) {
    model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    // The cast to eight bits makes the wrap: 0 - 1 becomes 255.
    s.back_colour = static_cast<std::uint8_t>(s.back_colour + d);
    display::draw_colour_box();
    display::show_cursor();
}


// Where a view of `visible` pixels may start over a picture of `size` pixels.
int limited(int position, int size, int visible) { return std::max(std::min(position, size - visible), 0); }

// The redraw takes away what an operation under way showed (previews, inverted markers), which
// its later steps could not then erase: the operation is abandoned first, as a shortcut pressing
// a button abandons it.
void redraw_after_scroll() {
    tools::abandon_operation();
    display::hide_cursor_and_preview();
    // Limits and paintbrush position are worked out from the new offsets, so they come after the
    // scroll is stored and before the views are drawn.
    display::compute_limits();
    display::update_paintbrush_position();
    display::redraw_views();
    display::show_cursor();
}

}  // namespace

void shrink_paintbrush() { resize_paintbrush(-1); }
void enlarge_paintbrush() { resize_paintbrush(+1); }

void next_fore_colour() { step_fore_colour(+1); }
void previous_fore_colour() { step_fore_colour(-1); }
void next_back_colour() { step_back_colour(+1); }
void previous_back_colour() { step_back_colour(-1); }

void scroll_main_view(int dx, int dy) {
    display::View& v = display::view();
    const model::EditingState& s = model::editing();
    // A picture 640 wide on a screen of 320 gives offsets 0 to 320; one narrower than the screen
    // stays at 0.
    const int x = limited(v.scroll_x + dx, s.main_width, platform::display().screen_width);
    // Only the rows above the menu bar count as visible height.
    const int y = limited(v.scroll_y + dy, s.main_height, display::menu_bar().menu_top);
    // Compared after clamping, so a key pressed at the picture's edge leaves an operation under
    // way alone.
    if (x == v.scroll_x && y == v.scroll_y) return;
    v.scroll_x = x;
    v.scroll_y = y;
    redraw_after_scroll();
}

void scroll_magnifier_view(int dx, int dy) {
    display::View& v = display::view();
    const model::EditingState& s = model::editing();
    const int x = limited(v.magnifier_scroll_x + dx, s.main_width, v.magnifier_width);
    const int y = limited(v.magnifier_scroll_y + dy, s.main_height, v.magnifier_height);
    if (x == v.magnifier_scroll_x && y == v.magnifier_scroll_y) return;
    v.magnifier_scroll_x = x;
    v.magnifier_scroll_y = y;
    // The main view follows, so that it keeps showing the magnified area.
    display::centre_main_view();
    redraw_after_scroll();
}

void scroll_by(int dx, int dy, int magnifier_part, int main_part) {
    const display::View& v = display::view();
    const platform::Display& screen = platform::display();
    if (v.magnifier_on) {
        // With a magnifier 160 wide, a part of 2 scrolls 80 pixels and a part of 1 the whole
        // width.
        const int sx = magnifier_part ? v.magnifier_width / magnifier_part : 1;
        const int sy = magnifier_part ? v.magnifier_height / magnifier_part : 1;
        scroll_magnifier_view(dx * sx, dy * sy);
    } else {
        const int sx = main_part ? screen.screen_width / main_part : 1;
        const int sy = main_part ? screen.screen_height / main_part : 1;
        scroll_main_view(dx * sx, dy * sy);
    }
}

void zoom_step(int d) {
    const display::View& v = display::view();
    // The current factor is looked up by value; one that is not in the list has no neighbours, and
    // the step does nothing.
    const auto at = std::find(display::zoom_factors.begin(), display::zoom_factors.end(), v.zoom);
    if (at == display::zoom_factors.end()) return;
    const int index = static_cast<int>(at - display::zoom_factors.begin()) + d;
    if (index < 0 || index >= static_cast<int>(display::zoom_factors.size())) return;
    // Views are redrawn only with the magnifier on, so only then must an operation's previews be
    // given up first.
    if (v.magnifier_on) tools::abandon_operation();
    display::hide_cursor_and_preview();
    display::set_zoom(index);
    if (v.magnifier_on) display::redraw_views();
    display::show_cursor();
}

void choose_freehand(int operation) {
    tools::press_button(model::freehand_button, platform::MouseButton::left);
    // Each right press may change current_operation, so it is read again every turn; the count
    // ends the loop when `operation` is never reached.
    for (int step = 0; step < model::freehand_kind_count && model::editing().current_operation != operation; ++step)
        tools::press_button(model::freehand_button, platform::MouseButton::right);
}

void continuous_freehand() { choose_freehand(model::continuous_freehand_operation); }

void zoom_in() { zoom_step(+1); }
void zoom_out() { zoom_step(-1); }

}  // namespace kelvra::app
