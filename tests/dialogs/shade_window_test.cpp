// The "Shade" window used with the mouse and the keyboard.
#include "dialogs/shade_window.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "colour/menu_colours.h"
#include "dialogs/window_fixture.h"
#include "effects/drawing_modes.h"
#include "effects/shade_cells.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

constexpr int enter = 13, escape = 27, insert_key = 0x2D, delete_key = 0x2E, right_key = 0x27;
// The 310 x 190 window at (165, 145).
constexpr int wx = 165, wy = 145;
// Index of the special shortcut that opens the window; the fixture's shortcut() types it as the
// letter C, since 54 % 26 is 2.
constexpr int shade_menu_shortcut = 54;

// Cells from..to of table 0 as "20 21 _ 23", blanks as "_", disabled cells with a "!".
std::string cells_text(int from, int to) {
    // The low byte of a cell is its colour and the disabled state is a separate bit, so a disabled
    // cell of colour 20 comes out as "20!". The live table is read, so during a script the text
    // shows the window's edits before they are accepted.
    const effects::ShadeCells& cells = effects::drawing_modes().shade_tables[0].cells;
    std::ostringstream out;
    for (int i = from; i <= to; ++i) {
        const std::int32_t c = cells[static_cast<std::size_t>(i)];
        if (i > from) out << ' ';
        if (effects::is_blank_cell(c)) out << '_';
        else out << (c & 0xFF);
        if ((c & effects::shade_disabled_bit) != 0) out << '!';
    }
    return out.str();
}

class ShadeWindowTest : public testing::EffectWindowTest {
protected:
    // Cells are 4 x 7 pixels in rows of 64, and the extra pixel puts the click inside the cell.
    // Cell 64 starts the second row: x = 165 + 8 + 1 = 174, y = 145 + 127 + 7 + 1 = 280.
    static int cell_x(int i) { return wx + 8 + 4 * (i % 64) + 1; }
    static int cell_y(int i) { return wy + 127 + 7 * (i / 64) + 1; }
    void click_cell(int i, platform::MouseButton button = testing::left_button) { click(cell_x(i), cell_y(i), button); }
    void drag_cells(int from, int to) { drag(cell_x(from), cell_y(from), cell_x(to), cell_y(to)); }
    // Colours run down columns of 16, each 10 x 5 pixels. Colour 20 is column 1, row 4, so a drag
    // from it starts at (188, 186).
    void drag_colours(int from, int to) {
        drag(wx + 5 + 8 + 10 * (from >> 4), wy + 16 + 5 + 5 * (from & 15), wx + 5 + 8 + 10 * (to >> 4),
             wy + 16 + 5 + 5 * (to & 15));
    }
    void clear_table() { click(wx + 278 + 10, wy + 87 + 7); }
    void expect_cells(int from, int to, std::string text) {
        // The test body only queues actions, so the arguments are copied into the check, which
        // runs later inside run().
        check([=] { EXPECT_EQ(cells_text(from, to), text); });
    }
};

TEST_F(ShadeWindowTest, CellOperationsWithTheMouseAndTheKeys) {
    shortcut(shade_menu_shortcut);
    clear_table();
    check([this] {
        // No range: the preview is an empty box.
        EXPECT_EQ(screen(wx + 224 + 30, wy + 35 + 20), colour::menu_colours().menu_light);
    });
    drag_colours(20, 23);
    click_cell(5);
    key(insert_key);
    expect_cells(4, 9, "_ 20 21 22 23 _");
    check([this] {
        // One range, stretched over the preview's 64 columns.
        EXPECT_EQ(screen(wx + 224, wy + 35), 20);
        // Four cells over 64 columns take 16 columns each: column 40 falls in the third cell, as
        // 40 / 16 = 2, and column 63 in the fourth.
        EXPECT_EQ(screen(wx + 224 + 40, wy + 35 + 47), 22);
        EXPECT_EQ(screen(wx + 224 + 63, wy + 35 + 20), 23);
    });
    drag_cells(5, 8);
    shifted_key('B');  // as a right click: blanks around the run
    expect_cells(4, 11, "_ _ 20 21 22 23 _ _");
    key('U');
    expect_cells(4, 9, "_ 20 21 22 23 _");
    drag_cells(6, 7);
    click(wx + 66 + 20, wy + 107 + 7);  // Blank, left click
    expect_cells(5, 8, "20 _ _ 23");
    key('C');  // copy
    clear_table();
    expect_cells(5, 8, "_ _ _ _");
    key('P');
    // Only cells 6 and 7 were dragged before the copy, yet 5 and 8 come back too.
    expect_cells(5, 8, "20 _ _ 23");
    click_cell(5);
    key('S');
    click_cell(64);  // second row, first cell
    expect_cells(5, 5, "_");
    expect_cells(64, 64, "20");
    click_cell(8);
    key(delete_key);  // the cells after it move one place left
    expect_cells(7, 8, "_ _");
    expect_cells(62, 64, "_ 20 _");
    click_cell(62);
    key(right_key);  // the selection moves to cell 63
    key('T');        // disabled
    expect_cells(63, 63, "20!");
    click(wx + 244 + 30, wy + 107 + 7);  // mode: Loop
    type_number(wx + 274, wy + 174, 0);  // 0 is shown as 1
    check([] { EXPECT_TRUE(testing::shows_text(wx + 274 + 2, wy + 174 + 2, "  1")); });
    // type_number has already sent a Return for the input box; this one accepts the window.
    key(enter);
    run();
    const effects::ShadeTable& table = effects::drawing_modes().shade_tables[0];
    EXPECT_EQ(table.mode, effects::shade_loop);
    EXPECT_EQ(table.step, 1);
    EXPECT_TRUE(effects::drawing_modes().shade_on);
    EXPECT_EQ(cells_text(63, 63), "20!");
}

TEST_F(ShadeWindowTest, InsertWithTheRightButtonOverwritesAndUndoGivesTheCellsBack) {
    shortcut(shade_menu_shortcut);
    clear_table();
    drag_colours(20, 23);
    click_cell(0);
    key(insert_key);
    drag_colours(40, 41);
    click_cell(1);
    click(wx + 6 + 13, wy + 107 + 7, platform::MouseButton::right);  // Ins, right click
    // Pushing the cells along would give 20 40 41 21 22; here 40 and 41 replace 21 and 22.
    expect_cells(0, 4, "20 40 41 23 _");
    key('U');
    expect_cells(0, 4, "20 21 22 23 _");
    key(escape);
    run();
    EXPECT_FALSE(effects::drawing_modes().shade_on);
    // clear_table left blanks, which would read "_ _", so plain zeros show that the earlier table
    // is back.
    EXPECT_EQ(cells_text(0, 1), "0 0") << "Cancel gives back the tables";
}

}  // namespace
}  // namespace kelvra::dialogs
