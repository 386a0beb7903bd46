#include "app/menu_actions.h"

#include <algorithm>

#include "app/effect_buttons.h"
#include "app/load_save_flows.h"
#include "colour/menu_colours.h"
#include "dialogs/about_window.h"
#include "dialogs/brush_effects_window.h"
#include "dialogs/copy_to_spare_window.h"
#include "dialogs/keyboard_shortcuts_window.h"
#include "dialogs/paintbrush_menu.h"
#include "dialogs/palette_editor.h"
#include "dialogs/quit_window.h"
#include "dialogs/screen_sizes_window.h"
#include "dialogs/settings_window.h"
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

void select_operation(int n) {
    display::hide_cursor_and_preview();
    tools::start_operation(n);
    display::show_cursor();
}

void scroll_palette(int step, int button) {
    display::MenuBar& bar = display::menu_bar();
    const int offset = std::clamp(bar.palette_offset + step, 0, display::highest_palette_offset());
    if (offset != bar.palette_offset) {
        display::hide_cursor_and_preview();
        bar.palette_offset = offset;
        display::draw_palette();
        display::show_cursor();
    }
    display::release_button(button);
}

// The colour under the mouse in the palette strip, or -1 on a gap or beyond the cells.
int clicked_colour() {
    const platform::Input& in = platform::input();
    const display::MenuBar& bar = display::menu_bar();
    const int a = in.mouse_x - display::palette_strip_x;
    const int b = in.mouse_y - bar.menu_top - 2;
    if (settings::settings().separate_colors && (a % 8 == 7 || b % 4 == 3)) return -1;
    return display::palette_colour_at(in.mouse_x, in.mouse_y);
}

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

void select_freehand() {
    display::hide_cursor_and_preview();
    tools::start_operation(model::freehand_operation_of(model::editing().freehand_kind));
    display::show_cursor();
}

void toggle_freehand_kind() {
    model::EditingState& s = model::editing();
    s.freehand_kind = static_cast<std::uint8_t>((s.freehand_kind + 1) % model::freehand_kind_count);
    display::hide_cursor_and_preview();
    display::draw_button_sprite(model::freehand_button, freehand_sprite(s.freehand_kind));
    tools::start_operation(model::freehand_operation_of(s.freehand_kind));
    display::show_cursor();
}

void select_lines() { select_operation(model::editing().line_kind); }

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

void toggle_curve_kind() {
    model::EditingState& s = model::editing();
    s.curve_kind = static_cast<std::uint8_t>(s.curve_kind == 19 ? 18 : 19);
    display::hide_cursor_and_preview();
    display::draw_button_sprite(model::curve_button, s.curve_kind - 14);
    tools::start_operation(s.curve_kind);
    display::show_cursor();
}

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

void swap_fore_and_back_colours() {
    model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    display::draw_palette_marker(colour::menu_colours().menu_black);
    std::swap(s.fore_colour, s.back_colour);
    display::draw_palette_marker(colour::menu_colours().menu_white);
    display::draw_colour_box();
    display::show_cursor();
    display::release_button(model::pipette_button);
}

void scroll_palette_left() { scroll_palette(-8, model::scroll_left_button); }
void scroll_palette_left_fast() { scroll_palette(-display::menu_bar().palette_cells, model::scroll_left_button); }
void scroll_palette_right() { scroll_palette(8, model::scroll_right_button); }
void scroll_palette_right_fast() { scroll_palette(display::menu_bar().palette_cells, model::scroll_right_button); }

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

void pick_back_colour() {
    const int colour = clicked_colour();
    if (colour < 0) return;
    display::hide_cursor_and_preview();
    model::editing().back_colour = static_cast<std::uint8_t>(colour);
    display::draw_colour_box();
    display::show_cursor();
}

void toggle_menu_bar() {
    display::MenuBar& bar = display::menu_bar();
    display::View& v = display::view();
    const int screen_height = platform::display().screen_height;
    display::hide_cursor_and_preview();
    if (bar.menu_visible) {
        bar.menu_visible = false;
        bar.menu_top = screen_height;
        // The taller views stay inside the picture.
        const int picture_height = model::editing().main_height;
        v.scroll_y = std::clamp(v.scroll_y, 0, std::max(picture_height - screen_height, 0));
        if (v.magnifier_on) {
            const int rows = (screen_height + v.zoom - 1) / v.zoom;
            v.magnifier_scroll_y = std::clamp(v.magnifier_scroll_y, 0, std::max(picture_height - rows, 0));
        }
        display::layout_views();
        display::compute_limits();
        display::redraw_views();
    } else {
        bar.menu_visible = true;
        bar.menu_top = screen_height - display::menu_height;
        display::layout_views();
        display::compute_limits();
        display::draw_menu();
        if (v.magnifier_on) display::redraw_views();
    }
    display::update_paintbrush_position();
    display::show_cursor();
    display::release_button(model::hide_button);
}

void install_button_actions(model::ButtonTable& buttons) {
    buttons[model::freehand_button].left_action = select_freehand;
    buttons[model::freehand_button].right_action = toggle_freehand_kind;
    buttons[model::paintbrush_button].right_action = select_monochrome_brush;
    buttons[model::lines_button].left_action = select_lines;
    buttons[model::lines_button].right_action = toggle_line_kind;
    buttons[model::spray_button].left_action = select_spray;
    buttons[model::curve_button].left_action = select_curve;
    buttons[model::curve_button].right_action = toggle_curve_kind;
    buttons[model::fill_button].left_action = tools::select_flood_fill;
    buttons[model::fill_button].right_action = tools::select_replace_colour;
    buttons[model::fill_button].unpress_action = tools::leave_flood_fill;
    // The polygon, rectangle, circle and gradation buttons, by their left and right operations.
    buttons[model::polylines_button].left_action = select_tool<model::empty_polygon_operation>;
    buttons[model::polylines_button].right_action = select_tool<model::empty_polyform_operation>;
    buttons[model::polyfill_button].left_action = select_tool<model::filled_polygon_operation>;
    buttons[model::polyfill_button].right_action = select_tool<model::filled_polyform_operation>;
    buttons[model::empty_rectangles_button].left_action = select_tool<model::empty_rectangle_operation>;
    buttons[model::empty_rectangles_button].right_action = select_tool<model::empty_rectangle_operation>;
    buttons[model::filled_rectangles_button].left_action = select_tool<model::filled_rectangle_operation>;
    buttons[model::filled_rectangles_button].right_action = select_tool<model::filled_rectangle_operation>;
    buttons[model::empty_circles_button].left_action = select_tool<model::empty_circle_operation>;
    buttons[model::empty_circles_button].right_action = select_tool<model::empty_ellipse_operation>;
    buttons[model::filled_circles_button].left_action = select_tool<model::filled_circle_operation>;
    buttons[model::filled_circles_button].right_action = select_tool<model::filled_ellipse_operation>;
    buttons[model::grad_spheres_button].left_action = select_tool<model::gradation_sphere_operation>;
    buttons[model::grad_spheres_button].right_action = select_tool<model::gradation_ellipse_operation>;
    buttons[model::magnifier_button].left_action = tools::magnifier_on_or_choose_area;
    buttons[model::magnifier_button].unpress_action = tools::leave_magnifier;
    buttons[model::adjust_picture_button].left_action = tools::select_adjust_picture;
    buttons[model::adjust_picture_button].right_action = tools::select_adjust_picture;
    buttons[model::brush_grab_button].left_action = tools::select_brush_grab;
    buttons[model::brush_grab_button].right_action = tools::restore_brush;
    buttons[model::brush_grab_button].unpress_action = tools::leave_brush_grab;
    buttons[model::lasso_button].left_action = tools::select_lasso;
    buttons[model::lasso_button].right_action = tools::restore_brush;
    buttons[model::lasso_button].unpress_action = tools::leave_lasso;
    buttons[model::brush_effects_button].left_action = dialogs::brush_effects_window;
    buttons[model::brush_effects_button].right_action = dialogs::brush_effects_window;
    buttons[model::pipette_button].left_action = tools::select_pipette;
    buttons[model::pipette_button].unpress_action = tools::leave_pipette;
    buttons[model::pipette_button].right_action = swap_fore_and_back_colours;
    buttons[model::screen_size_button].left_action = dialogs::screen_sizes_window;
    buttons[model::screen_size_button].right_action = safety_resolution;
    buttons[model::spare_page_button].left_action = jump_to_spare_page;
    buttons[model::spare_page_button].right_action = dialogs::copy_to_spare_window;
    buttons[model::clear_button].left_action = tools::clear_page;
    buttons[model::clear_button].right_action = tools::clear_page_with_back_colour;
    buttons[model::undo_button].left_action = tools::undo_command;
    buttons[model::undo_button].right_action = tools::redo_command;
    buttons[model::kill_button].left_action = tools::kill_page_command;
    buttons[model::kill_button].right_action = tools::kill_page_command;
    buttons[model::save_button].left_action = save_picture;
    buttons[model::save_button].right_action = quick_save;
    buttons[model::load_button].left_action = load_picture;
    buttons[model::load_button].right_action = reload_picture;
    buttons[model::settings_button].left_action = dialogs::settings_window;
    buttons[model::settings_button].right_action = dialogs::keyboard_shortcuts_window;
    buttons[model::palette_editor_button].left_action = dialogs::palette_editor;
    buttons[model::scroll_left_button].left_action = scroll_palette_left;
    buttons[model::scroll_left_button].right_action = scroll_palette_left_fast;
    buttons[model::scroll_right_button].left_action = scroll_palette_right;
    buttons[model::scroll_right_button].right_action = scroll_palette_right_fast;
    buttons[model::palette_button].left_action = pick_fore_colour;
    buttons[model::palette_button].right_action = pick_back_colour;
    buttons[model::grad_rectangles_button].left_action = ui::not_available_window;
    buttons[model::grad_rectangles_button].right_action = ui::not_available_window;
    buttons[model::text_button].left_action = ui::not_available_window;
    buttons[model::text_button].right_action = ui::not_available_window;
    buttons[model::magnifier_button].right_action = dialogs::zoom_factors_window;
    buttons[model::help_button].left_action = dialogs::about_window;
    buttons[model::help_button].right_action = dialogs::statistics_window;
    buttons[model::quit_button].left_action = dialogs::quit_action;
    buttons[model::quit_button].right_action = dialogs::quit_action;
    buttons[model::hide_button].left_action = toggle_menu_bar;
    buttons[model::hide_button].right_action = toggle_menu_bar;
    install_effect_buttons(buttons);
}

}  // namespace kelvra::app
