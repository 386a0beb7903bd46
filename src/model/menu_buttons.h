// The 38 buttons of the menu bar as data: where each is, how its area is shaped, the actions its
// clicks run and which others pop out when it is pressed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::model {

using Action = void (*)();

enum ButtonShape : std::uint8_t { shape_palette = 0, shape_rectangle = 1, shape_upper_left = 2, shape_lower_right = 3 };
enum ButtonFamily : std::uint8_t { family_tool = 1, family_temporary = 2, family_command = 3, family_hide = 4, family_modes = 5 };

inline constexpr int button_count = 38;
inline constexpr platform::KeyCode no_shortcut = 0xFFFF;
// The buttons by number, in the table's order.
inline constexpr int paintbrush_button = 0;
inline constexpr int adjust_picture_button = 1;
inline constexpr int freehand_button = 2;
inline constexpr int curve_button = 3;
inline constexpr int lines_button = 4;
inline constexpr int spray_button = 5;
inline constexpr int fill_button = 6;
inline constexpr int polylines_button = 7;
inline constexpr int polyfill_button = 8;
inline constexpr int empty_rectangles_button = 9;
inline constexpr int filled_rectangles_button = 10;
inline constexpr int empty_circles_button = 11;
inline constexpr int filled_circles_button = 12;
inline constexpr int grad_rectangles_button = 13;
inline constexpr int gradation_button = 14;
inline constexpr int grad_spheres_button = 15;
inline constexpr int brush_grab_button = 16;
inline constexpr int lasso_button = 17;
inline constexpr int brush_effects_button = 18;
inline constexpr int drawing_modes_button = 19;
inline constexpr int text_button = 20;
inline constexpr int magnifier_button = 21;
inline constexpr int pipette_button = 22;
inline constexpr int screen_size_button = 23;
inline constexpr int spare_page_button = 24;
inline constexpr int save_button = 25;
inline constexpr int load_button = 26;
inline constexpr int settings_button = 27;
inline constexpr int clear_button = 28;
inline constexpr int help_button = 29;
inline constexpr int undo_button = 30;
inline constexpr int kill_button = 31;
inline constexpr int quit_button = 32;
inline constexpr int palette_editor_button = 33;
inline constexpr int scroll_left_button = 34;
inline constexpr int scroll_right_button = 35;
inline constexpr int palette_button = 36;
inline constexpr int hide_button = 37;

struct MenuButton {
    const char* name = "";  // the hover text
    int x = 0, y = 0;       // in menu-bar coordinates
    int width_m1 = 0, height_m1 = 0;
    std::uint8_t pressed = 0;
    std::uint8_t shape = shape_rectangle;
    Action left_action = nullptr;
    Action right_action = nullptr;
    platform::KeyCode left_shortcut = no_shortcut;
    platform::KeyCode right_shortcut = no_shortcut;
    Action unpress_action = nullptr;
    std::uint8_t family = 0;
};

using ButtonTable = std::array<MenuButton, button_count>;
ButtonTable& menu_buttons();

// Fills the table: geometry, names and families, with no actions and no shortcuts (the program
// installs its actions at start-up, the keyboard file binds the keys).
void build_button_table();

}  // namespace kelvra::model
