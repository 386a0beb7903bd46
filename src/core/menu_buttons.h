// The 38 buttons of the menu bar: where each is, how its area is shaped, what its clicks do and
// which others pop out when it is pressed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::core {

using Action = void (*)();

enum ButtonShape : std::uint8_t { shape_palette = 0, shape_rectangle = 1, shape_upper_left = 2, shape_lower_right = 3 };
enum ButtonFamily : std::uint8_t { family_tool = 1, family_temporary = 2, family_command = 3, family_hide = 4, family_modes = 5 };

inline constexpr int button_count = 38;
inline constexpr platform::KeyCode no_shortcut = 0xFFFF;
inline constexpr int freehand_button = 2;
inline constexpr int drawing_modes_button = 19;
inline constexpr int magnifier_button = 21;
inline constexpr int palette_editor_button = 33;
inline constexpr int palette_button = 36;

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

// Fills the table: geometry, names, families and the actions of the parts that exist.
void build_button_table();
// The button whose area holds the screen point, or -1.
int button_at(int mx, int my);
// click 1 is the left button, anything else the right one.
void press_button(int n, int click);
void release_button(int n);
// Draws the pressed or released frame into the menu bitmap and on screen.
void draw_button(int n, bool pressed);

}  // namespace kelvra::core
