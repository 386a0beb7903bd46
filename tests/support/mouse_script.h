// Scripting the mouse for end-to-end tests: clicks on menu buttons and on the picture, and drags,
// each event in a loop iteration of its own; and keys typed with their modifiers.
#pragma once

#include <initializer_list>
#include <utility>

#include "platform/headless_backend.h"

namespace kelvra::testing {

using Point = std::pair<int, int>;

inline constexpr platform::MouseButton left_button = platform::MouseButton::left;
inline constexpr platform::MouseButton right_button = platform::MouseButton::right;

// A screen point that the menu bar's hit test gives to button n.
Point button_point(int n);
void click_menu_button(platform::HeadlessBackend& backend, int n, platform::MouseButton mouse_button = left_button);
void click_at(platform::HeadlessBackend& backend, Point at, platform::MouseButton mouse_button = left_button);
// Presses at the first point, moves through the others with the button held and lets go at the last.
void drag(platform::HeadlessBackend& backend, std::initializer_list<Point> points,
          platform::MouseButton mouse_button = left_button);
// Types a whole KeyCode: its Shift and Ctrl held down around its key, as the user does.
void type_with_modifiers(platform::HeadlessBackend& backend, platform::KeyCode key);

}  // namespace kelvra::testing
