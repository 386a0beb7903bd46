/*
 * Edits the shade tables in a modal window. The changes go straight into the shared drawing modes,
 * so the window by itself cannot take them back: shade_menu_action copies all the tables first and
 * restores them unless the window ends with OK. In the event loop, an action either leaves the
 * switch and has the whole editor redrawn, or continues past that redraw when nothing has changed
 * or it has drawn for itself. Undo keeps one earlier state of the current table's cells.
 */
#include "dialogs/shade_window.h"

#include <algorithm>
#include <utility>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "dialogs/palette_grid_drag.h"
#include "dialogs/quick_shade_window.h"
#include "display/cursor.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "effects/shade_cells.h"
#include "effects/shade_remaps.h"
#include "model/editing_state.h"
#include "display/number_text.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// The values repeat the order in which shade_menu adds its controls: palette block, scroller, cell
// area, first button row, step field, last button row. Event 0 is no control and may carry a key.
enum Control {
    palette_grid = 1,
    table_scroller,
    cell_area,
    cancel,
    ok,
    copy_table,
    paste_table,
    insert,
    remove,
    blank,
    reverse,
    swap,
    disable,
    enable,
    step_field,
    undo,
    clear_table,
    mode_button,
};

constexpr platform::KeyCode vk_page_up = 0x21, vk_page_down = 0x22;
constexpr platform::KeyCode vk_left = 0x25, vk_up = 0x26, vk_right = 0x27, vk_down = 0x28;
constexpr platform::KeyCode vk_insert = 0x2D, vk_delete = 0x2E;

constexpr int cells_x = 8, cells_y = 127;
constexpr int preview_x = 224, preview_y = 35, preview_width = 64, preview_height = 48;
constexpr int step_digits = 3;

// Controls 4 to 14, after the grid, the scroller and the cell area.
constexpr ButtonRow buttons[] = {
    {207, 17, 51, 14, "Cancel", 0, ui::vk_escape},
    {261, 17, 43, 14, "OK", 0, ui::vk_return},
    {206, 87, 27, 14, "Cpy", 1, 'C'},
    {234, 87, 43, 14, "Paste", 1, 'P'},
    {6, 107, 27, 14, "Ins", 0, vk_insert},
    {38, 107, 27, 14, "Del", 0, vk_delete},
    {66, 107, 43, 14, "Blank", 1, 'B'},
    {110, 107, 27, 14, "Inv", 1, 'I'},
    {138, 107, 27, 14, "Swp", 1, 'S'},
    {274, 133, 27, 14, "Set", 3, 'T'},
    {274, 148, 27, 14, "Clr", 3, 'R'},
};
// Controls 16 to 18, after the step field.
constexpr ButtonRow last_buttons[] = {
    {170, 107, 35, 14, "Undo", 1, 'U'},
    {278, 87, 27, 14, "Clr", 0, ui::no_key},
    {244, 107, 60, 14, "Normal", 0, ui::no_key},
};

// Works on the live modes by reference. The undo copy and the clipboard hold cells alone, so
// neither carries a table's step or mode.
struct Editor {
    effects::DrawingModes& modes;
    int palette_first = 0;  // the palette selection, first <= last
    int palette_last = 0;
    effects::CellRun selection;
    effects::ShadeCells undo_copy{};
    effects::ShadeCells clipboard{};

    // Looked up on each call, so a change of the current table number redirects cells() and all
    // the drawing at once.
    effects::ShadeTable& table() { return modes.shade_tables[modes.current_shade_table]; }
    effects::ShadeCells& cells() { return table().cells; }
    // Call this before a change, not after. There is a single level: each call drops the state
    // kept before.
    void take_undo() { undo_copy = cells(); }
};

const colour::MenuColours& colours() { return colour::menu_colours(); }

// Cells stand 64 to a row, each 4 pixels wide in rows 7 pixels apart: cell 70 is column 6, row 1,
// drawn at 32, 134.
void draw_cell(Editor& e, int i) {
    const auto& c = colours();
    const std::int32_t cell = e.cells()[static_cast<std::size_t>(i)];
    const int x = cells_x + 4 * (i % 64), y = cells_y + 7 * (i / 64);
    if (effects::is_blank_cell(cell)) {
        ui::draw_raised_frame(x, y, 4, 4);
        ui::window_fill(x + 1, y + 1, 2, 2, c.menu_light);
    } else {
        // The colour is the low byte alone; the disabled bit is kept apart from it and must not
        // reach the fill.
        ui::window_fill(x, y, 4, 4, static_cast<std::uint8_t>(cell & 0xFF));
    }
    const bool selected = i >= e.selection.first && i <= e.selection.last;
    // Two lines under the cell carry its marks. A disabled cell gives the upper one to white,
    // which leaves the lower one to show the selection, so both states can be seen together.
    if ((cell & effects::shade_disabled_bit) != 0) {
        ui::window_fill(x, y + 4, 4, 1, c.menu_white);
        ui::window_fill(x, y + 5, 4, 1, selected ? c.menu_black : c.menu_light);
    } else {
        ui::window_fill(x, y + 4, 4, 2, selected ? c.menu_black : c.menu_light);
    }
}

void draw_preview(Editor& e) {
    const auto& c = colours();
    const std::vector<effects::CellRun> ranges = effects::shade_ranges(e.cells());
    ui::draw_sunken_frame(preview_x - 1, preview_y - 1, preview_width + 2, preview_height + 2);
    // With no range there would be nothing to index below, so the preview is filled plain.
    if (ranges.empty()) {
        ui::window_fill(preview_x, preview_y, preview_width, preview_height, c.menu_light);
        return;
    }
    const int count = static_cast<int>(ranges.size());
    for (int row = 0; row < preview_height; ++row) {
        // The ranges share the height evenly: with three of them, row 20 shows range 20 * 3 / 48 =
        // 1.
        const effects::CellRun& range = ranges[static_cast<std::size_t>(row * count / preview_height)];
        const int length = range.last - range.first + 1;
        // Each range is stretched or squeezed to the full width: with 16 cells, every cell gets 4
        // pixels, and x = 10 shows the third cell.
        for (int x = 0; x < preview_width; ++x)
            ui::window_pixel(preview_x + x, preview_y + row,
                             static_cast<std::uint8_t>(e.cells()[static_cast<std::size_t>(range.first + x * length / preview_width)]));
    }
}

// Everything that shows the current table and the selections.
void draw_editor(Editor& e) {
    const auto& c = colours();
    display::hide_cursor_and_preview();
    for (int i = 0; i < effects::shade_cell_count; ++i) draw_cell(e, i);
    draw_preview(e);
    ui::mark_palette_range(e.palette_first, e.palette_last);
    ui::draw_gradient_bar(172, 27, e.palette_first, e.palette_last);
    const bool one_colour = e.palette_first == e.palette_last;
    // Three spaces wipe the old number when the selection is no longer a single colour.
    ui::window_text(213, 106, one_colour ? display::right_aligned(e.palette_first, 3) : "   ", c.menu_black, c.menu_light);
    const std::int32_t cell = e.cells()[static_cast<std::size_t>(e.selection.first)];
    // A number is shown only for a single cell that holds a colour; a longer run has no one value
    // to show.
    const bool shows_colour = e.selection.single() && !effects::is_blank_cell(cell);
    ui::window_text(213, 115, shows_colour ? display::right_aligned(cell & 0xFF, 3) : "   ", c.menu_black, c.menu_light);
    ui::window_text(210, 55, std::to_string(e.modes.current_shade_table + 1), c.menu_black, c.menu_light);
    ui::window_text(244 + 6, 107 + 3, shade_mode_label(e.table().mode), c.menu_black, c.menu_light);
    display::show_cursor();
    show_number(*ui::find_area(step_field), e.table().step, step_digits);
}

int cell_under_mouse() {
    const platform::Input& in = platform::input();
    const ui::Windows& w = ui::windows();
    const int x = in.mouse_x - w.window_x - cells_x, y = in.mouse_y - w.window_y - cells_y;
    // Negative offsets must be refused before the division, which rounds toward zero and would
    // turn -1 into column 0.
    if (x < 0 || y < 0 || x >= 4 * 64 || y >= 7 * 8) return -1;
    return (y / 7) * 64 + x / 4;
}

// Waits for the cell the selection goes to: a left click on the cells; a right click or Escape
// gives -1.
int wait_for_target_cell() {
    const platform::Input& in = platform::input();
    for (;;) {
        platform::poll_input();
        if (in.mouse_buttons.holds(platform::MouseButton::right) || in.key_event == ui::vk_escape) {
            platform::wait_button_change();
            return -1;
        }
        if (in.mouse_buttons.holds(platform::MouseButton::left)) {
            // The cell is read before waiting for the button, because the mouse may move before it
            // is released. A click outside the cells gives -1 and the wait goes on.
            const int target = cell_under_mouse();
            platform::wait_button_change();
            if (target >= 0) return target;
        }
    }
}

void move_cell_selection(Editor& e, int step) {
    if (!e.selection.single()) return;
    // Moving past either end stops at the end cell: up from cell 10 would be -54 and gives cell 0.
    const int moved = std::clamp(e.selection.first + step, 0, effects::last_shade_cell);
    e.selection = {moved, moved};
}

void move_palette_selection(Editor& e, int step) {
    // Only the sign of step counts. A run shrinks to the one colour next to its end: from 10 to
    // 20, a step back gives 9 and a step forward gives 21.
    const int moved = std::clamp(step < 0 ? e.palette_first - 1 : e.palette_last + 1, 0, 255);
    e.palette_first = e.palette_last = moved;
}

// Keys that are no button's: the cell and palette selections move, or a colour is picked from
// the screen.
bool key_action(Editor& e, platform::KeyCode key) {
    // True asks the caller to redraw; false means that neither selection has changed.
    switch (key) {
    case vk_left: move_cell_selection(e, -1); return true;
    case vk_right: move_cell_selection(e, 1); return true;
    case vk_up: move_cell_selection(e, -64); return true;
    case vk_down: move_cell_selection(e, 64); return true;
    case vk_page_up: move_palette_selection(e, -1); return true;
    case vk_page_down: move_palette_selection(e, 1); return true;
    case ui::vk_space: {
        int colour = 0;
        platform::MouseButtons buttons;
        ui::pick_colour_from_screen(colour, buttons);
        // Without a button no colour was picked, so the selection stays as it was.
        if (buttons.none()) return false;
        e.palette_first = e.palette_last = colour;
        return true;
    }
    default: return false;
    }
}

}  // namespace

bool shade_menu() {
    const int fore = model::editing().fore_colour;
    // The palette selection starts as the foreground colour alone.
    Editor e{effects::drawing_modes(), fore, fore, effects::CellRun{}, {}, {}};
    e.take_undo();
    // Filled at the start, so that Paste before any copy brings back the cells the window opened
    // with and not an empty clipboard.
    e.clipboard = e.cells();

    const auto& c = colours();
    ui::open_window(310, 190, "Shade");
    ui::add_palette_block(5, 16);
    ui::add_scroller(192, 17, 84, effects::shade_table_count, 1, e.modes.current_shade_table);
    ui::add_area(cells_x, cells_y, 4 * 64, 7 * 8);
    ui::add_buttons(buttons);
    ui::add_input_box(274, 174, step_digits);
    ui::add_buttons(last_buttons);
    ui::window_text(267, 124, "Disbl", c.menu_black, c.menu_light);
    ui::window_text(272, 164, "Step", c.menu_black, c.menu_light);
    draw_editor(e);
    display::show_cursor();

    const platform::Input& in = platform::input();
    int event = 0;
    // A continue inside the switch goes to this test, which is how OK and Cancel leave the loop
    // without another redraw.
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        const bool right = ui::windows().event_button == 2;
        switch (event) {
        case 0:
            if (in.key_event != 0 && key_action(e, in.key_event)) draw_editor(e);
            continue;
        case palette_grid:
            // The drag reports its range through the second function and redraws through the
            // third, so no redraw is needed afterwards.
            drag_select([] { return palette_block_colour_under_mouse(palette_grid); },
                        [&](int first, int last) {
                            e.palette_first = first;
                            e.palette_last = last;
                        },
                        [&] { draw_editor(e); });
            continue;
        case cell_area:
            drag_select(cell_under_mouse, [&](int first, int last) { e.selection = {first, last}; },
                        [&] { draw_editor(e); });
            continue;
        case table_scroller:
            e.modes.current_shade_table = static_cast<std::uint8_t>(ui::windows().scroller_value);
            // The undo copy must belong to the table now shown, or Undo would put the previous
            // table's cells into it.
            e.take_undo();
            break;
        case copy_table: e.clipboard = e.cells(); continue;
        case paste_table:
            e.take_undo();
            e.cells() = e.clipboard;
            break;
        case insert:
            e.take_undo();
            // The function returns the selection to use from now on, since inserting changes where
            // cells stand; the old run may no longer fit.
            e.selection = insert_colours(e.cells(), e.selection, e.palette_first, e.palette_last, right);
            break;
        case remove:
            e.take_undo();
            e.selection = delete_cells(e.cells(), e.selection);
            break;
        case blank:
            e.take_undo();
            // The right button puts new blanks in and takes over the returned selection; the left
            // one blanks the selected cells where they are.
            if (right) e.selection = insert_blanks(e.cells(), e.selection);
            else blank_cells(e.cells(), e.selection);
            break;
        case reverse:
            e.take_undo();
            reverse_cells(e.cells(), e.selection);
            break;
        case swap: {
            // The target is asked for before the undo copy is taken, so giving up the swap leaves
            // the earlier undo state intact.
            const int target = wait_for_target_cell();
            if (target < 0) continue;
            e.take_undo();
            e.selection = swap_cells(e.cells(), e.selection, target);
            break;
        }
        case disable:
        case enable:
            e.take_undo();
            set_cells_disabled(e.cells(), e.selection, event == disable);
            break;
        case step_field:
            // An edit that gives no number changes nothing. The limit is applied before the value
            // is narrowed to a byte. No undo copy is taken, as Undo covers cells only.
            if (const auto typed = edit_number(*ui::find_area(step_field), e.table().step, step_digits))
                e.table().step = static_cast<std::uint8_t>(limit_shade_step(*typed));
            break;
        // Swapping instead of copying makes a second Undo bring the change back.
        case undo: std::swap(e.cells(), e.undo_copy); break;
        case clear_table:
            e.take_undo();
            e.cells().fill(effects::shade_blank_cell);
            break;
        // Goes round the modes 0, 1 and 2: after 2 comes 0 again.
        case mode_button: e.table().mode = static_cast<std::uint8_t>((e.table().mode + 1) % 3); break;
        default: continue;
        }
        draw_editor(e);
    }
    ui::close_window();
    display::show_cursor();
    return event == ok;
}

void shade_menu_action() {
    effects::DrawingModes& m = effects::drawing_modes();
    // All the tables are copied, not just the current one, because the scroller lets the user edit
    // several in one visit.
    const auto tables = m.shade_tables;
    const std::uint8_t current = m.current_shade_table;
    if (dialogs::shade_menu()) {
        // The remaps follow the table that was current at OK, and are built before the effect is
        // turned on. If shade is already on, rebuilding them is enough.
        effects::build_shade_remaps(m.shade_tables[m.current_shade_table]);
        if (!m.shade_on) effects::set_colour_effect(effects::ColourMode::shade, true);
    } else {
        // The table number goes back along with the contents, so Cancel also undoes a move of the
        // scroller.
        m.shade_tables = tables;
        m.current_shade_table = current;
    }
}

}  // namespace kelvra::dialogs
