/*
 * Keeps opacity and mixing kind in local copies while the window is open, so Cancel has nothing to
 * restore. Each event updates one copy and redraws its part of the window. OK writes both to the
 * drawing modes, then rebuilds the tables, then switches the effect on.
 */
#include "dialogs/transparency_window.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "effects/transparency_tables.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// The numbers follow the order of adding: the input box is 1 and the buttons take 2 to 6. The
// three kinds must stay consecutive, because the kind is computed from the event number.
enum Control { opacity_field = 1, interpolate, additive, subtractive, cancel, ok };

// Controls 2 to 6, after the opacity field.
constexpr ButtonRow buttons[] = {
    {16, 34, 108, 14, "interpolate", 1, 'I'},
    {16, 54, 108, 14, "Additive", 2, 'D'},
    {16, 71, 108, 14, "Subtractive", 1, 'S'},
    {16, 94, 51, 14, "Cancel", 0, ui::vk_escape},
    {73, 94, 51, 14, "OK", 0, ui::vk_return},
};

// Three pixels below the top of each kind's button: 34, 54 and 71 give 37, 57 and 74.
constexpr int kind_rows[] = {37, 57, 74};
constexpr int opacity_digits = 3;

// The chosen kind between the characters 16 and 17; the others without.
void draw_kind(int kind) {
    const auto& c = colour::menu_colours();
    // The cursor's sprite keeps a copy of the pixels under it. Drawing while it is shown would let
    // its later restore put old pixels over the new marks.
    display::hide_cursor_and_preview();
    for (int k = 0; k < 3; ++k) {
        const bool chosen = k == kind;
        ui::print_char_opaque(4, kind_rows[k], chosen ? 16 : ' ', c.menu_black, c.menu_light);
        ui::print_char_opaque(129, kind_rows[k], chosen ? 17 : ' ', c.menu_black, c.menu_light);
    }
    display::show_cursor();
}

}  // namespace

void transparency_window() {
    const effects::DrawingModes& m = effects::drawing_modes();
    int opacity = m.opacity;
    int kind = m.transparency_kind;
    const auto& c = colour::menu_colours();
    ui::open_window(140, 118, "Transparency");
    ui::window_text(16, 23, "Opacity:", c.menu_black, c.menu_light);
    ui::window_text(117, 23, "%", c.menu_black, c.menu_light);
    ui::add_input_box(87, 21, opacity_digits);
    ui::add_buttons(buttons);
    const ui::HitArea& box = *ui::find_area(opacity_field);
    show_number(box, opacity, opacity_digits);
    draw_kind(kind);
    display::show_cursor();

    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        switch (event) {
        case opacity_field:
            // Typing 250 gives 100. When the edit yields no value, the opacity stays, and the
            // field is redrawn with it.
            if (const auto typed = edit_number(box, opacity, opacity_digits)) opacity = std::clamp(*typed, 0, 100);
            show_number(box, opacity, opacity_digits);
            break;
        case interpolate:
        case additive:
        case subtractive:
            // Maps the events 2, 3 and 4 to the kinds 0, 1 and 2, which also index kind_rows.
            kind = event - interpolate;
            draw_kind(kind);
            break;
        default: break;
        }
    }
    ui::close_window();
    if (event == ok) {
        effects::DrawingModes& modes = effects::drawing_modes();
        // The clamp to 0..100 guarantees that a typed opacity fits the byte.
        modes.opacity = static_cast<std::uint8_t>(opacity);
        modes.transparency_kind = static_cast<std::uint8_t>(kind);
        effects::build_transparency_tables(opacity);
        effects::set_colour_effect(effects::ColourMode::transparency, true);
    }
    display::show_cursor();
}

}  // namespace kelvra::dialogs
