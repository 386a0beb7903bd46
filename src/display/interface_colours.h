// The menu colours put to work: the interface graphics held in memory translated to a new choice,
// and what is already on screen translated under an open window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kelvra::display {

// Chooses the colours and translates the interface graphics held in memory; true when they
// changed. The caller redraws the menu bar.
bool select_menu_colours(const platform::PaletteColours& palette);
// Translates the graphics taken from the skin (menu bar, cursors, icons, button sprites, drive
// icons) through one table built before any pixel changes, so exchanging two colours never merges
// them. The font and the paintbrush shapes are masks and stay as they are.
// While a window is open the colours can change under it (a previewed palette): translates what is
// already on screen in the window's rectangle and, when the menu bar was shown as the window
// opened, in the menu bar, then redraws the palette cells of the colours that were translated.
void refresh_menu_colours_on_screen(int x, int y, int width, int height, int menu_top, bool menu_visible);
void remap_interface_graphics(const std::array<std::uint8_t, 5>& from, const std::array<std::uint8_t, 5>& to);

}  // namespace kelvra::display
