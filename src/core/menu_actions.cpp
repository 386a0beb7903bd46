/*
 * Supplies what the menu buttons do and enters it in the button table. An action usually hides the
 * cursor, changes the editing state, the view or the menu bar, redraws what depends on it and
 * shows the cursor again. Tool actions end in start_operation and leave their button pressed,
 * while several one-shot commands finish with release_button so that the button comes up again.
 * Releasing a button also runs its unpress action, which is how the magnifier is left. The
 * freehand, line and curve kinds are themselves operation numbers, so the stored kind is both the
 * tool's setting and what gets started.
 */
#include "core/menu_actions.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "colour/palette_editor.h"
#include "core/editing_state.h"
#include "core/operation_engine.h"
#include "core/operation_numbers.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "drawing/adjust_picture_operation.h"
#include "drawing/brush_operations.h"
#include "drawing/fill_operations.h"
#include "drawing/pipette_operation.h"
#include "effects/brush_effects_window.h"
#include "effects/effect_buttons.h"
#include "effects/paintbrush_menu.h"
#include "files/load_save_flows.h"
#include "files/selector_state.h"
#include "pages/copy_to_spare.h"
#include "pages/page_commands.h"
#include "pages/spare_page.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
#include "ui/keyboard_shortcuts_window.h"
#include "ui/message_boxes.h"
#include "ui/screen_sizes_window.h"
#include "ui/zoom_factors_window.h"

namespace kelvra::core {

namespace {

// The file selector's place goes with its page.
void jump_to_spare_page() {
    // Both exchanges belong together: with only one of them, the selector's place would belong to
    // the other page.
    files::exchange_selector_place(files::selector_state().spare);
    pages::exchange_pages();
}

// Starts an operation with the cursor off the screen, so that whatever the start draws does not
// mix with the cursor or its preview.
void select_operation(int n) {
    display::hide_cursor_and_preview();
    start_operation(n);
    display::show_cursor();
}

void scroll_palette(int step, int button) {
    display::MenuBar& bar = display::menu_bar();
    // A step past either end is cut to the end: offset 4 with step -8 gives 0, not -4.
    const int offset = std::clamp(bar.palette_offset + step, 0, display::highest_palette_offset());
    // At the end of the palette nothing has moved, so the redraw is skipped.
    if (offset != bar.palette_offset) {
        display::hide_cursor_and_preview();
        bar.palette_offset = offset;
        display::draw_palette();
        display::show_cursor();
    }
    // Outside the test above, so the button comes up even when the palette could not scroll.
    release_button(button);
}

// The colour under the mouse in the palette strip, or -1 on a gap or beyond the cells.
int clicked_colour() {
    const platform::Input& in = platform::input();
    const display::MenuBar& bar = display::menu_bar();
    const int a = in.mouse_x - display::palette_strip_x;
    // The palette button starts 2 pixels below the top of the menu, so b counts from the first row
    // of cells.
    const int b = in.mouse_y - bar.menu_top - 2;
    // With separated colours a cell takes 8 by 4 pixels, of which the last column and the last row
    // are the gap: a = 15 gives 15 % 8 = 7 and picks nothing, a = 16 is the first column of the
    // next cell.
    if (settings::settings().separate_colors && (a % 8 == 7 || b % 4 == 3)) return -1;
    return display::palette_colour_at(in.mouse_x, in.mouse_y);
}

void safety_resolution() {
    display::hide_cursor_and_preview();
    // If the magnifier button is pressed, its release runs leave_magnifier, so the magnifier is
    // off before the video mode changes under it.
    release_button(magnifier_button);
    display::switch_video_mode(0);
    display::draw_menu();
    display::redraw_views();
    release_button(screen_size_button);
    display::show_cursor();
}

}  // namespace

// freehand_kind goes straight to start_operation, so the left click resumes whichever variant the
// right click chose last.
void select_freehand() {
    display::hide_cursor_and_preview();
    start_operation(editing().freehand_kind);
    display::show_cursor();
}

void toggle_freehand_kind() {
    EditingState& s = editing();
    // Steps through 0, 1, 2 and back to 0; the same number selects the button's sprite and the
    // operation.
    s.freehand_kind = static_cast<std::uint8_t>((s.freehand_kind + 1) % 3);
    display::hide_cursor_and_preview();
    display::draw_button_sprite(freehand_button, s.freehand_kind);
    start_operation(s.freehand_kind);
    display::show_cursor();
}

void select_lines() { select_operation(editing().line_kind); }

void toggle_line_kind() {
    EditingState& s = editing();
    // Runs 3, 4, 5 and back to 3. These are operation numbers, so the range must stay in step with
    // the operation table.
    s.line_kind = static_cast<std::uint8_t>(s.line_kind == 5 ? 3 : s.line_kind + 1);
    display::hide_cursor_and_preview();
    // Kinds 3 to 5 use sprites 6 to 8, which follow those of the freehand and curve buttons.
    display::draw_button_sprite(lines_button, s.line_kind + 3);
    start_operation(s.line_kind);
    display::show_cursor();
}

void select_spray() { select_operation(spray_operation); }

void select_curve() { select_operation(editing().curve_kind); }

void toggle_curve_kind() {
    EditingState& s = editing();
    // Any value other than 19 becomes 19, so the kind flips between 18 and 19.
    s.curve_kind = static_cast<std::uint8_t>(s.curve_kind == 19 ? 18 : 19);
    display::hide_cursor_and_preview();
    // Kind 18 gives sprite 4 and kind 19 gives sprite 5.
    display::draw_button_sprite(curve_button, s.curve_kind - 14);
    start_operation(s.curve_kind);
    display::show_cursor();
}

// The button table holds functions without arguments, so each operation number gets an instance of
// its own.
template <int Operation>
void select_tool() {
    select_operation(Operation);
}

// While flood fill, replace colour or the pipette forces the point paintbrush, the choice waits
// in its slot.
void select_monochrome_brush() {
    display::hide_cursor_and_preview();
    effects::set_paintbrush_kind(paintbrush_monochrome_brush);
    display::draw_paintbrush_icon();
    display::show_cursor();
    // press_button_running marks the button as pressed before it calls the action, so a command
    // that does not stay active has to release it itself.
    release_button(paintbrush_button);
}

namespace {

// From the zoom factors window the area is always chosen with a click.
void magnify_or_choose_area(bool from_window) {
    display::View& v = display::view();
    // A second press switches off: releasing the button runs leave_magnifier, whether the area is
    // still being chosen or the magnifier is already on.
    if (editing().current_operation == magnifier_area_operation || v.magnifier_on) {
        release_button(magnifier_button);
        return;
    }
    // Reached only with the magnifier off, so the position kept here is that of the plain main
    // view and a repeated press cannot overwrite it.
    v.saved_scroll_x = v.scroll_x;
    v.saved_scroll_y = v.scroll_y;
    const platform::Input& in = platform::input();
    // Over the picture the button can only have been pressed with its shortcut.
    const bool over_picture = in.mouse_y < display::menu_bar().menu_top;
    display::hide_cursor_and_preview();
    // Only a shortcut pressed over the picture, with fast zoom set, magnifies at the mouse at
    // once. A click on the button has the mouse on the menu, where there is no picture position to
    // take.
    if (settings::settings().fast_zoom && over_picture && !from_window)
        display::magnifier_on_at(in.mouse_x, in.mouse_y);
    else
        start_operation(magnifier_area_operation);
    display::show_cursor();
}

void choose_magnifier_area_from_window() { magnify_or_choose_area(true); }

}  // namespace

void magnifier_on_or_choose_area() { magnify_or_choose_area(false); }

void leave_magnifier() {
    // An unpress action runs while press_button has the cursor hidden.
    display::with_cursor_hidden([] {
        // While the area is still being chosen, that choice is the current operation and has to
        // give way to the tool used before. Once the magnifier is on, the drawing operation stays
        // as it is.
        if (editing().current_operation == magnifier_area_operation) return_to_previous_operation();
        display::magnifier_off();
    });
}

// Goes through the same steps as a real press, such as releasing other temporary tools and marking
// the button, but with this action instead of the left one from the table.
void press_magnifier_button_from_window() { press_button_running(magnifier_button, choose_magnifier_area_from_window); }

void swap_fore_and_back_colours() {
    EditingState& s = editing();
    display::hide_cursor_and_preview();
    // The marker follows the fore colour, so it is drawn in black before the swap and in white
    // after it.
    display::draw_palette_marker(colour::menu_colours().menu_black);
    std::swap(s.fore_colour, s.back_colour);
    display::draw_palette_marker(colour::menu_colours().menu_white);
    display::draw_colour_box();
    display::show_cursor();
    // When the swap came from a press of the pipette button, the release also runs
    // drawing::leave_pipette, as the button is marked pressed by then. When the button is not
    // pressed, the call does nothing.
    release_button(pipette_button);
}

// The plain buttons move by 8 colours, the fast ones by as many cells as the strip shows, so that
// a fast step brings up a whole new strip unless an end of the palette stops it.
void scroll_palette_left() { scroll_palette(-8, scroll_left_button); }
void scroll_palette_left_fast() { scroll_palette(-display::menu_bar().palette_cells, scroll_left_button); }
void scroll_palette_right() { scroll_palette(8, scroll_right_button); }
void scroll_palette_right_fast() { scroll_palette(display::menu_bar().palette_cells, scroll_right_button); }

void pick_fore_colour() {
    const int colour = clicked_colour();
    // A gap or a place beyond the cells leaves the colour alone, before anything is hidden or
    // redrawn.
    if (colour < 0) return;
    display::hide_cursor_and_preview();
    display::draw_palette_marker(colour::menu_colours().menu_black);
    editing().fore_colour = static_cast<std::uint8_t>(colour);
    display::draw_palette_marker(colour::menu_colours().menu_white);
    display::draw_colour_box();
    display::show_cursor();
}

// No marker is redrawn here: the one in the palette strip belongs to the fore colour, and the back
// colour shows in the colour box.
void pick_back_colour() {
    const int colour = clicked_colour();
    if (colour < 0) return;
    display::hide_cursor_and_preview();
    editing().back_colour = static_cast<std::uint8_t>(colour);
    display::draw_colour_box();
    display::show_cursor();
}

// Hides or shows the menu by moving menu_top, the line where the picture area ends and from which
// button positions are counted. The view limits and the paintbrush position are worked out again
// after that move, since they depend on it.
void toggle_menu_bar() {
    display::MenuBar& bar = display::menu_bar();
    display::View& v = display::view();
    const int screen_height = platform::display().screen_height;
    display::hide_cursor_and_preview();
    if (bar.menu_visible) {
        bar.menu_visible = false;
        // With the top at the bottom edge of the screen, the views get the full height and no
        // mouse position falls on a button.
        bar.menu_top = screen_height;
        // The taller views stay inside the picture.
        const int picture_height = editing().main_height;
        // A picture 400 high on a screen of 240 may start at 160 at most, so a scroll_y of 190
        // that was valid above the menu becomes 160. A picture lower than the screen starts at 0.
        v.scroll_y = std::clamp(v.scroll_y, 0, std::max(picture_height - screen_height, 0));
        if (v.magnifier_on) {
            // Rounded up so that a partly visible row counts: 200 screen lines at zoom 3 give 202
            // / 3 = 67 rows, not 66.
            const int rows = (screen_height + v.zoom - 1) / v.zoom;
            v.magnifier_scroll_y = std::clamp(v.magnifier_scroll_y, 0, std::max(picture_height - rows, 0));
        }
        display::layout_views();
        display::compute_limits();
        display::redraw_views();
    } else {
        bar.menu_visible = true;
        // Showing the menu makes the views shorter, so a scroll position that was inside the
        // picture stays inside and needs no clamping.
        bar.menu_top = screen_height - display::menu_height;
        display::layout_views();
        display::compute_limits();
        display::draw_menu();
        if (v.magnifier_on) display::redraw_views();
    }
    display::update_paintbrush_position();
    display::show_cursor();
    release_button(hide_button);
}

// Called by build_button_table after the rows are filled in. A side with no action here can still
// be pressed, since press_button_running tests the action before it calls it.
void install_button_actions(ButtonTable& buttons) {
    buttons[freehand_button].left_action = select_freehand;
    buttons[freehand_button].right_action = toggle_freehand_kind;
    buttons[paintbrush_button].right_action = select_monochrome_brush;
    buttons[lines_button].left_action = select_lines;
    buttons[lines_button].right_action = toggle_line_kind;
    buttons[spray_button].left_action = select_spray;
    buttons[curve_button].left_action = select_curve;
    buttons[curve_button].right_action = toggle_curve_kind;
    buttons[fill_button].left_action = drawing::select_flood_fill;
    buttons[fill_button].right_action = drawing::select_replace_colour;
    // Runs whenever the pressed button is released, so also when another tool of the family takes
    // over.
    buttons[fill_button].unpress_action = drawing::leave_flood_fill;
    // The polygon, rectangle, circle and gradation buttons, by their left and right operations.
    buttons[polylines_button].left_action = select_tool<empty_polygon_operation>;
    buttons[polylines_button].right_action = select_tool<empty_polyform_operation>;
    buttons[polyfill_button].left_action = select_tool<filled_polygon_operation>;
    buttons[polyfill_button].right_action = select_tool<filled_polyform_operation>;
    buttons[empty_rectangles_button].left_action = select_tool<empty_rectangle_operation>;
    buttons[empty_rectangles_button].right_action = select_tool<empty_rectangle_operation>;
    buttons[filled_rectangles_button].left_action = select_tool<filled_rectangle_operation>;
    buttons[filled_rectangles_button].right_action = select_tool<filled_rectangle_operation>;
    buttons[empty_circles_button].left_action = select_tool<empty_circle_operation>;
    buttons[empty_circles_button].right_action = select_tool<empty_ellipse_operation>;
    buttons[filled_circles_button].left_action = select_tool<filled_circle_operation>;
    buttons[filled_circles_button].right_action = select_tool<filled_ellipse_operation>;
    buttons[grad_spheres_button].left_action = select_tool<gradation_sphere_operation>;
    buttons[grad_spheres_button].right_action = select_tool<gradation_ellipse_operation>;
    // The left action both opens and closes; closing works through the unpress action on the next
    // line, so the two belong together.
    buttons[magnifier_button].left_action = magnifier_on_or_choose_area;
    buttons[magnifier_button].unpress_action = leave_magnifier;
    buttons[adjust_picture_button].left_action = drawing::select_adjust_picture;
    buttons[adjust_picture_button].right_action = drawing::select_adjust_picture;
    buttons[brush_grab_button].left_action = drawing::select_brush_grab;
    // Brush grab and lasso share the right click, which restores the brush, but each has its own
    // way out.
    buttons[brush_grab_button].right_action = drawing::restore_brush;
    buttons[brush_grab_button].unpress_action = drawing::leave_brush_grab;
    buttons[lasso_button].left_action = drawing::select_lasso;
    buttons[lasso_button].right_action = drawing::restore_brush;
    buttons[lasso_button].unpress_action = drawing::leave_lasso;
    buttons[brush_effects_button].left_action = effects::brush_effects_window;
    buttons[brush_effects_button].right_action = effects::brush_effects_window;
    buttons[pipette_button].left_action = drawing::select_pipette;
    buttons[pipette_button].unpress_action = drawing::leave_pipette;
    buttons[pipette_button].right_action = swap_fore_and_back_colours;
    buttons[screen_size_button].left_action = ui::screen_sizes_window;
    buttons[screen_size_button].right_action = safety_resolution;
    buttons[spare_page_button].left_action = jump_to_spare_page;
    buttons[spare_page_button].right_action = pages::copy_to_spare_window;
    buttons[clear_button].left_action = pages::clear_page;
    buttons[clear_button].right_action = pages::clear_page_with_back_colour;
    buttons[undo_button].left_action = pages::undo_command;
    buttons[undo_button].right_action = pages::redo_command;
    buttons[kill_button].left_action = pages::kill_page_command;
    buttons[kill_button].right_action = pages::kill_page_command;
    buttons[save_button].left_action = files::save_picture;
    buttons[save_button].right_action = files::quick_save;
    buttons[load_button].left_action = files::load_picture;
    buttons[load_button].right_action = files::reload_picture;
    buttons[settings_button].left_action = settings::settings_window;
    buttons[settings_button].right_action = ui::keyboard_shortcuts_window;
    buttons[palette_editor_button].left_action = colour::palette_editor;
    buttons[scroll_left_button].left_action = scroll_palette_left;
    buttons[scroll_left_button].right_action = scroll_palette_left_fast;
    buttons[scroll_right_button].left_action = scroll_palette_right;
    buttons[scroll_right_button].right_action = scroll_palette_right_fast;
    buttons[palette_button].left_action = pick_fore_colour;
    buttons[palette_button].right_action = pick_back_colour;
    buttons[grad_rectangles_button].left_action = ui::not_available_window;
    buttons[grad_rectangles_button].right_action = ui::not_available_window;
    buttons[text_button].left_action = ui::not_available_window;
    buttons[text_button].right_action = ui::not_available_window;
    buttons[magnifier_button].right_action = ui::zoom_factors_window;
    buttons[help_button].left_action = ui::about_window;
    buttons[help_button].right_action = ui::statistics_window;
    buttons[quit_button].left_action = ui::quit_action;
    buttons[quit_button].right_action = ui::quit_action;
    buttons[hide_button].left_action = toggle_menu_bar;
    buttons[hide_button].right_action = toggle_menu_bar;
    // Comes last, so an entry it assigns replaces one set above.
    effects::install_effect_buttons(buttons);
}

}  // namespace kelvra::core
