// Pictures the dialogs draw inside the window: paintbrush sprites, drive icons, colour ramps and
// the small wave glyph.
#include <algorithm>
#include <cstdlib>

#include "colour/menu_colours.h"
#include "display/skin.h"
#include "ui/window.h"

namespace kelvra::ui {

void draw_paintbrush_sprite(int x, int y, int n) {
    if (n < 0 || n >= display::paintbrush_sprite_count) return;
    const auto& c = colour::menu_colours();
    const display::PaintbrushSprite& sprite = display::skin().paintbrushes[static_cast<std::size_t>(n)];
    window_fill(x, y, display::paintbrush_sprite_size, display::paintbrush_sprite_size, c.menu_light);
    // Lines the sprite's own offset up with the middle of the square: an offset_x of 7 puts its
    // first column at x + 1.
    const int left = x + 8 - sprite.offset_x, top = y + 8 - sprite.offset_y;
    // The mask's stride is paintbrush_sprite_size whatever the sprite's width; zero cells leave
    // the light square showing.
    for (int row = 0; row < sprite.height; ++row)
        for (int column = 0; column < sprite.width; ++column)
            if (sprite.mask[static_cast<std::size_t>(row * display::paintbrush_sprite_size + column)] != 0)
                window_pixel(left + column, top + row, c.menu_black);
}

void draw_drive_icon(int x, int y, int n) {
    if (n < 0 || n >= display::drive_icon_count) return;
    constexpr int size = display::drive_icon_size;
    // Icons lie back to back, size * size bytes each, and their bytes are written as colours
    // unchanged.
    const std::uint8_t* icon = display::skin().drive_icons.data() + static_cast<std::size_t>(n) * size * size;
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) window_pixel(x + column, y + row, icon[row * size + column]);
}

int gradient_bar_colour(int row, int a, int b) {
    const int spread = std::abs(b - a) + 1;
    // Counted from the top when the ramp climbs, from the bottom when it falls.
    const int step = b < a ? 63 - row : row;
    // step is at most 63, so the quotient stays below spread and the result never passes the
    // larger end. From 10 to 13 spread is 4: row 0 gives 10, row 63 gives 10 + 252 / 64 = 13.
    return std::min(a, b) + step * spread / 64;
}

void draw_gradient_bar(int x, int y, int a, int b) {
    for (int row = 0; row < 64; ++row)
        window_fill(x, y + row, 16, 1, static_cast<std::uint8_t>(gradient_bar_colour(row, a, b)));
}

// Four upright strokes 11, 9, 5 and 1 pixels tall, all centred on row y + 5; spacing widens only
// the gaps between them.
void draw_wave_glyph(int x, int y, std::uint8_t colour, int spacing) {
    window_fill(x, y, 1, 11, colour);
    window_fill(x + spacing, y + 1, 1, 9, colour);
    window_fill(x + 3 * spacing, y + 3, 1, 5, colour);
    window_pixel(x + 5 * spacing, y + 5, colour);
}

}  // namespace kelvra::ui
