/*
 * Draws what the file selector shows about one file: its size, format and comment, a black area
 * for the reduced image, and its colours. The reduction steps and the screen origin are left in
 * the shared file record, so begin_selector_preview has to run before pixels are placed with them.
 * Window text takes positions within the window, while block fills take screen positions and need
 * the window's origin added.
 */
#include "dialogs/selector_preview.h"

#include <algorithm>
#include <cstdio>

#include "colour/menu_colours.h"
#include "display/interface_colours.h"
#include "display/screen_driver.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "settings/settings.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

// Rounds up for positive values, so a partly filled last step counts: 320 over 122 gives 441 / 122
// = 3.
int ceiling_ratio(int value, int divisor) { return (value + divisor - 1) / divisor; }

// The selector's palette grid: 16 columns of 16 cells, colour i in column i / 16, row i % 16.
constexpr int grid_x = 186;
constexpr int grid_y = 90;
constexpr int grid_column_step = 7;
constexpr int grid_cell = 5;

}  // namespace

void begin_selector_preview(int width, int height, long long file_size, int format_number) {
    files::FileIo& io = files::file_io();
    const auto& colours = colour::menu_colours();
    char text[32];
    // Both forms are nine characters long, so a new text covers the one before it; the file size
    // below keeps the same width.
    if (width >= 10000 || height >= 10000) std::snprintf(text, sizeof text, "VERY BIG!");
    else std::snprintf(text, sizeof text, "%4dx%4d", width, height);
    ui::window_text(226, 55, text, colours.menu_black, colours.menu_light);
    // From 1048576 bytes on, the size is given in Kb, here "1024Kb"; eight digits of Kb would no
    // longer fit.
    if (file_size < 1048576) std::snprintf(text, sizeof text, "%9lld", file_size);
    else if (file_size / 1024 >= 10000000) std::snprintf(text, sizeof text, "TOO BIG!!");
    else std::snprintf(text, sizeof text, "%7lldKb", file_size / 1024);
    ui::window_text(226, 63, text, colours.menu_black, colours.menu_light);
    if (format_number != io.selector_format && format_number >= 1 && format_number <= files::format_count) {
        ui::window_text(27, 74, "but is:", colours.menu_dark, colours.menu_light);
        ui::window_text(83, 74, files::file_formats()[static_cast<std::size_t>(format_number - 1)].extension, colours.menu_dark,
                        colours.menu_light);
    }
    const ui::Windows& w = ui::windows();
    // The comment row is cleared even when the format has no comment, or the previous file's would
    // stay.
    display::fill_block(w.window_x + 46, w.window_y + 176, 256, 8, colours.menu_light);
    if (format_number >= 1 && format_number <= files::format_count &&
        files::file_formats()[static_cast<std::size_t>(format_number - 1)].has_comment)
        ui::window_text(46, 176, model::editing().main_comment, colours.menu_black, colours.menu_light);
    io.step_x = ceiling_ratio(width, 122);
    io.step_y = ceiling_ratio(height, 82);
    // One step for both directions keeps the proportions: 640 x 400 gives steps 6 and 5, so both
    // become 6 and the area is 107 x 67.
    if (!settings::settings().maximize_preview) io.step_x = io.step_y = std::max(io.step_x, io.step_y);
    io.preview_x = w.window_x + 180;
    io.preview_y = w.window_y + 89;
    display::fill_block(io.preview_x, io.preview_y, ceiling_ratio(width, io.step_x),
                        ceiling_ratio(height, io.step_y), colours.menu_black);
}

void preview_palette_changed() {
    const ui::Windows& w = ui::windows();
    display::select_menu_colours(model::editing().main_palette);
    display::refresh_menu_colours_on_screen(w.window_x, w.window_y, w.window_width, w.window_height, w.menu_top_at_open,
                                            w.menu_visible_at_open);
}

// Colour 35 falls in column 2, row 3, so its cell starts at 200, 105 within the window.
void draw_palette_grid() {
    const ui::Windows& w = ui::windows();
    for (int i = 0; i < 256; ++i)
        display::fill_block(w.window_x + grid_x + (i >> 4) * grid_column_step, w.window_y + grid_y + (i & 15) * grid_cell,
                            grid_cell, grid_cell, static_cast<std::uint8_t>(i));
}


}  // namespace kelvra::dialogs
