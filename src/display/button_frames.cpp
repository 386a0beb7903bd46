/*
 * Finds menu buttons by position and draws their frames, both from the geometry in the shared
 * button table. Coordinates there are relative to the menu's top; button_at converts the screen's
 * y before testing. Drawing a frame does not change a button's pressed field, so callers must keep
 * the two in step, as release_button does.
 */
#include "display/button_frames.h"

#include "colour/menu_colours.h"
#include "display/menu_bar.h"

namespace kelvra::display {

namespace {

using model::MenuButton;

bool hit(const MenuButton& b, int mx, int y) {
    switch (b.shape) {
    case model::shape_palette:
    case model::shape_rectangle:
        // The stored sizes are one less than the real ones, so both ends are inclusive: x 10 with
        // width_m1 5 covers 10 to 15.
        return b.x <= mx && mx <= b.x + b.width_m1 && b.y <= y && y <= b.y + b.height_m1;
    case model::shape_upper_left:
        // The triangle's long side is where the two distances add up to width_m1; with 10, the
        // point (4, 6) is still inside. The lower right shape includes that diagonal as well, and
        // the height is taken to equal the width.
        return mx >= b.x && y >= b.y && (mx - b.x) + (y - b.y) <= b.width_m1;
    case model::shape_lower_right:
        return mx <= b.x + b.width_m1 && y <= b.y + b.height_m1 && (mx - b.x) + (y - b.y) >= b.width_m1;
    default:
        return false;
    }
}

}  // namespace

int button_at(int mx, int my) {
    const int y = my - menu_bar().menu_top;
    // Where areas overlap, the lowest number wins.
    for (int i = 0; i < model::button_count; ++i)
        if (hit(model::menu_buttons()[i], mx, y)) return i;
    return -1;
}

void release_button(int n) {
    if (n < 0 || n >= model::button_count) return;
    MenuButton& b = model::menu_buttons()[n];
    if (!b.pressed) return;
    draw_button(n, false);
    // Cleared before the action runs, so a release of the same button from within it returns at
    // once.
    b.pressed = 0;
    if (b.unpress_action) b.unpress_action();
}

void draw_button(int n, bool pressed) {
    if (n < 0 || n >= model::button_count) return;
    const MenuButton& b = model::menu_buttons()[n];
    const auto& colours = colour::menu_colours();
    // Pressing darkens all three tones, which makes the raised frame look sunken.
    const std::uint8_t edge = pressed ? colours.menu_dark : colours.menu_white;
    const std::uint8_t shadow = pressed ? colours.menu_black : colours.menu_dark;
    const std::uint8_t corner = pressed ? colours.menu_dark : colours.menu_light;
    const int x = b.x, y = b.y, right = b.x + b.width_m1, bottom = b.y + b.height_m1;
    const auto put = set_menu_pixel;
    switch (b.shape) {
    case model::shape_rectangle:
        // These two corners, where edge and shadow meet, get a tone of their own; the loops below
        // stop short of them.
        put(right, y, corner);
        put(x, bottom, corner);
        for (int i = x; i <= right - 1; ++i) put(i, y, edge);
        for (int j = y + 1; j <= bottom - 1; ++j) put(x, j, edge);
        for (int j = y + 1; j <= bottom - 1; ++j) put(right, j, shadow);
        for (int i = x + 1; i <= right; ++i) put(i, bottom, shadow);
        break;
    case model::shape_upper_left:
        put(right, y, corner);
        put(x, bottom, corner);
        for (int k = 0; k < b.width_m1; ++k) {
            put(x + k, y, edge);
            put(x, y + k, edge);
        }
        // Runs between the two corners without touching them: a width_m1 of 10 draws the nine
        // points for k 1 to 9.
        for (int k = 1; k <= b.width_m1 - 1; ++k) put(x + k, bottom - k, shadow);
        break;
    case model::shape_lower_right:
        put(right, y, corner);
        put(x, bottom, corner);
        for (int k = 1; k <= b.width_m1 - 1; ++k) put(x + k, bottom - k, edge);
        for (int k = 0; k < b.width_m1; ++k) {
            put(right - k, bottom, shadow);
            put(right, bottom - k, shadow);
        }
        break;
    // A palette button ends here: it can be hit but gets no frame.
    default:
        break;
    }
}

}  // namespace kelvra::display
