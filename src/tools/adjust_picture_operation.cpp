#include "tools/adjust_picture_operation.h"

#include "display/cursor.h"
#include "display/view.h"
#include "drawing/shift_picture.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/operation_numbers.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

using namespace steps::buttons;

constexpr std::uint8_t adjust_picture = model::adjust_picture_operation;

model::EditingState& state() { return model::editing(); }

// How far a drag from `from` to `to` shifts a picture `size` pixels long: 0 .. size.
int shift_by(int from, int to, int size) { return to >= from ? (to - from) % size : size - (from - to) % size; }

// The picture as it was at the press: the backup the press made. Nothing done to the pages
// during the drag changes it, as whatever would (an undo by shortcut, say) abandons the drag first.
// It is the picture itself when no backup of its size is kept: there is nothing to shift from then.
const std::uint8_t* picture_at_press() {
    const model::EditingState& s = state();
    return s.backup_pixels != s.main_pixels ? s.backup_pixels : nullptr;
}

template <platform::MouseButton Button>
void start_adjust() {
    if (!start_stroke(Button)) return;
    const model::EditingState& s = state();
    const int x = s.paintbrush_x, y = s.paintbrush_y;
    for (int v : {x, y, x, y}) push(v);
    override_hide_cursor(true);
    show_relative_template();
}

void shift() {
    const int y1 = pop(), x1 = pop();
    model::EditingState& s = state();
    const int x = s.paintbrush_x, y = s.paintbrush_y;
    if (x != x1 || y != y1) {
        const int x0 = peek(1), y0 = peek(0);
        display::hide_cursor_and_preview();
        show_relative_coordinates(x0, y0);
        if (const std::uint8_t* source = picture_at_press(); source && s.main_pixels) {
            model::note_whole_change(s.main_pages);
            drawing::shift_picture(source, s.main_pixels, s.main_width, s.main_height, shift_by(x0, x, s.main_width),
                                   shift_by(y0, y, s.main_height));
            display::redraw_views();
        }
        display::show_cursor();
    }
    push(x);
    push(y);
}

void end_adjust() {
    restore_hide_cursor();
    for (int i = 0; i < 4; ++i) pop();
    show_plain_template();
}

constexpr StepRow rows[] = {
    {adjust_picture, left, 0, true, start_adjust<left>},
    {adjust_picture, right, 0, true, start_adjust<right>},
    {adjust_picture, both, 4, false, shift},
    {adjust_picture, none, 4, true, end_adjust},
};

}  // namespace

void register_adjust_picture_operation(OperationTable& table) {
    add_steps(table, rows);
}

void select_adjust_picture() {
    display::hide_cursor_and_preview();
    start_operation(adjust_picture);
    display::show_cursor();
}

}  // namespace kelvra::tools
