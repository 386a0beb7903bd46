/*
 * Turns clicks, drags and modified keys into events on a headless backend. A menu button is first
 * resolved to a screen point, and a click is a drag with one point, so mouse input takes a single
 * path.
 */
#include "support/mouse_script.h"

#include "display/menu_bar.h"
#include "model/menu_buttons.h"

namespace kelvra::testing {

Point button_point(int n) {
    const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(n)];
    const int top = display::menu_bar().menu_top;
    // A quarter in from the corner the shape keeps, which lies inside both triangles of a pair.
    int x = b.x + b.width_m1 / 2, y = b.y + b.height_m1 / 2;
    // With a width_m1 of 40, the upper left shape is hit 10 pixels in, the lower right one 30, and
    // other shapes 20.
    if (b.shape == model::shape_upper_left) {
        x = b.x + b.width_m1 / 4;
        y = b.y + b.height_m1 / 4;
    } else if (b.shape == model::shape_lower_right) {
        x = b.x + 3 * b.width_m1 / 4;
        y = b.y + 3 * b.height_m1 / 4;
    }
    // Button rows count from the top of the menu, so its screen row is added.
    return {x, top + y};
}

void click_menu_button(platform::HeadlessBackend& backend, int n, platform::MouseButton mouse_button) {
    click_at(backend, button_point(n), mouse_button);
}

void click_at(platform::HeadlessBackend& backend, Point at, platform::MouseButton mouse_button) {
    drag(backend, {at}, mouse_button);
}

// The list needs at least one point; with just one, the loop is skipped and press and release
// share a spot.
void drag(platform::HeadlessBackend& backend, std::initializer_list<Point> points, platform::MouseButton mouse_button) {
    backend.move_mouse(points.begin()->first, points.begin()->second);
    backend.end_batch();
    backend.press_button(mouse_button);
    backend.end_batch();
    for (auto p = points.begin() + 1; p != points.end(); ++p) {
        backend.move_mouse(p->first, p->second);
        backend.end_batch();
    }
    backend.release_button(mouse_button);
    backend.end_batch();
}

void type_with_modifiers(platform::HeadlessBackend& backend, platform::KeyCode key) {
    if (key & platform::key_shift) backend.press_key(platform::vk_shift);
    if (key & platform::key_ctrl) backend.press_key(platform::vk_control);
    // Only the low byte is typed, while the modifiers are still down; one batch takes the whole
    // chord.
    backend.type_key(static_cast<int>(key & 0xFF));
    if (key & platform::key_ctrl) backend.release_key(platform::vk_control);
    if (key & platform::key_shift) backend.release_key(platform::vk_shift);
    backend.end_batch();
}

}  // namespace kelvra::testing
