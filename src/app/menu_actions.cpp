/*
 * Gives each button of the menu bar its left-click, right-click and release functions, through one
 * constant table that install_button_actions copies into the live button table. Functions defined
 * here change the shared editing, menu bar or view state; the others come from the tools, dialogs
 * and file flows. Those that draw here first hide the cursor and the preview, then change state
 * and draw, and show the cursor last. The kind last chosen for freehand, lines and curve stays in
 * the editing state, so a left click starts it again and a right click moves to the next.
 */
#include "app/menu_actions.h"

#include <algorithm>
#include <array>

#include "app/load_save_flows.h"
#include "colour/menu_colours.h"
#include "dialogs/about_window.h"
#include "dialogs/brush_effects_window.h"
#include "dialogs/copy_to_spare_window.h"
#include "dialogs/drawing_modes_window.h"
#include "dialogs/gradation_menu.h"
#include "dialogs/keyboard_shortcuts_window.h"
#include "dialogs/paintbrush_menu.h"
#include "dialogs/palette_editor.h"
#include "dialogs/palettes_window.h"
#include "dialogs/quit_window.h"
#include "dialogs/screen_sizes_window.h"
#include "dialogs/settings_window.h"
#include "dialogs/spray_menu.h"
#include "dialogs/statistics_window.h"
#include "dialogs/zoom_factors_window.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "pages/copy_to_spare.h"
#include "pages/spare_page.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "tools/adjust_picture_operation.h"
#include "tools/brush_operations.h"
#include "tools/button_press.h"
#include "tools/fill_operations.h"
#include "tools/magnifier_operation.h"
#include "tools/operation_engine.h"
#include "tools/page_commands.h"
#include "tools/pipette_operation.h"
#include "ui/message_boxes.h"

namespace kelvra::app {

namespace {

// The file selector's place goes with its page.
void jump_to_spare_page() {
    files::exchange_selector_place(files::selector_state().spare);
    pages::exchange_pages();
}

// Wraps the start of an operation in the hide and show of the cursor, so the old operation's
// preview is gone before the new one takes over. Actions that must also draw a sprite do the same
// steps themselves, to keep that drawing inside the same pair.
void select_operation(int n) {
    display::hide_cursor_and_preview();
    tools::start_operation(n);
    display::show_cursor();
}

// Moves the first colour shown by step, held between 0 and the highest offset: from offset 4 a
// step of -8 gives 0, not -4. The strip is drawn again only when the offset really changed.
void scroll_palette(int step, int button) {
    display::MenuBar& bar = display::menu_bar();
    const int offset = std::clamp(bar.palette_offset + step, 0, display::highest_palette_offset());
    if (offset != bar.palette_offset) {
        display::hide_cursor_and_preview();
        bar.palette_offset = offset;
        display::draw_palette();
        display::show_cursor();
    }
    // Released even when nothing moved, so that a click at either end of the strip does not leave
    // the button pressed.
    display::release_button(button);
}

// The colour under the mouse in the palette strip, or -1 on a gap or beyond the cells.
int clicked_colour() {
    const platform::Input& in = platform::input();
    const display::MenuBar& bar = display::menu_bar();
    const int a = in.mouse_x - display::palette_strip_x;
    // The strip's cells begin two rows below the top of the menu bar, so b counts from the first
    // row of cells.
    const int b = in.mouse_y - bar.menu_top - 2;
    // Cells lie 8 columns by 4 rows apart, and with separate colours the last column and row of
    // each are the gap. For example a = 14, b = 2 is inside a cell, while a = 15 (15 % 8 = 7) or b
    // = 3 gives -1.
    if (settings::settings().separate_colors && (a % 8 == 7 || b % 4 == 3)) return -1;
    return display::palette_colour_at(in.mouse_x, in.mouse_y);
}

// Goes to video mode 0 with the magnifier button released beforehand. The menu and the views are
// drawn after the switch because they have to fit the new mode's screen.
void safety_resolution() {
    display::hide_cursor_and_preview();
    display::release_button(model::magnifier_button);
    display::switch_video_mode(0);
    display::draw_menu();
    display::redraw_views();
    display::release_button(model::screen_size_button);
    display::show_cursor();
}

// The skin keeps the pixel-perfect kind's sprite after the nine of the first layout.
int freehand_sprite(int kind) { return kind == model::pixel_perfect_freehand_kind ? 9 : kind; }

}  // namespace

// Starts the freehand kind chosen last without changing it. The kind is a small index, which
// freehand_operation_of turns into an operation number, unlike line_kind and curve_kind, which
// hold operation numbers themselves.
void select_freehand() {
    display::hide_cursor_and_preview();
    tools::start_operation(model::freehand_operation_of(model::editing().freehand_kind));
    display::show_cursor();
}

// Takes the next kind, the last one wrapping to 0 through the modulo, then shows its sprite and
// starts its operation at once. The kind is stored first because both the sprite and the operation
// are derived from it.
void toggle_freehand_kind() {
    model::EditingState& s = model::editing();
    s.freehand_kind = static_cast<std::uint8_t>((s.freehand_kind + 1) % model::freehand_kind_count);
    display::hide_cursor_and_preview();
    display::draw_button_sprite(model::freehand_button, freehand_sprite(s.freehand_kind));
    tools::start_operation(model::freehand_operation_of(s.freehand_kind));
    display::show_cursor();
}

void select_lines() { select_operation(model::editing().line_kind); }

// Goes round the operation numbers 3, 4, 5 and back to 3. The sprite follows from the same number
// plus 3, so the three kinds use sprites 6, 7 and 8; a new line operation outside this run would
// break both sums.
void toggle_line_kind() {
    model::EditingState& s = model::editing();
    s.line_kind = static_cast<std::uint8_t>(s.line_kind == 5 ? 3 : s.line_kind + 1);
    display::hide_cursor_and_preview();
    display::draw_button_sprite(model::lines_button, s.line_kind + 3);
    tools::start_operation(s.line_kind);
    display::show_cursor();
}

void select_spray() { select_operation(model::spray_operation); }

void select_curve() { select_operation(model::editing().curve_kind); }

// Alternates between operations 18 and 19, whose sprites are 18 - 14 = 4 and 19 - 14 = 5, just
// before those of the lines button.
void toggle_curve_kind() {
    model::EditingState& s = model::editing();
    s.curve_kind = static_cast<std::uint8_t>(s.curve_kind == 19 ? 18 : 19);
    display::hide_cursor_and_preview();
    display::draw_button_sprite(model::curve_button, s.curve_kind - 14);
    tools::start_operation(s.curve_kind);
    display::show_cursor();
}

// The button table holds plain functions without arguments, so the operation number is a template
// argument: each number makes a function of its own whose address can stand in a row.
template <int Operation>
void select_tool() {
    select_operation(Operation);
}

// While flood fill, replace colour or the pipette forces the point paintbrush, the choice waits
// in its slot.
void select_monochrome_brush() {
    display::hide_cursor_and_preview();
    model::set_paintbrush_kind(model::paintbrush_monochrome_brush);
    display::draw_paintbrush_icon();
    display::show_cursor();
    display::release_button(model::paintbrush_button);
}

// The marker is drawn with a colour only, its place coming from the current fore colour. It is
// therefore painted black before the swap and white after it; with both after the swap, the old
// mark would stay on the strip.
void swap_fore_and_back_colours() {
    model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    display::draw_palette_marker(colour::menu_colours().menu_black);
    std::swap(s.fore_colour, s.back_colour);
    display::draw_palette_marker(colour::menu_colours().menu_white);
    display::draw_colour_box();
    display::show_cursor();
    // This is the right click of the pipette button, and it starts no operation, so the button is
    // released again.
    display::release_button(model::pipette_button);
}

void scroll_palette_left() { scroll_palette(-8, model::scroll_left_button); }
// The fast scrolls move by as many colours as the strip has cells, a whole strip at a time, where
// the plain ones move by 8. scroll_palette cuts either step short at the ends.
void scroll_palette_left_fast() { scroll_palette(-display::menu_bar().palette_cells, model::scroll_left_button); }
void scroll_palette_right() { scroll_palette(8, model::scroll_right_button); }
void scroll_palette_right_fast() { scroll_palette(display::menu_bar().palette_cells, model::scroll_right_button); }

// A click on a gap returns before the cursor is hidden, so hide and show stay paired. As in the
// swap, the old mark is wiped while fore_colour still holds the old colour.
void pick_fore_colour() {
    const int colour = clicked_colour();
    if (colour < 0) return;
    display::hide_cursor_and_preview();
    display::draw_palette_marker(colour::menu_colours().menu_black);
    model::editing().fore_colour = static_cast<std::uint8_t>(colour);
    display::draw_palette_marker(colour::menu_colours().menu_white);
    display::draw_colour_box();
    display::show_cursor();
}

// Needs no marker drawing, since the marker on the strip belongs to the fore colour; only the
// colour box changes.
void pick_back_colour() {
    const int colour = clicked_colour();
    if (colour < 0) return;
    display::hide_cursor_and_preview();
    model::editing().back_colour = static_cast<std::uint8_t>(colour);
    display::draw_colour_box();
    display::show_cursor();
}

// Hides or shows the menu bar. The visible flag, menu_top and the scroll positions are set before
// layout_views and compute_limits, which come before any drawing, so that the views are drawn with
// the new layout.
void toggle_menu_bar() {
    display::MenuBar& bar = display::menu_bar();
    display::View& v = display::view();
    const int screen_height = platform::display().screen_height;
    display::hide_cursor_and_preview();
    if (bar.menu_visible) {
        bar.menu_visible = false;
        // With the menu's top at the screen height, each row of the screen lies above it and
        // counts as picture.
        bar.menu_top = screen_height;
        // The taller views stay inside the picture.
        const int picture_height = model::editing().main_height;
        // A taller view shows more rows, so an offset near the bottom may now reach past the
        // picture: with 400 picture rows and a 200-row screen, 230 becomes 200. The inner max
        // keeps the upper bound at 0 for a picture shorter than the screen, since clamp needs its
        // bounds in order.
        v.scroll_y = std::clamp(v.scroll_y, 0, std::max(picture_height - screen_height, 0));
        if (v.magnifier_on) {
            // Rounded up, so a row only partly visible counts too: 200 screen rows at zoom 6 give
            // (200 + 5) / 6 = 34 picture rows. The zoom must not be 0 while the magnifier is on.
            const int rows = (screen_height + v.zoom - 1) / v.zoom;
            v.magnifier_scroll_y = std::clamp(v.magnifier_scroll_y, 0, std::max(picture_height - rows, 0));
        }
        display::layout_views();
        display::compute_limits();
        display::redraw_views();
    } else {
        bar.menu_visible = true;
        // No clamping is needed this way round: the views become shorter, so an offset that was in
        // range stays in range.
        bar.menu_top = screen_height - display::menu_height;
        display::layout_views();
        display::compute_limits();
        display::draw_menu();
        if (v.magnifier_on) display::redraw_views();
    }
    // The paintbrush position is worked out again because the scroll positions and limits it
    // depends on may have changed.
    display::update_paintbrush_position();
    display::show_cursor();
    display::release_button(model::hide_button);
}

namespace {

// What a button's clicks and its release run; null where a click does nothing of its own.
struct ButtonActions {
    // The button's index in the button table. It must equal the row's own place, which
    // buttons_in_order checks.
    int button;
    model::Action left;
    model::Action right;
    // Null for the rows that give only two actions: releasing those buttons runs nothing.
    model::Action unpress = nullptr;
};

using namespace model;

// Every button of the menu bar, in the button table's order.
constexpr std::array<ButtonActions, button_count> button_actions{{
    {paintbrush_button, dialogs::paintbrush_menu, select_monochrome_brush},
    {adjust_picture_button, tools::select_adjust_picture, tools::select_adjust_picture},
    {freehand_button, select_freehand, toggle_freehand_kind},
    {curve_button, select_curve, toggle_curve_kind},
    {lines_button, select_lines, toggle_line_kind},
    {spray_button, select_spray, dialogs::spray_menu},
    {fill_button, tools::select_flood_fill, tools::select_replace_colour, tools::leave_flood_fill},
    {polylines_button, select_tool<empty_polygon_operation>, select_tool<empty_polyform_operation>},
    {polyfill_button, select_tool<filled_polygon_operation>, select_tool<filled_polyform_operation>},
    {empty_rectangles_button, select_tool<empty_rectangle_operation>, select_tool<empty_rectangle_operation>},
    {filled_rectangles_button, select_tool<filled_rectangle_operation>, select_tool<filled_rectangle_operation>},
    {empty_circles_button, select_tool<empty_circle_operation>, select_tool<empty_ellipse_operation>},
    {filled_circles_button, select_tool<filled_circle_operation>, select_tool<filled_ellipse_operation>},
    {grad_rectangles_button, ui::not_available_window, ui::not_available_window},
    {gradation_button, dialogs::gradation_menu, dialogs::gradation_menu},
    {grad_spheres_button, select_tool<gradation_sphere_operation>, select_tool<gradation_ellipse_operation>},
    {brush_grab_button, tools::select_brush_grab, tools::restore_brush, tools::leave_brush_grab},
    {lasso_button, tools::select_lasso, tools::restore_brush, tools::leave_lasso},
    {brush_effects_button, dialogs::brush_effects_window, dialogs::brush_effects_window},
    {drawing_modes_button, dialogs::drawing_modes_window, dialogs::drawing_modes_window},
    {text_button, ui::not_available_window, ui::not_available_window},
    {magnifier_button, tools::magnifier_on_or_choose_area, dialogs::zoom_factors_window, tools::leave_magnifier},
    {pipette_button, tools::select_pipette, swap_fore_and_back_colours, tools::leave_pipette},
    {screen_size_button, dialogs::screen_sizes_window, safety_resolution},
    {spare_page_button, jump_to_spare_page, dialogs::copy_to_spare_window},
    {save_button, save_picture, quick_save},
    {load_button, load_picture, reload_picture},
    {settings_button, dialogs::settings_window, dialogs::keyboard_shortcuts_window},
    {clear_button, tools::clear_page, tools::clear_page_with_back_colour},
    {help_button, dialogs::about_window, dialogs::statistics_window},
    {undo_button, tools::undo_command, tools::redo_command},
    {kill_button, tools::kill_page_command, tools::kill_page_command},
    {quit_button, dialogs::quit_action, dialogs::quit_action},
    {palette_editor_button, dialogs::palette_editor, dialogs::palettes_window},
    {scroll_left_button, scroll_palette_left, scroll_palette_left_fast},
    {scroll_right_button, scroll_palette_right, scroll_palette_right_fast},
    {palette_button, pick_fore_colour, pick_back_colour},
    {hide_button, toggle_menu_bar, toggle_menu_bar},
}};

// Compares each row's button with its index. The array's size is fixed, so a forgotten row leaves
// a zero-filled one at the end, whose button 0 does not match its place; swapped rows fail as
// well.
constexpr bool buttons_in_order() {
    for (std::size_t i = 0; i < button_actions.size(); ++i)
        if (button_actions[i].button != static_cast<int>(i)) return false;
    return true;
}
// Checked while compiling, so a button added without its row, or in the wrong place, stops the
// build.
static_assert(buttons_in_order(), "every menu button has its row, in the button table's order");

}  // namespace

// Overwrites the three actions of each button and leaves its other fields alone. start_up calls it
// after build_button_table, and before the first button is pressed.
void install_button_actions(model::ButtonTable& buttons) {
    for (const ButtonActions& row : button_actions) {
        model::MenuButton& b = buttons[static_cast<std::size_t>(row.button)];
        b.left_action = row.left;
        b.right_action = row.right;
        b.unpress_action = row.unpress;
    }
}

}  // namespace kelvra::app
