#include "tools/pipette_operation.h"

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/text_output.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "tools/tool_state.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

constexpr std::uint8_t pipette = model::pipette_operation;
constexpr std::uint8_t replace_colour = model::replace_colour_operation;
using model::pipette_button;
using namespace steps::buttons;

model::EditingState& state() { return model::editing(); }

// The picture's colour under the paintbrush, 0 outside the picture.
int colour_under_paintbrush() {
    const model::EditingState& s = state();
    const int x = s.paintbrush_x, y = s.paintbrush_y;
    if (!s.main_pixels || x < 0 || y < 0 || x >= s.main_width || y >= s.main_height) return 0;
    return s.main_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.main_width) + static_cast<std::size_t>(x)];
}

// The fore colour for the left button (its cell framed in the palette strip, which scrolls to
// it), the back colour for the right one; both in the colour box.
void set_colour(platform::MouseButton button, int colour) {
    model::EditingState& s = state();
    const auto c = static_cast<std::uint8_t>(colour);
    if (button == left) {
        const auto& menu = colour::menu_colours();
        display::draw_palette_marker(menu.menu_black);
        s.fore_colour = c;
        display::scroll_palette_to_fore();
        display::draw_colour_box();
        display::draw_palette_marker(menu.menu_white);
    } else {
        s.back_colour = c;
        display::draw_colour_box();
    }
}

void note_read_position() {
    tool_state().pipette_x = state().paintbrush_x;
    tool_state().pipette_y = state().paintbrush_y;
}

// A click before the mouse ever showed a colour takes the one under the click.
template <platform::MouseButton Button>
void take_colour() {
    model::EditingState& s = state();
    start_stroke_in_view();
    if (s.colour_under_cursor < 0) s.colour_under_cursor = colour_under_paintbrush();
    set_colour(Button, s.colour_under_cursor);
    note_read_position();
    push(steps::stacked(Button));
}

template <platform::MouseButton Button>
void follow_colour() {
    model::EditingState& s = state();
    s.colour_under_cursor = colour_under_paintbrush();
    if (s.paintbrush_x == tool_state().pipette_x && s.paintbrush_y == tool_state().pipette_y) return;
    display::hide_cursor_and_preview();
    note_read_position();
    const int current = Button == left ? s.fore_colour : s.back_colour;
    if (current != s.colour_under_cursor) set_colour(Button, s.colour_under_cursor);
    if (display::menu_bar().menu_visible) display::show_coordinates();
    display::show_cursor();
}

void end_pipette() {
    const platform::MouseButton button = steps::unstacked(pop());
    if (state().colour_under_cursor >= 0) set_colour(button, state().colour_under_cursor);
    display::release_button(pipette_button);
}

constexpr StepRow rows[] = {
    {pipette, left, 0, true, take_colour<left>},
    // The right button's press runs with the cursor shown.
    {pipette, right, 0, false, take_colour<right>},
    {pipette, left, 1, false, follow_colour<left>},
    {pipette, right, 1, false, follow_colour<right>},
    {pipette, none, 1, true, end_pipette},
};

}  // namespace

void register_pipette_operation(OperationTable& table) { add_steps(table, rows); }

void select_pipette() {
    model::EditingState& s = state();
    if (s.current_operation == pipette) return display::release_button(pipette_button);
    display::hide_cursor_and_preview();
    s.colour_under_cursor = -1;
    start_operation(pipette);
    s.pipette_paintbrush_kind = s.paintbrush.kind;
    s.paintbrush.kind = model::paintbrush_point;
    tool_state().pipette_holds_kind = true;
    // With the menu bar hidden there is no status line: its row shows the picture.
    if (s.previous_operation != replace_colour && display::menu_bar().menu_visible && display::mouse_over_picture())
        display::draw_status_template();
    display::show_cursor();
}

void leave_pipette() {
    const bool shown = display::cursor().shown;
    display::hide_cursor_and_preview();
    model::EditingState& s = state();
    // The template of the tool the pipette leaves, written while the pipette is still current.
    if (s.previous_operation != replace_colour && display::menu_bar().menu_visible && display::mouse_over_picture())
        display::status_text(0, "X:       Y:             ");
    if (s.current_operation == pipette) return_to_previous_operation();
    // Also when a shortcut started another operation over the pipette, but not after the right
    // click, which never took the kind.
    if (tool_state().pipette_holds_kind) s.paintbrush.kind = s.pipette_paintbrush_kind;
    tool_state().pipette_holds_kind = false;
    if (shown) display::show_cursor();
}

}  // namespace kelvra::tools
