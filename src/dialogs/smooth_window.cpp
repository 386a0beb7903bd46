/*
 * Edits the nine weights of the smooth matrix on a local copy laid out as the window shows it.
 * smooth_fields_of brings the stored matrix into that layout, presets and typed numbers change the
 * copy, and on OK smooth_matrix_of turns it back before Smooth is switched on; Cancel simply drops
 * the copy. Event numbers follow the order in which the controls are added.
 */
#include "dialogs/smooth_window.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "effects/mode_switching.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// Two buttons, four presets, then nine fields, numbered as smooth_window adds them: presets are 3
// to 6 and fields 7 to 15.
enum Control { cancel = 1, ok, first_preset, first_field = first_preset + 4 };

constexpr ButtonRow buttons[] = {
    {82, 59, 53, 14, "Cancel", 0, ui::vk_escape},
    {82, 88, 53, 14, "OK", 0, ui::vk_return},
};

constexpr int field_digits = 2;

// Rows top to bottom.
constexpr std::array<SmoothFields, 4> presets{{
    {1, 2, 1, 2, 4, 2, 1, 2, 1},
    {1, 3, 1, 3, 9, 3, 1, 3, 1},
    {0, 1, 0, 1, 2, 1, 0, 1, 0},
    {2, 3, 2, 3, 1, 3, 2, 3, 2},
}};

// Places the weights three to a row, 8 pixels apart: index 5 lands in column 2, row 1. The
// remainder by 10 keeps a weight to the one digit there is room for.
void draw_preset(int k) {
    const auto& c = colour::menu_colours();
    const int x = 11 + 31 * k, y = 22;
    for (int i = 0; i < 9; ++i) {
        const char digit[2] = {static_cast<char>('0' + presets[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] % 10),
                               0};
        ui::window_text(x + 2 + 8 * (i % 3), y + 2 + 8 * (i / 3), digit, c.menu_black, c.menu_light);
    }
}

// Dereferences the lookup directly, so the input boxes must have been added before this is called.
const ui::HitArea& field(int i) { return *ui::find_area(first_field + i); }

void show_fields(const SmoothFields& fields) {
    for (int i = 0; i < 9; ++i) show_number(field(i), fields[static_cast<std::size_t>(i)], field_digits);
}

}  // namespace

// Swaps rows and columns: matrix index 1 (column 0, row 1) becomes field 3.
SmoothFields smooth_fields_of(const effects::SmoothMatrix& matrix) {
    SmoothFields fields{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            fields[static_cast<std::size_t>(row * 3 + column)] = matrix[static_cast<std::size_t>(column * 3 + row)];
    return fields;
}

// The reverse of smooth_fields_of. Clamping comes before narrowing to a byte, where 300 would
// otherwise wrap to 44.
effects::SmoothMatrix smooth_matrix_of(const SmoothFields& fields) {
    effects::SmoothMatrix matrix{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix[static_cast<std::size_t>(column * 3 + row)] =
                static_cast<std::uint8_t>(std::clamp(fields[static_cast<std::size_t>(row * 3 + column)], 0, 99));
    return matrix;
}

void smooth_window() {
    SmoothFields fields = smooth_fields_of(effects::drawing_modes().smooth_matrix);
    ui::open_window(142, 109, "Smooth");
    ui::add_buttons(buttons);
    for (int k = 0; k < 4; ++k) {
        ui::add_button(11 + 31 * k, 22, 27, 27, "", 0, true, ui::no_key);
        draw_preset(k);
    }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) ui::add_input_box(10 + 21 * column, 62 + 13 * row, field_digits);
    show_fields(fields);
    display::show_cursor();

    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        if (event >= first_preset && event < first_field) {
            fields = presets[static_cast<std::size_t>(event - first_preset)];
            show_fields(fields);
        } else if (event >= first_field && event < first_field + 9) {
            int& weight = fields[static_cast<std::size_t>(event - first_field)];
            // Without a typed result the old weight stays, and it is shown again below.
            if (const auto typed = edit_number(field(event - first_field), weight, field_digits))
                weight = std::clamp(*typed, 0, 99);
            show_number(field(event - first_field), weight, field_digits);
        }
    }
    ui::close_window();
    if (event == ok) {
        // Stored before the switch, so the new weights are in place when set_colour_effect runs.
        effects::drawing_modes().smooth_matrix = dialogs::smooth_matrix_of(fields);
        effects::set_colour_effect(effects::ColourMode::smooth, true);
    }
    display::show_cursor();
}

}  // namespace kelvra::dialogs
