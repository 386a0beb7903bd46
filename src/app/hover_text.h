// The status line's texts over the menu bar: a button's name and shortcuts, a palette colour's
// number and components.
#pragma once

#include <string>

namespace kelvra::app {

// The status line's text area in the menu's light colour, with no message shown.
void clear_status_area();
// The hover text of button `hovered` (-1: none), or the colour under the mouse on the palette
// strip when the mouse moved there.
void show_hover_text(int hovered);
// The hover text of a menu button: its name, followed on wide screens by its shortcuts.
std::string button_hover_text(int button, bool wide_screen);

}  // namespace kelvra::app
