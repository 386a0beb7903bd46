/*
 * Runs the window that sets a flow for each of 256 colours, along with the spray's size, delay,
 * mode and initial flow. spray_menu changes the shared settings in place and keeps a full copy for
 * Cancel; one selected colour links the grid, the scroller and the number shown. Events that edit
 * something go on to draw_editor, while the rest skip it. Whichever way the window is left, the
 * spray operation is started unless it is already current.
 */
#include "dialogs/spray_menu.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/operation_engine.h"
#include "display/number_text.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using drawing::SpraySettings;
using ui::ButtonRow;

using model::spray_operation;
constexpr int grid_x = 7, grid_y = 56;
constexpr int largest_flow = 49;

// Numbers follow the order of the add calls in spray_menu, which is why Cancel and OK come before
// the scroller and the grid, and the other buttons after. The four fields are 11 to 14.
enum Control {
    cancel = 1,
    ok,
    flow_scroller,
    palette_grid,
    mode_button,
    plus_one,
    minus_one,
    doubled,
    halved,
    clear_flows,
    size_field,
    delay_field,
    mono_flow_field,
    init_field,
};

constexpr platform::KeyCode vk_tab = 0x09;
constexpr platform::KeyCode numpad_multiply = 0x6A, numpad_plus = 0x6B, numpad_minus = 0x6D, numpad_divide = 0x6F;

constexpr ButtonRow first_buttons[] = {
    {110, 148, 51, 14, "Cancel", 0, ui::vk_escape},
    {166, 148, 51, 14, "OK", 0, ui::vk_return},
};
// Controls 5 to 10, after the scroller and the grid.
constexpr ButtonRow buttons[] = {
    {8, 148, 83, 14, "Mode:     ", 0, vk_tab},
    {194, 62, 19, 14, "+1", 0, numpad_plus},
    {194, 79, 19, 14, "-1", 0, numpad_minus},
    {194, 96, 19, 14, "x2", 0, numpad_multiply},
    {194, 113, 19, 14, "\xF6" "2", 0, numpad_divide},
    {8, 37, 43, 14, "Clear", 1, 'C'},
};

// Ties an input box to its setting through a pointer to member, so drawing and editing share one
// table of digits and limits.
struct Field {
    int control, digits, lowest, highest;
    int SpraySettings::*value;
};
// Must keep the order of the field controls, as spray_menu indexes it by event - size_field:
// mono_flow_field is 13 - 11 = 2. A limit can be tighter than the digits allow, so 999 typed as
// size becomes 256.
constexpr Field fields[] = {
    {size_field, 3, 1, 256, &SpraySettings::size},
    {delay_field, 2, 0, 10, &SpraySettings::delay},
    {mono_flow_field, 2, 1, 99, &SpraySettings::mono_flow},
    {init_field, 2, 0, largest_flow, &SpraySettings::init_flow},
};

std::uint8_t& flow(SpraySettings& spray, int colour) { return spray.flow[static_cast<std::size_t>(colour)]; }

// Sixteen colours go down a column: colour 37 is column 2, row 5, with its mark at x 30, y 84.
// White for the selected colour hides whether it has a flow; the number from draw_editor tells
// that. Colours without a flow are painted light to wipe out an older mark.
void draw_marks(SpraySettings& spray, int selected) {
    const auto& c = colour::menu_colours();
    for (int colour = 0; colour < 256; ++colour) {
        const std::uint8_t mark = colour == selected ? c.menu_white : flow(spray, colour) != 0 ? c.menu_black : c.menu_light;
        ui::window_fill(grid_x + 3 + 10 * (colour >> 4), grid_y + 3 + 5 * (colour & 15), 3, 4, mark);
    }
}

void draw_editor(SpraySettings& spray, int selected) {
    const auto& c = colour::menu_colours();
    display::hide_cursor_and_preview();
    draw_marks(spray, selected);
    ui::window_text(196, 130, display::right_aligned(flow(spray, selected), 2), c.menu_black, c.menu_light);
    // Both words are five characters long, so one fully covers the other.
    ui::window_text(50, 151, spray.mono ? " Mono" : "Multi", c.menu_black, c.menu_light);
    if (ui::Scroller* s = ui::find_scroller(flow_scroller)) {
        // The scroller runs backwards: flow 10 is position 39. The minimum keeps a flow above 49
        // from giving a negative position.
        s->position = largest_flow - std::min<int>(flow(spray, selected), largest_flow);
        ui::draw_scroller_cursor(*s);
    }
    display::show_cursor();
    for (const Field& f : fields) show_number(*ui::find_area(f.control), spray.*f.value, f.digits);
}

template <typename Change>
void each_flow(SpraySettings& spray, Change change) {
    // The result is narrowed to a byte, so `change` must return 0 to 255.
    for (auto& f : spray.flow) f = static_cast<std::uint8_t>(change(static_cast<int>(f)));
}

// The grid: a left press picks the colour and gives it the init flow when it has none, a right
// press picks it and takes its flow away.
void pick_colour(SpraySettings& spray, int& selected, int colour, platform::MouseButtons buttons) {
    selected = colour;
    if (buttons.holds(platform::MouseButton::left)) {
        // An existing flow is kept, so selecting a colour does not reset it. With an init flow of
        // 0 the colour is selected but stays without one.
        if (flow(spray, colour) == 0) flow(spray, colour) = static_cast<std::uint8_t>(spray.init_flow);
    } else {
        flow(spray, colour) = 0;
    }
}

}  // namespace

// Zero is passed over, so colours without a flow are not brought in; 49 stays 49.
void flows_plus_one(SpraySettings& spray) {
    each_flow(spray, [](int f) { return f >= 1 && f <= largest_flow - 1 ? f + 1 : f; });
}
// Stops at 1, so stepping down does not drop a colour from the spray.
void flows_minus_one(SpraySettings& spray) {
    each_flow(spray, [](int f) { return f > 1 ? f - 1 : f; });
}
// 25 gives 49 rather than 50, so halving does not always undo it: 30 becomes 49, then 24. Zero
// stays zero.
void flows_doubled(SpraySettings& spray) {
    each_flow(spray, [](int f) { return std::min(2 * f, largest_flow); });
}
// Rounds down, 5 to 2, and leaves 1 alone, where the division would give 0.
void flows_halved(SpraySettings& spray) {
    each_flow(spray, [](int f) { return f > 1 ? f / 2 : f; });
}

void spray_menu() {
    SpraySettings& spray = drawing::spray_settings();
    // Holds the complete settings, so Cancel also restores the mode and the four fields.
    const SpraySettings at_opening = spray;
    int selected = model::editing().fore_colour;
    const auto& c = colour::menu_colours();

    ui::open_window(226, 170, "Spray");
    ui::add_buttons(first_buttons);
    ui::add_scroller(178, 62, 74, largest_flow + 1, 1, largest_flow - std::min<int>(flow(spray, selected), largest_flow));
    ui::add_palette_block(grid_x, grid_y);
    ui::add_buttons(buttons);
    ui::add_input_box(186, 23, 3);
    ui::add_input_box(194, 37, 2);
    ui::add_input_box(111, 22, 2);
    ui::add_input_box(111, 38, 2);
    ui::window_text(142, 25, "Size:", c.menu_black, c.menu_light);
    ui::window_text(142, 39, "Delay:", c.menu_black, c.menu_light);
    ui::window_text(27, 24, "Mono-Flow:", c.menu_black, c.menu_light);
    ui::window_text(67, 40, "Init:", c.menu_black, c.menu_light);
    draw_editor(spray, selected);
    display::show_cursor();

    const platform::Input& in = platform::input();
    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        switch (event) {
        case 0: {
            // `continue` goes back to the loop test and skips the repaint; `break` reaches
            // draw_editor.
            if (in.key_event != ui::vk_space) continue;
            int colour = 0;
            platform::MouseButtons buttons;
            ui::pick_colour_from_screen(colour, buttons);
            if (buttons.none()) continue;
            pick_colour(spray, selected, colour, buttons);
            break;
        }
        // Undoes the reversal made in draw_editor: value 0 is flow 49, and value 49 is flow 0.
        case flow_scroller: flow(spray, selected) = static_cast<std::uint8_t>(largest_flow - ui::windows().scroller_value); break;
        case palette_grid: {
            const ui::Windows& w = ui::windows();
            const int colour = ui::palette_block_colour(*ui::find_palette_block(palette_grid), in.mouse_x - w.window_x,
                                                        in.mouse_y - w.window_y);
            // A negative colour must not get through, as it would index outside the flows.
            if (colour < 0 || in.mouse_buttons.none()) continue;
            pick_colour(spray, selected, colour, in.mouse_buttons);
            break;
        }
        case mode_button: spray.mono = !spray.mono; break;
        case plus_one: flows_plus_one(spray); break;
        case minus_one: flows_minus_one(spray); break;
        case doubled: flows_doubled(spray); break;
        case halved: flows_halved(spray); break;
        case clear_flows: spray.flow.fill(0); break;
        case size_field:
        case delay_field:
        case mono_flow_field:
        case init_field: {
            const Field& f = fields[event - size_field];
            // Without a typed result the setting stays; a result is brought within the field's
            // limits, so a size of 0 becomes 1.
            if (const auto typed = edit_number(*ui::find_area(f.control), spray.*f.value, f.digits))
                spray.*f.value = std::clamp(*typed, f.lowest, f.highest);
            break;
        }
        // Cancel and OK arrive here too, so the loop ends without another repaint.
        default: continue;
        }
        draw_editor(spray, selected);
    }
    ui::close_window();
    if (event == cancel) spray = at_opening;
    if (model::editing().current_operation != spray_operation) tools::start_operation(spray_operation);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
