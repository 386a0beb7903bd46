/*
 * Shows the skin's ready-made paintbrushes as a grid of buttons and copies the chosen one into the
 * editing state. The window is closed before the choice is applied and the icon redrawn; Cancel
 * leaves the paintbrush alone.
 */
#include "dialogs/paintbrush_menu.h"

#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using model::paintbrush_button;
constexpr int first_preset = 2;  // control 1 is the Cancel button

// Twelve to a row: preset 13 is column 1 of row 1, at x = 13 + 24 = 37 and y = 27 + 25 = 52.
int preset_x(int n) { return 13 + 24 * (n % 12); }
int preset_y(int n) { return 27 + 25 * (n / 12); }

}  // namespace

void choose_paintbrush_preset(int n) {
    if (n < 0 || n >= display::paintbrush_sprite_count) return;
    const display::PaintbrushSprite& sprite = display::skin().paintbrushes[static_cast<std::size_t>(n)];
    model::Paintbrush& p = model::editing().paintbrush;
    p.width = sprite.width;
    p.height = sprite.height;
    p.offset_x = sprite.offset_x;
    p.offset_y = sprite.offset_y;
    // The sprite fills only a corner of the larger mask, whose rows are paintbrush_capacity apart,
    // so pixels of an earlier paintbrush outside that corner have to be cleared.
    p.mask.fill(0);
    for (int row = 0; row < display::paintbrush_sprite_size; ++row)
        for (int column = 0; column < display::paintbrush_sprite_size; ++column)
            p.mask[static_cast<std::size_t>(row * model::paintbrush_capacity + column)] =
                sprite.mask[static_cast<std::size_t>(row * display::paintbrush_sprite_size + column)] != 0 ? 1 : 0;
    model::set_paintbrush_kind(sprite.kind);
}

void single_pixel_paintbrush() {
    display::hide_cursor_and_preview();
    // Set directly so that the paintbrush is already a disc when its size is set; the call after
    // that applies the slot rule.
    model::editing().paintbrush.kind = model::paintbrush_disc;
    model::set_paintbrush_size(1, 1);
    model::set_paintbrush_kind(model::paintbrush_disc);
    display::draw_paintbrush_icon();
    display::show_cursor();
}

void paintbrush_menu() {
    ui::open_window(310, 155, "Paintbrush menu");
    ui::add_button(122, 133, 67, 14, "Cancel", 0, true, ui::vk_escape);
    for (int n = 0; n < display::paintbrush_sprite_count; ++n) {
        ui::add_button(preset_x(n), preset_y(n), 20, 20, "", 0, true, ui::no_key);
        ui::draw_paintbrush_sprite(preset_x(n) + 2, preset_y(n) + 2, n);
    }
    display::show_cursor();
    int event = 0;
    while (event <= 0) event = ui::wait_window_event();
    ui::close_window();
    // Event 1 is Cancel; event 2 is preset 0 and event 49 preset 47.
    if (event >= first_preset) {
        choose_paintbrush_preset(event - first_preset);
        display::draw_paintbrush_icon();
    }
    display::release_button(paintbrush_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
