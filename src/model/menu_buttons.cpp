#include "model/menu_buttons.h"

#include "app/menu_actions.h"
#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "tools/operation_engine.h"

namespace kelvra::model {

namespace {

struct ButtonRow {
    const char* name;
    int x, y, width, height;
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

bool hit(const MenuButton& b, int mx, int y) {
    switch (b.shape) {
    case shape_palette:
    case shape_rectangle:
        return b.x <= mx && mx <= b.x + b.width_m1 && b.y <= y && y <= b.y + b.height_m1;
    case shape_upper_left:
        return mx >= b.x && y >= b.y && (mx - b.x) + (y - b.y) <= b.width_m1;
    case shape_lower_right:
        return mx <= b.x + b.width_m1 && y <= b.y + b.height_m1 && (mx - b.x) + (y - b.y) >= b.width_m1;
    default:
        return false;
    }
}

// The magnifier stays on while other temporary tools come and go.
bool keeps_magnifier(int n) { return n == magnifier_button && display::view().magnifier_on; }

void release_family(int except, std::uint8_t family) {
    for (int i = 0; i < button_count; ++i) {
        if (i == except || !buttons[i].pressed || buttons[i].family != family) continue;
        if (family == family_temporary && keeps_magnifier(i)) continue;
        release_button(i);
    }
}

}  // namespace

ButtonTable& menu_buttons() { return buttons; }

void build_button_table() {
    for (int i = 0; i < button_count; ++i) {
        const ButtonRow& row = button_rows[i];
        MenuButton& b = buttons[i];
        b = MenuButton{};
        b.name = row.name;
        b.x = row.x;
        b.y = row.y;
        b.width_m1 = row.width - 1;
        b.height_m1 = row.height - 1;
        b.shape = row.shape;
        b.family = row.family;
    }
    app::install_button_actions(buttons);
}

int button_at(int mx, int my) {
    const int y = my - display::menu_bar().menu_top;
    for (int i = 0; i < button_count; ++i)
        if (hit(buttons[i], mx, y)) return i;
    return -1;
}

void press_button(int n, int click) {
    if (n < 0 || n >= button_count) return;
    const MenuButton& b = buttons[n];
    press_button_running(n, click == 1 ? b.left_action : b.right_action);
}

void press_button_running(int n, Action action) {
    if (n < 0 || n >= button_count) return;
    MenuButton& b = buttons[n];
    display::hide_cursor_and_preview();
    // A shortcut can press a button in the middle of a drag; what the drag showed goes first,
    // before any action reads the paintbrush kind it had replaced.
    tools::abandon_operation();
    if (b.family == family_temporary) {
        if (!keeps_magnifier(n)) release_family(n, family_temporary);
    } else if (b.family != family_hide) {
        release_family(n, family_temporary);
        release_family(n, b.family);
    }
    draw_button(n, true);
    display::show_cursor();
    platform::wait_button_change();
    b.pressed = 1;
    if (action) action();
}

void release_button(int n) {
    if (n < 0 || n >= button_count) return;
    MenuButton& b = buttons[n];
    if (!b.pressed) return;
    draw_button(n, false);
    b.pressed = 0;
    if (b.unpress_action) b.unpress_action();
}

void draw_button(int n, bool pressed) {
    if (n < 0 || n >= button_count) return;
    const MenuButton& b = buttons[n];
    const auto& colours = colour::menu_colours();
    const std::uint8_t edge = pressed ? colours.menu_dark : colours.menu_white;
    const std::uint8_t shadow = pressed ? colours.menu_black : colours.menu_dark;
    const std::uint8_t corner = pressed ? colours.menu_dark : colours.menu_light;
    const int x = b.x, y = b.y, right = b.x + b.width_m1, bottom = b.y + b.height_m1;
    const auto put = display::set_menu_pixel;
    switch (b.shape) {
    case shape_rectangle:
        put(right, y, corner);
        put(x, bottom, corner);
        for (int i = x; i <= right - 1; ++i) put(i, y, edge);
        for (int j = y + 1; j <= bottom - 1; ++j) put(x, j, edge);
        for (int j = y + 1; j <= bottom - 1; ++j) put(right, j, shadow);
        for (int i = x + 1; i <= right; ++i) put(i, bottom, shadow);
        break;
    case shape_upper_left:
        put(right, y, corner);
        put(x, bottom, corner);
        for (int k = 0; k < b.width_m1; ++k) {
            put(x + k, y, edge);
            put(x, y + k, edge);
        }
        for (int k = 1; k <= b.width_m1 - 1; ++k) put(x + k, bottom - k, shadow);
        break;
    case shape_lower_right:
        put(right, y, corner);
        put(x, bottom, corner);
        for (int k = 1; k <= b.width_m1 - 1; ++k) put(x + k, bottom - k, edge);
        for (int k = 0; k < b.width_m1; ++k) {
            put(right - k, bottom, shadow);
            put(right, bottom - k, shadow);
        }
        break;
    default:
        break;
    }
}

}  // namespace kelvra::model
