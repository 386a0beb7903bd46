/*
 * Runs a modal editor for a repeating on/off pattern of up to 16 x 16 cells. sieve_window works
 * directly on the pattern held in the drawing modes, keeps a copy from the opening for Cancel, and
 * turns window events into edits. The scroll, resize and brush functions change data without
 * drawing; the loop then repaints through draw_pattern, while a press in the editor repaints just
 * its own cell and the preview. Controls are identified by the order in which they are added, so
 * the add calls, the button table and the enum must stay in step.
 */
#include "dialogs/sieve_window.h"

#include <algorithm>
#include <new>

#include "colour/menu_colours.h"
#include "dialogs/number_field.h"
#include "display/cursor.h"
#include "display/skin.h"
#include "effects/sieve.h"
#include "ui/message_boxes.h"
#include "display/number_text.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

// Numbers follow creation order: the editor area, the fifteen rows of `buttons`, then the presets,
// so the first preset is 17. Inserting a control in one place alone shifts the events of those
// behind it.
enum Control {
    editor = 1,
    cancel,
    ok,
    clear_cells,
    invert_cells,
    get_from_brush,
    transfer_to_brush,
    height_less,
    height_more,
    width_less,
    width_more,
    default_cell,
    scroll_up,
    scroll_down,
    scroll_left,
    scroll_right,
    first_preset,
};

// Editor cells sit 5 pixels apart, so 16 of them span the 80 x 80 area that sieve_window adds
// here.
constexpr int editor_x = 143, editor_y = 69;
constexpr int preview_x = 230, preview_y = 78, preview_width = 51, preview_height = 71;
constexpr platform::KeyCode numpad_0 = 0x60, numpad_2 = 0x62, numpad_4 = 0x64, numpad_6 = 0x66, numpad_8 = 0x68;
constexpr platform::KeyCode arrow_left = 0x25, arrow_up = 0x26, arrow_right = 0x27, arrow_down = 0x28;

// Controls 2 to 16, after the pattern editor.
constexpr ButtonRow buttons[] = {
    {175, 157, 51, 14, "Cancel", 0, ui::vk_escape},
    {230, 157, 51, 14, "OK", 0, ui::vk_return},
    {8, 157, 51, 14, "Clear", 1, 'C'},
    {63, 157, 51, 14, "Invert", 1, 'I'},
    {8, 46, 131, 14, "Get from brush", 1, 'G'},
    {142, 46, 139, 14, "Transfer to brush", 1, 'T'},
    {109, 114, 11, 11, "\x18", 0, numpad_8},
    {109, 138, 11, 11, "\x19", 0, numpad_2},
    {97, 126, 11, 11, "\x1B", 0, numpad_4},
    {121, 126, 11, 11, "\x1A", 0, numpad_6},
    {109, 126, 11, 11, "", 0, numpad_0},
    {109, 69, 11, 11, "\x18", 0, arrow_up},
    {109, 93, 11, 11, "\x19", 0, arrow_down},
    {97, 81, 11, 11, "\x1B", 0, arrow_left},
    {121, 81, 11, 11, "\x1A", 0, arrow_right},
};

// Cells are stored column after column with a fixed stride of sieve_size, whatever the used size,
// so a resize moves no cells. Column 2, row 3 is index 2 * 16 + 3 = 35.
std::uint8_t& cell(effects::SievePattern& s, int column, int row) {
    return s.cells[static_cast<std::size_t>(column * effects::sieve_size + row)];
}
std::uint8_t cell(const effects::SievePattern& s, int column, int row) {
    return s.cells[static_cast<std::size_t>(column * effects::sieve_size + row)];
}

// Cells outside the used size are painted dark whatever value they hold. The fill is 4 pixels on a
// 5 pixel pitch, which leaves a one pixel grid line.
void draw_cell(const effects::SievePattern& s, int column, int row) {
    const auto& c = colour::menu_colours();
    const bool used = column < s.width && row < s.height;
    const std::uint8_t colour = !used ? c.menu_dark : cell(s, column, row) != 0 ? c.menu_white : c.menu_black;
    ui::window_fill(editor_x + 5 * column, editor_y + 5 * row, 4, 4, colour);
}

// Tiles the used part over the preview by taking the remainder of the coordinates; with a width of
// 8, x = 19 shows column 3. Width and height must be at least 1, or the remainder would divide by
// zero.
void draw_preview(const effects::SievePattern& s) {
    const auto& c = colour::menu_colours();
    for (int y = 0; y < preview_height; ++y)
        for (int x = 0; x < preview_width; ++x)
            ui::window_pixel(preview_x + x, preview_y + y,
                             cell(s, x % s.width, y % s.height) != 0 ? c.menu_white : c.menu_black);
}

// Repaints the unused cells as well, since a resize changes which ones are dark.
void draw_pattern(const effects::SievePattern& s) {
    const auto& c = colour::menu_colours();
    display::hide_cursor_and_preview();
    for (int column = 0; column < effects::sieve_size; ++column)
        for (int row = 0; row < effects::sieve_size; ++row) draw_cell(s, column, row);
    draw_preview(s);
    ui::window_text(71, 120, display::right_aligned(s.width, 2), c.menu_black, c.menu_light);
    ui::window_text(71, 136, display::right_aligned(s.height, 2), c.menu_black, c.menu_light);
    display::show_cursor();
}

void draw_default_cell(std::uint8_t on) {
    const auto& c = colour::menu_colours();
    display::hide_cursor_and_preview();
    ui::window_fill(111, 128, 7, 7, on != 0 ? c.menu_white : c.menu_black);
    display::show_cursor();
}

// Skin presets are kept row by row with the leftmost column in bit 15, unlike the column order of
// the pattern's cells.
void draw_preset(int k) {
    const auto& c = colour::menu_colours();
    const auto& rows = display::skin().sieve_patterns[static_cast<std::size_t>(k)];
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            ui::window_pixel(8 + 23 * k + 2 + column, 20 + 2 + row,
                             (rows[static_cast<std::size_t>(row)] >> (15 - column)) & 1 ? c.menu_white : c.menu_black);
}

// A press or drag on the editor: the left button switches the cell under the mouse on, the right
// one off, inside the used size.
void edit_cell(effects::SievePattern& s) {
    const platform::Input& in = platform::input();
    const ui::Windows& w = ui::windows();
    const int x = in.mouse_x - w.window_x - editor_x, y = in.mouse_y - w.window_y - editor_y;
    // The sign is tested before dividing, because -3 / 5 gives 0 and a mouse just left of the
    // editor would count as column 0.
    if (x < 0 || y < 0 || in.mouse_buttons.none()) return;
    const int column = x / 5, row = y / 5;
    // With a used size of at most 16, this also keeps the index within the cell array.
    if (column >= s.width || row >= s.height) return;
    // With both buttons down, left wins.
    const std::uint8_t on = in.mouse_buttons.holds(platform::MouseButton::left) ? 1 : 0;
    // A drag can report the same cell repeatedly; leaving here avoids repainting the whole preview
    // for no change.
    if (cell(s, column, row) == on) return;
    cell(s, column, row) = on;
    display::hide_cursor_and_preview();
    draw_cell(s, column, row);
    draw_preview(s);
    display::show_cursor();
}

}  // namespace

// Reads from a copy, since writing in place would overwrite cells still to be read. A target cell
// looks back by (dx, dy), and the remainder is taken twice because C++ gives a negative one for a
// negative value: with width 8 and dx 1, column 0 takes (-1 + 8) % 8 = column 7. Cells outside the
// used size keep their values.
void scroll_sieve(effects::SievePattern& s, int dx, int dy) {
    const effects::SievePattern old = s;
    for (int column = 0; column < s.width; ++column)
        for (int row = 0; row < s.height; ++row)
            cell(s, column, row) =
                cell(old, ((column - dx) % s.width + s.width) % s.width, ((row - dy) % s.height + s.height) % s.height);
}

// The old size stays in `s` until the loop ends, as it decides which cells are new. Values beyond
// a shrunken size do not come back: going from 4 columns to 3 and again to 4 sets column 3 to
// `fill`. At a limit, such as one less than 1, the clamp leaves the size as it was.
void resize_sieve(effects::SievePattern& s, int width, int height, std::uint8_t fill) {
    width = std::clamp(width, 1, effects::sieve_size);
    height = std::clamp(height, 1, effects::sieve_size);
    for (int column = 0; column < width; ++column)
        for (int row = 0; row < height; ++row)
            if (column >= s.width || row >= s.height) cell(s, column, row) = fill;
    s.width = width;
    s.height = height;
}

// A brush without pixels leaves the pattern alone. A larger brush gives its top left 16 x 16, so
// the source index steps by the brush's own width rather than the clamped one: in a brush 20 wide,
// row 1 starts at pixel 20.
void sieve_from_brush(effects::SievePattern& s, const model::Brush& brush, std::uint8_t back) {
    if (!brush.pixels) return;
    s.width = std::clamp(brush.width, 1, effects::sieve_size);
    s.height = std::clamp(brush.height, 1, effects::sieve_size);
    for (int column = 0; column < s.width; ++column)
        for (int row = 0; row < s.height; ++row)
            cell(s, column, row) =
                brush.pixels[static_cast<std::size_t>(row * brush.width + column)] != back ? 1 : 0;
}

// Turns column order into the brush's row order. The new pixels are complete before the brush is
// touched, so a failed allocation leaves it whole. The handle is rounded down: a width of 5 puts
// it at 2.
bool sieve_to_brush(const effects::SievePattern& s, model::Brush& brush, std::uint8_t fore, std::uint8_t back) {
    const int width = std::clamp(s.width, 1, effects::sieve_size), height = std::clamp(s.height, 1, effects::sieve_size);
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width * height)]);
    if (!pixels) return false;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels[static_cast<std::size_t>(row * width + column)] = cell(s, column, row) != 0 ? fore : back;
    brush.pixels = std::move(pixels);
    brush.width = width;
    brush.height = height;
    brush.handle_x = width / 2;
    brush.handle_y = height / 2;
    return true;
}

void sieve_window() {
    effects::DrawingModes& m = effects::drawing_modes();
    effects::SievePattern& sieve = m.sieve;
    // Covers the pattern's cells and size. The default cell and the brush lie outside it, so
    // Cancel does not take them back.
    const effects::SievePattern at_opening = sieve;
    const auto& c = colour::menu_colours();
    ui::open_window(290, 179, "Sieve");
    ui::add_area(editor_x, editor_y, 80, 80);
    ui::add_buttons(buttons);
    for (int k = 0; k < display::sieve_pattern_count; ++k) {
        // Preset k answers to function key k + 1, so F1 loads the first.
        ui::add_button(8 + 23 * k, 20, 20, 20, "", 0, true, ui::vk_f1 + static_cast<platform::KeyCode>(k));
        draw_preset(k);
    }
    ui::window_text(27, 83, "Scroll", c.menu_black, c.menu_light);
    ui::window_text(23, 120, "Width:", c.menu_black, c.menu_light);
    ui::window_text(15, 136, "Height:", c.menu_black, c.menu_light);
    ui::window_text(228, 68, "Preview", c.menu_black, c.menu_light);
    ui::draw_sunken_frame(preview_x - 1, preview_y - 1, preview_width + 2, preview_height + 2);
    draw_pattern(sieve);
    draw_default_cell(m.sieve_default_cell);
    display::show_cursor();

    model::EditingState& s = model::editing();
    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        // Stays set for edits that need the full repaint; cases that draw for themselves or leave
        // the pattern as it is clear it.
        bool changed = true;
        switch (event) {
        case editor:
            edit_cell(sieve);
            changed = false;
            break;
        // Fills the whole array, so with the default cell on, Clear switches the pattern fully on.
        case clear_cells: sieve.cells.fill(m.sieve_default_cell); break;
        case invert_cells: effects::invert_sieve(); break;
        case get_from_brush: sieve_from_brush(sieve, s.brush, s.back_colour); break;
        case transfer_to_brush:
            if (!sieve_to_brush(sieve, s.brush, s.fore_colour, s.back_colour)) ui::not_enough_memory_window();
            changed = false;
            break;
        case height_less: dialogs::resize_sieve(sieve, sieve.width, sieve.height - 1, m.sieve_default_cell); break;
        case height_more: resize_sieve(sieve, sieve.width, sieve.height + 1, m.sieve_default_cell); break;
        case width_less: resize_sieve(sieve, sieve.width - 1, sieve.height, m.sieve_default_cell); break;
        case width_more: resize_sieve(sieve, sieve.width + 1, sieve.height, m.sieve_default_cell); break;
        case default_cell:
            m.sieve_default_cell = m.sieve_default_cell != 0 ? 0 : 1;
            draw_default_cell(m.sieve_default_cell);
            changed = false;
            break;
        case scroll_up: dialogs::scroll_sieve(sieve, 0, -1); break;
        case scroll_down: scroll_sieve(sieve, 0, 1); break;
        case scroll_left: scroll_sieve(sieve, -1, 0); break;
        case scroll_right: scroll_sieve(sieve, 1, 0); break;
        default:
            if (event >= first_preset && event < first_preset + display::sieve_pattern_count)
                effects::load_sieve_preset(event - first_preset);
            else
                changed = false;
            break;
        }
        if (changed) draw_pattern(sieve);
    }
    ui::close_window();
    // Cancel leaves sieve_on as it was; it does not switch Sieve off.
    if (event == ok) m.sieve_on = true;
    else sieve = at_opening;
    display::show_cursor();
}

}  // namespace kelvra::dialogs
