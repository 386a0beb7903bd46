/*
 * Turns a fixed table of button rows into the live menu-button table. build_button_table writes
 * each entry from scratch out of the row with the same index, and menu_buttons hands out the one
 * shared table, where actions and shortcuts are added afterwards. The build therefore has to run
 * before anything is installed in the table.
 */
#include "model/menu_buttons.h"

namespace kelvra::model {

namespace {

// One row as laid out on the menu bar, with full sizes, where MenuButton keeps each size less one.
struct ButtonRow {
    const char* name;
    int x, y, width, height;
    // Rectangles can overlap: buttons 7 and 8 are both 15 by 15, at (51, 18) and (52, 19), and
    // together span 16 by 16. The shape, not the rectangle, tells such a pair apart.
    std::uint8_t shape;
    std::uint8_t family;
};

// Index = button number.
constexpr ButtonRow button_rows[button_count] = {
    {"Paintbrush choice", 0, 1, 16, 16, shape_rectangle, family_command},
    {"Adjust picture / Effects", 0, 18, 16, 16, shape_rectangle, family_tool},
    {"Freehand draw. / Toggle", 17, 1, 16, 16, shape_rectangle, family_tool},
    {"Splines / Toggle", 17, 18, 16, 16, shape_rectangle, family_tool},
    {"Lines / Toggle", 34, 1, 16, 16, shape_rectangle, family_tool},
    {"Spray / Menu", 34, 18, 16, 16, shape_rectangle, family_tool},
    {"Floodfill / Replace col.", 51, 1, 16, 16, shape_rectangle, family_tool},
    {"Polylines / Polyforms", 51, 18, 15, 15, shape_upper_left, family_tool},
    {"Polyfill / Filled Pforms", 52, 19, 15, 15, shape_lower_right, family_tool},
    {"Empty rectangles", 68, 1, 15, 15, shape_upper_left, family_tool},
    {"Filled rectangles", 69, 2, 15, 15, shape_lower_right, family_tool},
    {"Empty circles / ellipses", 68, 18, 15, 15, shape_upper_left, family_tool},
    {"Filled circles / ellips.", 69, 19, 15, 15, shape_lower_right, family_tool},
    {"Grad. rectangles", 85, 1, 15, 15, shape_upper_left, family_command},
    {"Gradation menu", 86, 2, 15, 15, shape_lower_right, family_command},
    {"Grad. spheres / ellipses", 85, 18, 16, 16, shape_rectangle, family_tool},
    {"Brush grab. / Restore", 106, 1, 15, 15, shape_upper_left, family_temporary},
    {"Lasso / Restore brush", 107, 2, 15, 15, shape_lower_right, family_temporary},
    {"Brush effects", 106, 18, 16, 16, shape_rectangle, family_command},
    {"Drawing modes (effects)", 123, 1, 16, 16, shape_rectangle, family_modes},
    {"Text", 123, 18, 16, 16, shape_rectangle, family_command},
    {"Magnify mode / Menu", 140, 1, 16, 16, shape_rectangle, family_temporary},
    {"Pipette / Invert colors", 140, 18, 16, 16, shape_rectangle, family_temporary},
    {"Screen size / Safe. res.", 161, 1, 16, 16, shape_rectangle, family_command},
    {"Go / Copy to other page", 161, 18, 16, 16, shape_rectangle, family_command},
    {"Save as / Save", 178, 1, 15, 15, shape_upper_left, family_command},
    {"Load / Re-load", 179, 2, 15, 15, shape_lower_right, family_command},
    {"Settings / Keyboard", 178, 18, 16, 16, shape_rectangle, family_command},
    {"Clear / with backcolor", 195, 1, 17, 16, shape_rectangle, family_command},
    {"Help / Statistics", 195, 18, 17, 16, shape_rectangle, family_command},
    {"Undo / Redo", 213, 1, 19, 12, shape_rectangle, family_command},
    {"Kill current page", 213, 14, 19, 7, shape_rectangle, family_command},
    {"Quit", 213, 22, 19, 12, shape_rectangle, family_command},
    {"Palette editor", 237, 9, 16, 8, shape_rectangle, family_command},
    {"Scroll pal. left / Fast", 237, 18, 15, 15, shape_upper_left, family_command},
    {"Scroll pal. right / Fast", 238, 19, 15, 15, shape_lower_right, family_command},
    {"Color #", 255, 2, 1, 32, shape_palette, family_command},
    {"Hide tool bar", 0, 35, 16, 9, shape_rectangle, family_hide},
};

ButtonTable buttons;

}  // namespace

ButtonTable& menu_buttons() { return buttons; }

void build_button_table() {
    for (int i = 0; i < button_count; ++i) {
        // The row's place is the button's number, so the order must match the constants in the
        // header: row 30, Undo / Redo, is undo_button.
        const ButtonRow& row = button_rows[i];
        MenuButton& b = buttons[i];
        // Clears actions, shortcuts and the pressed state too, so a second call would unbind every
        // button.
        b = MenuButton{};
        b.name = row.name;
        b.x = row.x;
        b.y = row.y;
        // The offset of the last column inside: a width of 16 at x = 0 gives 15, for columns 0 to
        // 15.
        b.width_m1 = row.width - 1;
        b.height_m1 = row.height - 1;
        b.shape = row.shape;
        b.family = row.family;
    }
}

}  // namespace kelvra::model
