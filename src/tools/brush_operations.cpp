#include "tools/brush_operations.h"

#include <algorithm>
#include <cstdlib>

#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/number_text.h"
#include "display/point_functions.h"
#include "display/screen_driver.h"
#include "display/text_output.h"
#include "display/view.h"
#include "drawing/brush_capture.h"
#include "drawing/brush_rotation.h"
#include "drawing/brush_stretch.h"
#include "drawing/lines.h"
#include "effects/drawing_modes.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "tools/button_press.h"
#include "tools/page_commands.h"
#include "tools/tool_state.h"
#include "tools/tool_steps.h"
#include "tools/vertex_array.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t brush_grab = model::brush_grab_operation;
constexpr std::uint8_t lasso = model::lasso_operation;
constexpr std::uint8_t any_angle = model::any_angle_rotation_operation;
constexpr std::uint8_t stretch = model::brush_stretch_operation;
constexpr std::uint8_t discontinuous_freehand = model::discontinuous_freehand_operation;
using model::brush_grab_button;
using model::lasso_button;

// The double arrows of the program's font, then the sizes of a one-pixel rectangle.
constexpr char size_template[] = "\x1D:   1   \x12:   1";
constexpr char angle_template[] = "Angle:   0\xF8    ";

using steps::moved_from;
using steps::paintbrush_x;
using steps::paintbrush_y;
using namespace steps::buttons;

model::EditingState& state() { return model::editing(); }
bool menu_visible() { return display::menu_bar().menu_visible; }

// With the grid on and the setting that asks for it, a grabbed or stretched brush leaves out the
// grid line under its far corner, and its handle sits on the grid.
bool adjusted_to_grid() {
    return effects::drawing_modes().grid_on && settings::settings().adjust_brush_pick != 0;
}

void round_handle_to_grid() {
    if (!adjusted_to_grid()) return;
    const effects::DrawingModes& m = effects::drawing_modes();
    model::Brush& brush = state().brush;
    brush.handle_x = m.grid_step_x * (brush.handle_x / m.grid_step_x);
    brush.handle_y = m.grid_step_y * (brush.handle_y / m.grid_step_y);
}

// One step from `far` towards `near` when the grid adjusts the corner and they differ.
int towards(int far, int near) {
    if (!adjusted_to_grid() || far == near) return far;
    return far > near ? far - 1 : far + 1;
}

void write_number(int column, int value, int width) {
    display::status_text(column, display::right_aligned(value, width));
}

void show_size_template() {
    if (relative_coordinates_shown()) display::status_text(0, size_template);
}

// The size of the rectangle from the anchor to the paintbrush, or the plain coordinates.
void show_size_from(int ax, int ay, bool adjusted) {
    if (!menu_visible()) return;
    if (!relative_coordinates_shown()) return display::show_coordinates();
    int width = std::abs(paintbrush_x() - ax) + 1, height = std::abs(paintbrush_y() - ay) + 1;
    if (adjusted && adjusted_to_grid()) {
        if (width > 1) --width;
        if (height > 1) --height;
    }
    write_number(2, width, 4);
    write_number(11, height, 4);
}

// The brush as the paintbrush, as the paintbrush menu chooses it (into the slot of a tool that
// keeps the kind aside), and the paintbrush button redrawn.
void choose_colour_brush() {
    model::set_paintbrush_kind(model::paintbrush_colour_brush);
    display::draw_paintbrush_icon();
}

// Classical brush grabbing: [cut, x0, y0, x1, y1]. The right button cuts, so it makes the backup.
template <platform::MouseButton Button>
void start_grab() {
    constexpr bool cut = Button == right;
    if (cut) {
        if (!start_stroke(Button)) return;
    } else {
        start_stroke_in_view();
    }
    const int x = paintbrush_x(), y = paintbrush_y();
    for (int v : {static_cast<int>(cut), x, y, x, y}) push(v);
    show_size_template();
}

void size_grab() {
    const int y1 = pop(), x1 = pop();
    if (menu_visible() && moved_from(x1, y1)) {
        display::hide_cursor_and_preview();
        show_size_from(peek(1), peek(0), false);
        display::show_cursor();
    }
    push(paintbrush_x());
    push(paintbrush_y());
}

void grab() {
    pop();
    pop();
    int y0 = pop(), x0 = pop();
    const bool cut = pop() != 0;
    int x = paintbrush_x(), y = paintbrush_y();
    if (adjusted_to_grid()) {
        if (x < x0) std::swap(x, x0);
        if (y < y0) std::swap(y, y0);
        x = towards(x, x0);
        y = towards(y, y0);
    }
    if (drawing::capture_brush_rectangle(x0, y0, x, y, cut)) display::redraw_views();
    round_handle_to_grid();
    finish_brush_taking();
}

// Lasso: the vertices go to the vertex array; [xf, yf, colour, xl, yl, xc, yc, b] with the first
// vertex, the last one, the end of the rubber band and the starting button.
void invert_line(int x0, int y0, int x1, int y1) { drawing::draw_line(x0, y0, x1, y1, 0, display::point_invert); }

template <platform::MouseButton Button>
void start_lasso() {
    if (!take_vertex_array()) return;
    // Only a cut changes the picture, so only the right button makes a backup.
    if (Button == right) {
        if (!start_stroke(Button)) return free_vertex_array();
    } else {
        start_stroke_in_view();
        effects::begin_stroke(Button);
    }
    state().hide_paintbrush_preview = true;
    const int x = paintbrush_x(), y = paintbrush_y();
    append_vertex(x, y);
    display::point_invert(x, y, 0);
    for (int v : {x, y, static_cast<int>(button_colour(Button)), x, y, x, y, steps::stacked(Button)}) push(v);
}

void grab_lasso(platform::MouseButton button) {
    pop();
    pop();
    pop();
    platform::wait_button_change();
    display::hide_cursor_and_preview();
    display::show_coordinates();
    drawing::grab_brush_polygon(vertex_array().used(), display::drawing_limits(), button == right);
    free_vertex_array();
    display::redraw_views();
    state().hide_paintbrush_preview = false;
    round_handle_to_grid();
    finish_brush_taking();
}

// While the starting button is held every move adds a vertex; the other button grabs.
void add_vertex_or_grab() {
    const platform::MouseButton button = steps::unstacked(pop());
    const int yc = pop(), xc = pop(), yl = pop(), xl = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (steps::held_button() != button) return grab_lasso(button);
    if (x == xl && y == yl) {
        for (int v : {xl, yl, xc, yc, steps::stacked(button)}) push(v);
        return;
    }
    if (vertex_array().full()) {
        // Full: the rubber band still follows, but no vertex is added.
        if (moved_from(xc, yc)) {
            display::hide_cursor_and_preview();
            invert_line(xl, yl, xc, yc);
            invert_line(xl, yl, x, y);
            display::show_cursor();
        }
        for (int v : {xl, yl, x, y, steps::stacked(button)}) push(v);
        return;
    }
    display::hide_cursor_and_preview();
    display::show_coordinates();
    invert_line(xl, yl, xc, yc);
    invert_line(xl, yl, x, y);
    append_vertex(x, y);
    for (int v : {x, y, x, y, steps::stacked(button)}) push(v);
    display::show_cursor();
}

void lasso_band() {
    const int button = pop();
    const int yc = pop(), xc = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (moved_from(xc, yc)) {
        const int yl = peek(0), xl = peek(1);
        display::hide_cursor_and_preview();
        display::show_coordinates();
        invert_line(xl, yl, xc, yc);
        invert_line(xl, yl, x, y);
        display::show_cursor();
    }
    for (int v : {x, y, button}) push(v);
}

// What a preview or a marker left on screen goes with a redraw.
void abandon_preview() { display::redraw_views(); }

// The right button at the start of a stretch or a rotation cancels it.
void cancel_on_release() {
    platform::wait_button_change();
    return_to_previous_operation();
}

// Stretch: [cx, cy, ax, ay, mx, my, m] with the corner, the anchor, the last mouse position and
// the step that ran last (1 start, 2 drag, 3 button up).
template <platform::MouseButton Button>
void start_stretch() {
    start_stroke_in_view();
    if (Button == right) return cancel_on_release();
    const int x = paintbrush_x(), y = paintbrush_y();
    for (int v : {x, y, x, y, x, y, 1}) push(v);
    show_size_template();
}

void drag_stretch() {
    const int marker = pop();
    const int my = pop(), mx = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (moved_from(mx, my) || marker != 2) {
        display::hide_cursor_and_preview();
        const int ay = pop(), ax = pop();
        pop();
        pop();
        show_size_from(ax, ay, true);
        display::redraw_views();
        const int cx = towards(x, ax), cy = towards(y, ay);
        drawing::preview_stretched_brush(ax, ay, cx, cy, display::main_view_area(), display::preview_pixel);
        // Crossing lines mark both corners: those drawn at the anchor are left on screen until the
        // next redraw, and the cursor is drawn again at the mouse.
        model::EditingState& s = state();
        s.paintbrush_x = ax;
        s.paintbrush_y = ay;
        display::show_cursor();
        display::cursor().shown = false;
        s.paintbrush_x = x;
        s.paintbrush_y = y;
        display::show_cursor();
        for (int v : {cx, cy, ax, ay}) push(v);
    }
    for (int v : {x, y, 2}) push(v);
}

void hover_stretch() {
    const int marker = pop();
    const int my = pop(), mx = pop();
    if ((moved_from(mx, my) || marker != 3) && menu_visible()) {
        display::hide_cursor_and_preview();
        show_size_from(peek(1), peek(0), true);
        display::show_cursor();
    }
    for (int v : {paintbrush_x(), paintbrush_y(), 3}) push(v);
}

void apply_stretch() {
    for (int i = 0; i < 3; ++i) pop();
    const int ay = pop(), ax = pop(), cy = pop(), cx = pop();
    display::redraw_views();
    if (!drawing::stretch_brush(ax, ay, cx, cy)) warn_not_enough_memory();
    finish_brush_taking();
}

// Rotation: [px, py, mx, my, m] with the point that gives the angle, the last mouse position and
// the step that ran last, as for the stretch.
float angle_towards(int x, int y) {
    return drawing::rotation_angle(x, y, state().rotation_centre_x, state().rotation_centre_y);
}

template <platform::MouseButton Button>
void start_rotation() {
    start_stroke_in_view();
    if (Button == right) return cancel_on_release();
    model::EditingState& s = state();
    const int x = paintbrush_x(), y = paintbrush_y();
    s.rotation_centre_x = x - s.brush.width + s.brush.width / 2;
    s.rotation_centre_y = y;
    s.rotation_in_progress = true;
    for (int v : {x, y, x, y, 1}) push(v);
    if (relative_coordinates_shown()) display::status_text(0, angle_template);
}

void turn() {
    const int marker = pop();
    const int my = pop(), mx = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if (moved_from(mx, my) || marker != 2) {
        display::hide_cursor_and_preview();
        const float angle = angle_towards(x, y);
        if (menu_visible()) {
            if (relative_coordinates_shown()) write_number(7, static_cast<int>(angle * 57.29577791868204), 3);
            else display::show_coordinates();
        }
        display::redraw_views();
        drawing::preview_rotated_brush(angle, state().rotation_centre_x, state().rotation_centre_y, display::drawing_limits(),
                                       display::preview_pixel);
        poke(1, x);
        poke(0, y);
        display::show_cursor();
    }
    for (int v : {x, y, 2}) push(v);
}

void hover_rotation() {
    const int marker = pop();
    const int my = pop(), mx = pop();
    const int x = paintbrush_x(), y = paintbrush_y();
    if ((moved_from(mx, my) || marker != 3) && menu_visible()) {
        display::hide_cursor_and_preview();
        if (relative_coordinates_shown()) write_number(7, drawing::nearest_int(angle_towards(x, y) * 57.295776f), 3);
        else display::show_coordinates();
        display::show_cursor();
    }
    for (int v : {x, y, 3}) push(v);
}

void apply_rotation() {
    for (int i = 0; i < 3; ++i) pop();
    const int py = pop(), px = pop();
    display::redraw_views();
    if (!drawing::rotate_brush(angle_towards(px, py))) warn_not_enough_memory();
    finish_brush_taking();
}


constexpr StepRow rows[] = {
    {brush_grab, left, 0, true, start_grab<left>},
    {brush_grab, right, 0, true, start_grab<right>},
    {brush_grab, both, 5, false, size_grab},
    {brush_grab, none, 5, true, grab},
    {lasso, left, 0, true, start_lasso<left>},
    {lasso, right, 0, true, start_lasso<right>},
    {lasso, both, 8, false, add_vertex_or_grab},
    {lasso, none, 8, false, lasso_band},
    {any_angle, left, 0, true, start_rotation<left>},
    {any_angle, right, 0, true, start_rotation<right>},
    {any_angle, left, 5, false, turn},
    {any_angle, none, 5, false, hover_rotation},
    {any_angle, right, 5, true, apply_rotation},
    {stretch, left, 0, true, start_stretch<left>},
    {stretch, right, 0, true, start_stretch<right>},
    {stretch, left, 7, false, drag_stretch},
    {stretch, none, 7, false, hover_stretch},
    {stretch, right, 7, true, apply_stretch},
};

}  // namespace

void register_brush_operations(OperationTable& table) {
    add_steps(table, rows);
    set_abandon_hook(lasso, abandon_collected_vertices);
    set_abandon_hook(any_angle, abandon_preview);
    set_abandon_hook(stretch, abandon_preview);
}

void finish_brush_taking() {
    display::show_cursor();
    press_button(model::freehand_button, left);
    // Three presses go through every kind of freehand, so the loop ends whatever the buttons do.
    if (settings::settings().auto_discontinuous != 0)
        for (int i = 0; i < 3 && state().current_operation != discontinuous_freehand; ++i)
            press_button(model::freehand_button, right);
    display::hide_cursor_and_preview();
    choose_colour_brush();
    if (relative_coordinates_shown()) display::status_text(0, "X:       Y:");
    display::show_coordinates();
}

void select_brush_grab() {
    if (state().current_operation == brush_grab) return display::release_button(brush_grab_button);
    display::hide_cursor_and_preview();
    start_operation(brush_grab);
    display::show_cursor();
}

void leave_brush_grab() {
    display::with_cursor_hidden([] {
        if (state().current_operation == brush_grab) return_to_previous_operation();
    });
}

// The point paintbrush while the lasso is selected; the user's kind waits in its slot.
void select_lasso() {
    model::EditingState& s = state();
    if (s.current_operation == lasso) return display::release_button(lasso_button);
    display::hide_cursor_and_preview();
    s.lasso_paintbrush_kind = s.paintbrush.kind;
    s.paintbrush.kind = model::paintbrush_point;
    tool_state().lasso_holds_kind = true;
    start_operation(lasso);
    display::show_cursor();
}

void leave_lasso() {
    display::with_cursor_hidden([] {
        model::EditingState& s = state();
        if (s.current_operation == lasso) return_to_previous_operation();
        // Even when another operation was started over the lasso by a shortcut, but not after a
        // right click that never took the kind.
        if (tool_state().lasso_holds_kind) s.paintbrush.kind = s.lasso_paintbrush_kind;
        tool_state().lasso_holds_kind = false;
    });
}

void restore_brush() {
    display::release_button(brush_grab_button);
    display::release_button(lasso_button);
    display::hide_cursor_and_preview();
    choose_colour_brush();
    display::show_cursor();
}

}  // namespace kelvra::tools
