#include "app/key_dispatch.h"

#include <algorithm>
#include <array>

#include "app/drawing_aid_keys.h"
#include "app/keyboard_actions.h"
#include "app/main_loop.h"
#include "app/mode_shortcuts.h"
#include "app/window_scale.h"
#include "dialogs/grid_window.h"
#include "dialogs/paintbrush_menu.h"
#include "dialogs/quick_shade_window.h"
#include "dialogs/shade_window.h"
#include "dialogs/sieve_window.h"
#include "dialogs/smooth_window.h"
#include "dialogs/tag_menus.h"
#include "dialogs/tiling_window.h"
#include "dialogs/transparency_window.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "effects/drawing_modes.h"
#include "effects/sieve.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/action_names.h"
#include "tools/brush_commands.h"
#include "tools/button_press.h"
#include "tools/operation_engine.h"
#include "ui/message_boxes.h"

namespace kelvra::app {

namespace {

using settings::SpecialAction;

void toggle_cursor_visibility() {
    display::hide_cursor_and_preview();
    model::editing().hide_cursor = !model::editing().hide_cursor;
    display::show_cursor();
}

// What a special action does to the operation under way. Those that leave the picture on screen
// and the pages alone (a colour, the paintbrush size, the cursor, the sieve or a drawing mode
// changes) keep it going. Every other one (a scroll, a zoom, a window, a brush change) abandons it
// first, like a button pressed by its shortcut, so that no redraw wipes its previews and no backup
// comes mid-stroke.
enum class OnOperation : bool { abandons, keeps };
constexpr OnOperation abandons = OnOperation::abandons;
constexpr OnOperation keeps = OnOperation::keeps;

struct SpecialActionRow {
    SpecialAction action;
    model::Action handler;  // null for the keys that the input poll applies itself
    OnOperation on_operation = abandons;
    // The drawing-modes button is drawn again afterwards, pressed while any mode is on.
    bool shows_modes = false;
};
constexpr bool shows_modes = true;

using A = SpecialAction;
namespace modes = dialogs::window_modes;

// Every special action in the order of SpecialAction (the order of the shortcut table's rows).
constexpr std::array<SpecialActionRow, settings::special_shortcut_count> special_actions{{
    {A::move_up, nullptr},
    {A::move_down, nullptr},
    {A::move_left, nullptr},
    {A::move_right, nullptr},
    {A::click_left, nullptr},
    {A::click_right, nullptr},
    {A::next_fore_colour, next_fore_colour, keeps},
    {A::previous_fore_colour, previous_fore_colour, keeps},
    {A::next_back_colour, next_back_colour, keeps},
    {A::previous_back_colour, previous_back_colour, keeps},
    {A::shrink_paintbrush, shrink_paintbrush, keeps},
    {A::enlarge_paintbrush, enlarge_paintbrush, keeps},
    {A::next_user_fore_colour, ui::not_available_window},
    {A::previous_user_fore_colour, ui::not_available_window},
    {A::next_user_back_colour, ui::not_available_window},
    {A::previous_user_back_colour, ui::not_available_window},
    {A::scroll_up, scroll_key<0, -1, 4, 8>},
    {A::scroll_down, scroll_key<0, 1, 4, 8>},
    {A::scroll_left, scroll_key<-1, 0, 4, 8>},
    {A::scroll_right, scroll_key<1, 0, 4, 8>},
    {A::faster_scroll_up, scroll_key<0, -1, 2, 4>},
    {A::faster_scroll_down, scroll_key<0, 1, 2, 4>},
    {A::faster_scroll_left, scroll_key<-1, 0, 2, 4>},
    {A::faster_scroll_right, scroll_key<1, 0, 2, 4>},
    {A::slower_scroll_up, scroll_key<0, -1, 0, 0>},
    {A::slower_scroll_down, scroll_key<0, 1, 0, 0>},
    {A::slower_scroll_left, scroll_key<-1, 0, 0, 0>},
    {A::slower_scroll_right, scroll_key<1, 0, 0, 0>},
    {A::show_hide_cursor, toggle_cursor_visibility, keeps},
    {A::single_pixel_paintbrush, dialogs::single_pixel_paintbrush},
    {A::continuous_freehand, continuous_freehand},
    {A::flip_brush_horizontally, tools::flip_brush_horizontally_command},
    {A::flip_brush_vertically, tools::flip_brush_vertically_command},
    {A::rotate_brush_90, tools::rotate_brush_90_command},
    {A::rotate_brush_180, tools::rotate_brush_180_command},
    {A::stretch_brush, tools::start_brush_stretch},
    {A::distort_brush, ui::not_available_window},
    {A::outline_brush, tools::outline_brush_command},
    {A::nibble_brush, tools::nibble_brush_command},
    {A::get_brush_colours, tools::get_brush_colours},
    {A::recolorize_brush, tools::recolorize_brush_command},
    {A::rotate_brush_any_angle, tools::start_brush_rotation},
    {A::load_brush, tools::load_brush_command},
    {A::save_brush, tools::save_brush_command},
    {A::invert_sieve, effects::invert_sieve, keeps},
    {A::zoom_in, zoom_in},
    {A::zoom_out, zoom_out},
    {A::centre_brush_handle, tools::centre_brush_handle},
    {A::top_left_brush_handle, tools::top_left_brush_handle},
    {A::top_right_brush_handle, tools::top_right_brush_handle},
    {A::bottom_left_brush_handle, tools::bottom_left_brush_handle},
    {A::bottom_right_brush_handle, tools::bottom_right_brush_handle},
    {A::exclude_colours_menu, dialogs::exclude_colours_menu},
    {A::shade_mode, switch_mode_by_key<modes::shade>, keeps, shows_modes},
    {A::shade_menu, dialogs::shade_menu_action, abandons, shows_modes},
    {A::quick_shade_mode, switch_mode_by_key<modes::quick_shade>, keeps, shows_modes},
    {A::quick_shade_menu, dialogs::quick_shade_menu, abandons, shows_modes},
    {A::stencil_mode, switch_mode_by_key<modes::stencil>, keeps, shows_modes},
    {A::stencil_menu, dialogs::stencil_menu, abandons, shows_modes},
    {A::mask_mode, switch_mode_by_key<modes::mask>, keeps, shows_modes},
    {A::mask_menu, dialogs::mask_menu, abandons, shows_modes},
    {A::grid_mode, switch_mode_by_key<modes::grid>, keeps, shows_modes},
    {A::grid_menu, dialogs::grid_window, abandons, shows_modes},
    {A::sieve_mode, switch_mode_by_key<modes::sieve>, keeps, shows_modes},
    {A::sieve_menu, dialogs::sieve_window, abandons, shows_modes},
    {A::colorize_mode, switch_mode_by_key<modes::transparency>, keeps, shows_modes},
    {A::colorize_menu, dialogs::transparency_window, abandons, shows_modes},
    {A::smooth_mode, switch_mode_by_key<modes::smooth>, keeps, shows_modes},
    {A::smooth_menu, dialogs::smooth_window, abandons, shows_modes},
    {A::smear_mode, switch_mode_by_key<modes::smear>, keeps, shows_modes},
    {A::tiling_mode, switch_mode_by_key<modes::tiling>, keeps, shows_modes},
    {A::tiling_menu, dialogs::tiling_window, abandons, shows_modes},
    {A::horizontal_mirror, switch_mode_by_key<modes::horizontal_mirror>, keeps, shows_modes},
    {A::vertical_mirror, switch_mode_by_key<modes::vertical_mirror>, keeps, shows_modes},
    {A::horizontal_mirror_at_paintbrush, horizontal_mirror_at_paintbrush, keeps, shows_modes},
    {A::vertical_mirror_at_paintbrush, vertical_mirror_at_paintbrush, keeps, shows_modes},
    {A::pixel_perfect_freehand, pixel_perfect_freehand},
    {A::window_scale_up, window_scale_up, keeps},
    {A::window_scale_down, window_scale_down, keeps},
}};

// A row out of its place would run another action than the key's: the table follows the enum.
constexpr bool rows_in_order() {
    for (std::size_t i = 0; i < special_actions.size(); ++i)
        if (settings::index_of(special_actions[i].action) != static_cast<int>(i)) return false;
    return true;
}
static_assert(rows_in_order(), "every special action has its row, in the order of SpecialAction");

// The menu button whose left or right shortcut `key` is, pressed with that click; the lower button
// wins, and its left shortcut before its right one.
void press_button_of(platform::KeyCode key) {
    const model::ButtonTable& buttons = model::menu_buttons();
    // A field without a shortcut never matches, whatever the key.
    const auto matches = [key](platform::KeyCode field) { return field != model::no_shortcut && field == key; };
    for (int n = 0; n < model::button_count; ++n) {
        const platform::MouseButton click = matches(buttons[n].left_shortcut)    ? platform::MouseButton::left
                                            : matches(buttons[n].right_shortcut) ? platform::MouseButton::right
                                                                                 : platform::MouseButton::none;
        if (click != platform::MouseButton::none) {
            tools::press_button(n, click);
            main_loop_state().last_button = -1;
            return;
        }
    }
}

}  // namespace

model::Action special_action(int index) {
    if (index < 0 || index >= settings::special_shortcut_count) return nullptr;
    return special_actions[static_cast<std::size_t>(index)].handler;
}

void handle_key(platform::KeyCode key) {
    const auto& special = settings::keyboard_shortcuts().special_shortcuts;
    const auto bound = std::find(special.begin(), special.end(), key);
    if (bound == special.end()) {
        press_button_of(key);
        return;
    }
    const SpecialActionRow& row = special_actions[static_cast<std::size_t>(bound - special.begin())];
    if (row.handler) {
        if (row.on_operation == abandons) tools::abandon_operation();
        row.handler();
    }
    if (row.shows_modes) {
        display::hide_cursor_and_preview();
        display::draw_button(model::drawing_modes_button, effects::any_mode_on(effects::drawing_modes()));
        display::show_cursor();
    }
}

}  // namespace kelvra::app
