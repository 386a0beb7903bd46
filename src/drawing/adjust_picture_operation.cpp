/*
 * Shifts the whole picture with the mouse while a button is held. The press copies the pixels into
 * the tool state and pushes two positions; each move shifts that copy into the page by the full
 * distance from the press, so successive moves do not add up; the release drops the copy and the
 * positions. The steps share nothing but the engine's stack and the tool state.
 */
#include "drawing/adjust_picture_operation.h"

#include <cstring>

#include "core/editing_state.h"
#include "display/cursor.h"
#include "display/view.h"
#include "drawing/shift_picture.h"
#include "drawing/tool_state.h"
#include "pages/page_memory.h"
#include "ui/message_boxes.h"

namespace kelvra::drawing {

namespace {

using core::peek;
using core::pop;
using core::push;

constexpr std::uint8_t adjust_picture = 25;

core::EditingState& state() { return core::editing(); }

// How far a drag from `from` to `to` shifts a picture `size` pixels long: 0 .. size.
int shift_by(int from, int to, int size) { return to >= from ? (to - from) % size : size - (from - to) % size; }

void release_source() {
    ToolState& t = tool_state();
    t.shift_source.reset();
    t.shift_width = t.shift_height = 0;
}

// Every step shifts the picture as it was at the press, kept apart from the pages so that nothing
// done to them during the drag (an undo by shortcut, say) can change what is shifted.
template <int Button>
void start_adjust() {
    if (!core::start_stroke(Button)) return;
    const core::EditingState& s = state();
    ToolState& t = tool_state();
    const std::int64_t size = pages::pixel_count(s.main_width, s.main_height);
    t.shift_source = size <= pages::available_memory() ? pages::allocate_pixels(size) : nullptr;
    // This step has pushed nothing yet, so giving up here leaves no positions behind for a later
    // step to pop.
    if (!t.shift_source || !s.main_pixels) {
        release_source();
        ui::not_enough_memory_window();
        return;
    }
    std::memcpy(t.shift_source.get(), s.main_pixels, static_cast<std::size_t>(size));
    t.shift_width = s.main_width;
    t.shift_height = s.main_height;
    const int x = s.paintbrush_x, y = s.paintbrush_y;
    // The press position lies below, the last mouse position on top; both start out equal, and
    // shift() replaces only the upper pair.
    for (int v : {x, y, x, y}) push(v);
    core::override_hide_cursor(true);
    core::show_relative_template();
}

// Popping the last position uncovers the press position for peek(); pushing the current one at the
// end brings the depth back to four, moved or not.
void shift() {
    const int y1 = pop(), x1 = pop();
    core::EditingState& s = state();
    const int x = s.paintbrush_x, y = s.paintbrush_y;
    if (x != x1 || y != y1) {
        const int x0 = peek(1), y0 = peek(0);
        const ToolState& t = tool_state();
        display::hide_cursor_and_preview();
        core::show_relative_coordinates(x0, y0);
        // The copy keeps the page size of the press, so a page of another size is left alone.
        if (t.shift_source && s.main_pixels && t.shift_width == s.main_width && t.shift_height == s.main_height) {
            // In a picture 100 wide pressed at x = 10, the mouse at 25 gives 15, and at 3 gives
            // 100 - 7 = 93, the same as 7 to the left.
            shift_picture(t.shift_source.get(), s.main_pixels, t.shift_width, t.shift_height,
                          shift_by(x0, x, t.shift_width), shift_by(y0, y, t.shift_height));
            display::redraw_views();
        }
        display::show_cursor();
    }
    push(x);
    push(y);
}

void end_adjust() {
    core::restore_hide_cursor();
    for (int i = 0; i < 4; ++i) pop();
    release_source();
    core::show_plain_template();
}

constexpr core::StepRow rows[] = {
    {adjust_picture, 1, 0, true, start_adjust<1>},
    {adjust_picture, 2, 0, true, start_adjust<2>},
    {adjust_picture, core::both_buttons, 4, false, shift},
    {adjust_picture, 0, 4, true, end_adjust},
};

}  // namespace

void register_adjust_picture_operation(core::OperationTable& table) {
    core::add_steps(table, rows);
    // An operation abandoned before end_adjust() frees its copy through this hook; releasing twice
    // does no harm.
    core::set_abandon_hook(adjust_picture, release_source);
}

void select_adjust_picture() {
    display::hide_cursor_and_preview();
    core::start_operation(adjust_picture);
    display::show_cursor();
}

}  // namespace kelvra::drawing
