/*
 * Offers the brush commands as one table of buttons with their actions, and runs the one chosen.
 * The control number that the event loop returns leads straight back to the table row, so a new
 * effect needs only a new row. The action is called last, after the window is closed and the menu
 * button released, so it may open a window of its own or start an operation on the normal screen.
 */
#include "dialogs/brush_effects_window.h"

#include <array>
#include <string_view>

#include "colour/menu_colours.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "model/menu_buttons.h"
#include "tools/brush_commands.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using model::brush_effects_button;
constexpr platform::KeyCode no_key = ui::no_key;

// One button and the command behind it; a null action means that the button only closes the
// window.
struct Choice {
    ui::ButtonRow button;
    void (*action)();
};

// In creation order: a control's number is its row plus one. The labels end in the font's double
// arrows (0x1D, 0x12) and its degree sign (0xF8).
constexpr std::array<Choice, 19> choices{{
    {{19, 46, 27, 14, "X\x1D", 1, 'X'}, tools::flip_brush_horizontally_command},
    {{19, 61, 27, 14, "Y\x12", 1, 'Y'}, tools::flip_brush_vertically_command},
    {{58, 46, 37, 14, "90\xF8", 0, no_key}, tools::rotate_brush_90_command},
    {{96, 46, 37, 14, "180\xF8", 0, no_key}, tools::rotate_brush_180_command},
    {{58, 61, 75, 14, "any angle", 0, no_key}, tools::start_brush_rotation},
    {{145, 46, 67, 14, "Stretch", 2, 'T'}, tools::start_brush_stretch},
    {{145, 61, 67, 14, "Distort", 1, 'D'}, ui::not_available_window},
    {{155, 99, 131, 14, "Recolorize", 1, 'R'}, tools::recolorize_brush_command},
    {{155, 117, 131, 14, "Get brush colors", 1, 'G'}, tools::get_brush_colours},
    {{75, 90, 11, 11, "", 0, 0x67}, tools::top_left_brush_handle},
    {{103, 90, 11, 11, "", 0, 0x69}, tools::top_right_brush_handle},
    {{89, 104, 11, 11, "", 0, 0x65}, tools::centre_brush_handle},
    {{75, 118, 11, 11, "", 0, 0x61}, tools::bottom_left_brush_handle},
    {{103, 118, 11, 11, "", 0, 0x63}, tools::bottom_right_brush_handle},
    {{224, 46, 67, 14, "Outline", 1, 'O'}, tools::outline_brush_command},
    {{224, 61, 67, 14, "Nibble", 1, 'N'}, tools::nibble_brush_command},
    {{7, 141, 60, 14, "Load", 1, 'L'}, tools::load_brush_command},
    {{70, 141, 60, 14, "Save", 1, 'S'}, tools::save_brush_command},
    {{236, 141, 67, 14, "Cancel", 0, ui::vk_escape}, nullptr},
}};

// A caption at a position inside the window.
struct Label {
    int x, y;
    std::string_view text;
};

constexpr Label labels[] = {
    {79, 20, "Shape modifications"}, {8, 34, "Mirror"},  {71, 34, "Rotate"}, {154, 34, "Deform"},
    {229, 34, "Borders"},            {142, 88, "Colors modifications"},      {18, 100, "Brush"},
    {14, 110, "handle"},
};

// The handle buttons are 11 pixels square, so their middles lie 5 pixels in: the first, at 75, 90,
// is centred on the frame's corner at 80, 95, and the middle one, at 89, 104, on 94, 109. Moving
// the frame means moving all five buttons with it.
void draw_decoration() {
    const auto& c = colour::menu_colours();
    ui::draw_double_frame(5, 16, 300, 65);
    ui::draw_double_frame(5, 84, 130, 52);
    ui::draw_double_frame(140, 84, 165, 52);
    // The brush whose corners and centre the handle buttons sit on.
    ui::draw_flat_frame(80, 95, 29, 29, c.menu_dark);
    for (const Label& label : labels) ui::window_text(label.x, label.y, label.text, c.menu_dark, c.menu_light);
}

}  // namespace

void brush_effects_window() {
    ui::open_window(310, 162, "Brush effects");
    draw_decoration();
    // Nothing else may add a control before or between these, or the numbers no longer match the
    // rows.
    for (const Choice& choice : choices) ui::add_button(choice.button);
    display::show_cursor();
    // Zero and negative events belong to no button, so the loop waits on until a control is
    // chosen.
    int chosen = 0;
    while (chosen <= 0) chosen = ui::wait_window_event();
    ui::close_window();
    display::release_button(brush_effects_button);
    display::show_cursor();
    // Control 5, "any angle", runs choices[4]. The bound keeps a larger number from reading past
    // the table, and Cancel's null action ends here without effect.
    if (chosen <= static_cast<int>(choices.size()))
        if (const auto action = choices[static_cast<std::size_t>(chosen - 1)].action) action();
}

}  // namespace kelvra::dialogs
