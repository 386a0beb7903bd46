// The mode windows opened from their shortcuts, changed with the mouse and the keyboard, and what
// the confirmed values do to freehand strokes; Cancel leaves the modes as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/window_fixture.h"
#include "display/cursor.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/sieve.h"
#include "model/editing_state.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

// The virtual key codes the scripts type. In the sieve window numpad_8 takes one row off the
// height.
constexpr int enter = 13, escape = 27, tab = 9, numpad_8 = 0x68;

// The shortcuts that open the windows.
constexpr int shade_menu_key = 54, quick_shade_menu_key = 56, stencil_menu_key = 58, mask_menu_key = 60,
              grid_menu_key = 62, sieve_menu_key = 64, colorize_menu_key = 66, smooth_menu_key = 68,
              tiling_menu_key = 71;

struct Point {
    int x, y;
};

// The middle of colour c's square in a palette block at (x, y) of the screen.
Point colour_square(int x, int y, int c) { return {x + 8 + 10 * (c >> 4), y + 5 + 5 * (c & 15)}; }

// A freehand stroke dragged from one picture point to another (the view shows the picture 1:1
// from its top-left corner), in the fore colour `colour` with the left button or with the right.
struct Stroke {
    // Both ends are painted, so equal ends make a stroke of a single pixel, as in {30, 30, 30, 30,
    // 9}.
    int x1, y1, x2, y2, colour;
    bool right = false;
};
// A picture point and the colour it must hold once the script has run.
struct Pixel {
    int x, y, colour;
};

// Adds page access and strokes to the effect window fixture. fresh_picture() and writes through
// page() or spare() act at once, whereas paint() only queues, so a test prepares its pixels first
// and everything painted comes later, during run().
class ModeWindowsTest : public testing::EffectWindowTest {
protected:
    // Everything back to the start, on a black page and spare page in greys.
    void fresh_picture() {
        // The sieve pattern is loaded after the reset, so that a case begins with preset 0
        // whatever the one before it did to the cells.
        effects::reset_drawing_modes();
        effects::load_sieve_preset(0);
        model::EditingState& s = model::editing();
        // The cast to size_t comes before the multiplication, so the byte count is not worked out
        // in int.
        std::memset(s.main_pixels, 0, static_cast<std::size_t>(s.main_width) * s.main_height);
        std::memset(s.spare_pixels, 0, static_cast<std::size_t>(s.spare_width) * s.spare_height);
        use_grey_palette();
    }
    // Returns a reference, so the same call sets a pixel before the run and reads it afterwards.
    // The point must lie on the page; y is multiplied by the page's current width, not by a fixed
    // 640.
    static std::uint8_t& page(int x, int y) { return model::editing().main_pixels[y * model::editing().main_width + x]; }
    static std::uint8_t& spare(int x, int y) {
        return model::editing().spare_pixels[y * model::editing().spare_width + x];
    }
    void paint(const Stroke& s) {
        // The colour is set by a queued call, at its turn in the script, so strokes of one case
        // can have different colours. It is captured by value because the call runs after paint()
        // has returned.
        check([colour = s.colour] { model::editing().fore_colour = static_cast<std::uint8_t>(colour); });
        drag(s.x1, s.y1, s.x2, s.y2, s.right ? testing::right_button : testing::left_button);
    }
};

// The colour tag window (176 x 150) at (232, 165), its grid at (6, 38).
constexpr int tag_x = 232, tag_y = 165;
// Smooth (142 x 109) at (249, 185): fields at (10 + 21 column, 62 + 13 row), presets at (11 + 31 k, 22).
constexpr int smooth_x = 249, smooth_y = 185;
// Transparency (140 x 118) at (250, 181), the opacity field at (87, 21).
constexpr int transparency_x = 250, transparency_y = 181;
// Tiling (138 x 79) at (251, 200), the offset fields at (91, 21) and (91, 35).
constexpr int tiling_x = 251, tiling_y = 200;
// Grid (133 x 98) at (253, 191): steps at (37, 24) and (37, 45), offsets at (95, 24) and (95, 45).
constexpr int grid_x = 253, grid_y = 191;
// Sieve (290 x 179) at (175, 150): the editor at (143, 69), width - 1 at (97, 126).
constexpr int sieve_x = 175, sieve_y = 150;
// Quick-shade (142 x 56) at (249, 212), the step field at (40, 19).
constexpr int quick_x = 249, quick_y = 212;
// Shade (310 x 190) at (165, 145): grid (5, 16), cells (8, 127), Ins (6, 107), whole-table Clr
// (278, 87), step field (274, 174).
constexpr int shade_x = 165, shade_y = 145;

TEST_F(ModeWindowsTest, ConfirmedWindowsChangeWhatIsPainted) {
    struct Case {
        const char* name;
        // Runs at once, before the input is played, and may write to the page, the spare page or
        // the brush directly.
        std::function<void()> prepare;
        std::function<void()> edit;  // the script: open the window, change it, confirm
        std::vector<Stroke> strokes;
        std::vector<Pixel> expected;
    };
    // Clicks a colour in the tag window's grid. For colour 3 the grid's corner is (238, 203) and
    // the square's middle (238 + 8 + 0, 203 + 5 + 15) = (246, 223).
    const auto tag_colour = [&](int c, platform::MouseButton button = testing::left_button) {
        const Point p = colour_square(tag_x + 6, tag_y + 38, c);
        click(p.x, p.y, button);
    };
    // Opens the transparency window and types the percentage but does not confirm, so that a case
    // can press further keys before Enter.
    const auto opacity = [&](int percent) {
        shortcut(colorize_menu_key);
        type_number(transparency_x + 87, transparency_y + 21, percent);
    };
    // Three different colours in one row show which brush column lands where. The brush takes over
    // the new array, and its width and height have to be set to match it.
    const auto brush_of_three = [] {
        model::Brush& b = model::editing().brush;
        b.pixels.reset(new std::uint8_t[3]{10, 20, 30});
        b.width = 3;
        b.height = 1;
    };
    const Case cases[] = {
        {"stencil protects a tagged colour", [] { page(10, 10) = 3; },
         [&] {
             // The stroke crosses two pixels: (10, 10) holds the tagged colour 3 and keeps it,
             // (11, 10) holds 0 and takes colour 9.
             shortcut(stencil_menu_key);
             tag_colour(3);
             key(enter);
         },
         {{10, 10, 11, 10, 9}}, {{10, 10, 3}, {11, 10, 9}}},
        {"mask protects where the spare page holds a tagged colour", [] { spare(20, 20) = 5; },
         [&] {
             // The mask looks at the spare page, not at the page being painted. Only (20, 20) has
             // colour 5 there, so the two pixels beside it are painted.
             shortcut(mask_menu_key);
             tag_colour(5);
             tag_colour(6);
             tag_colour(6, platform::MouseButton::right);  // untagged again with the right button
             key(enter);
         },
         {{20, 20, 22, 20, 9}}, {{20, 20, 0}, {21, 20, 9}, {22, 20, 9}}},
        {"the top-right smooth field weighs the top-right neighbour",
         [] {
             // Opposite neighbours get different values, so a field that weighed the wrong corner
             // would give another result than 40.
             page(31, 29) = 40;
             page(29, 31) = 80;
         },
         [&] {
             shortcut(smooth_menu_key);
             type_number(smooth_x + 10 + 21 * 2, smooth_y + 62, 4);  // an even sum: no rounding up
             key(enter);
         },
         {{30, 30, 30, 30, 9}}, {{30, 30, 40}}},
        {"a smooth preset weighs the centre and its neighbours", [] { page(50, 50) = 100; },
         [&] {
             // The click falls in the first preset's button, at (11, 22) in the window. The
             // weights add up to 16, and only the centre, weighing 4, lies on a pixel that is not
             // 0.
             shortcut(smooth_menu_key);
             click(smooth_x + 11 + 10, smooth_y + 22 + 10);  // 1 2 1 / 2 4 2 / 1 2 1
             key(enter);
         },
         {{50, 50, 50, 50, 9}}, {{50, 50, 25}}},  // 4 x 100 / 16
        {"transparency at 0 % keeps the picture", [] { page(60, 60) = 100; },
         [&] {
             opacity(0);
             key(enter);
         },
         {{60, 60, 60, 60, 200}}, {{60, 60, 100}}},
        {"transparency at 50 % mixes half and half", [] { page(60, 60) = 100; },
         [&] {
             // Halfway between the picture's 100 and the stroke's 200 in the grey palette is 150.
             opacity(50);
             key(enter);
         },
         {{60, 60, 60, 60, 200}}, {{60, 60, 150}}},
        {"transparency at 100 % paints the colour", [] { page(60, 60) = 100; },
         [&] {
             opacity(100);
             key(enter);
         },
         {{60, 60, 60, 60, 200}}, {{60, 60, 200}}},
        {"subtractive transparency keeps the darker", [] { page(60, 60) = 100; },
         [&] {
             // At full opacity the darker of picture and stroke remains: of 100 and 200 it is 100,
             // and of 0 and 200 it is 0.
             opacity(100);
             key('S');
             key(enter);
         },
         {{60, 60, 61, 60, 200}}, {{60, 60, 100}, {61, 60, 0}}},
        {"tiling starts the brush at the offsets", brush_of_three,
         [&] {
             // With an offset of 1 the brush column 0 falls on x = 1, so x = 0 shows the last
             // column, 30, and x = 2 shows 20. The 5 typed for the other offset is cut to 0, as
             // one row leaves no other.
             shortcut(tiling_menu_key);
             type_number(tiling_x + 91, tiling_y + 21, 1);
             type_number(tiling_x + 91, tiling_y + 35, 5);  // the brush is one row high
             key(enter);
         },
         {{0, 5, 2, 5, 9}}, {{0, 5, 30}, {1, 5, 10}, {2, 5, 20}}},
        {"a tiling offset beyond the brush stops at its last column", brush_of_three,
         [&] {
             // The 9 becomes 2, the last column of a brush three wide. Column 0, colour 10, then
             // falls on x = 2, and the pixels before it show 20 and 30.
             shortcut(tiling_menu_key);
             type_number(tiling_x + 91, tiling_y + 21, 9);
             key(enter);
         },
         {{0, 5, 2, 5, 9}}, {{0, 5, 20}, {1, 5, 30}, {2, 5, 10}}},
        {"a sieve of two cells paints every other column", [] {},
         [&] {
             // The pattern starts at 16 x 16, so 14 clicks bring the width to 2 and 15 key presses
             // the height to 1. With one cell on, even columns are painted, and row 1 repeats row
             // 0.
             shortcut(sieve_menu_key);
             key('C');                                                 // every cell off
             click(sieve_x + 143 + 1, sieve_y + 69 + 1);               // cell (0, 0) on
             for (int i = 0; i < 14; ++i) click(sieve_x + 97 + 5, sieve_y + 126 + 5);  // width 2
             for (int i = 0; i < 15; ++i) key(numpad_8);               // height 1
             key(enter);
         },
         {{0, 0, 3, 0, 9}, {0, 1, 1, 1, 9}},
         {{0, 0, 9}, {1, 0, 0}, {2, 0, 9}, {3, 0, 0}, {0, 1, 9}, {1, 1, 0}}},
        {"shade moves along the table's range, back with the right button",
         [] {
             // The drag below selects the range 20 to 23. Step 1 takes 21 to 22 with the left
             // button and to 20 with the right, while 23 is at the range's end and stays.
             page(70, 70) = 21;
             page(71, 70) = 23;
             page(72, 70) = 21;
         },
         [&] {
             shortcut(shade_menu_key);
             click(shade_x + 278 + 10, shade_y + 87 + 7);  // a blank table
             const Point from = colour_square(shade_x + 5, shade_y + 16, 20);
             const Point to = colour_square(shade_x + 5, shade_y + 16, 23);
             drag(from.x, from.y, to.x, to.y);
             // Cells are 4 pixels wide, so cell 5 begins 20 pixels into the row. It is chosen
             // before Ins, which puts the selected colours in from that cell on.
             click(shade_x + 8 + 4 * 5 + 1, shade_y + 127 + 1);  // cell 5
             click(shade_x + 6 + 10, shade_y + 107 + 7);          // Ins
             type_number(shade_x + 274, shade_y + 174, 1);
             key(enter);
         },
         {{70, 70, 71, 70, 9}, {72, 70, 72, 70, 9, true}}, {{70, 70, 22}, {71, 70, 23}, {72, 70, 20}}},
        {"quick-shade moves by its step and loops at the range's end",
         [] {
             // The range goes from the back colour 0 to the stroke's fore colour 15. With step 2,
             // 14 passes the end and loops round to 0, 5 becomes 7, and the right button takes 5
             // down to 3.
             page(80, 80) = 14;
             page(81, 80) = 5;
             page(82, 80) = 5;
         },
         [&] {
             shortcut(quick_shade_menu_key);
             type_number(quick_x + 40, quick_y + 19, 2);
             key(tab);  // Loop
             key(enter);
         },
         {{80, 80, 81, 80, 15}, {82, 80, 82, 80, 15, true}}, {{80, 80, 0}, {81, 80, 7}, {82, 80, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_picture();
        c.prepare();
        c.edit();
        // Queued between the confirming key and the strokes: a window still open would take the
        // drags as its own input, and the pixel checks would then fail for a misleading reason.
        check([] { EXPECT_FALSE(ui::windows().open); });
        for (const Stroke& s : c.strokes) paint(s);
        run();
        // The pixels are read only after run(), as until then neither the window's input nor the
        // strokes have been played.
        for (const Pixel& p : c.expected) EXPECT_EQ(page(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(ModeWindowsTest, OkSwitchesTheModeOnEvenWithNothingChanged) {
    struct Case {
        int shortcut;
        std::function<bool(const effects::DrawingModes&)> on;
    };
    // Stencil, mask, grid and sieve have flags of their own, while smooth, transparency, tiling
    // and the two shades are values of the one colour_effect field, so choosing one of these
    // replaces another.
    const Case cases[] = {
        {stencil_menu_key, [](const effects::DrawingModes& m) { return m.stencil_on; }},
        {mask_menu_key, [](const effects::DrawingModes& m) { return m.mask_on; }},
        {smooth_menu_key, [](const effects::DrawingModes& m) { return m.colour_effect == effects::ColourEffect::smooth; }},
        {colorize_menu_key, [](const effects::DrawingModes& m) { return m.colour_effect == effects::ColourEffect::interpolate; }},
        {tiling_menu_key, [](const effects::DrawingModes& m) { return m.colour_effect == effects::ColourEffect::tiling; }},
        {grid_menu_key, [](const effects::DrawingModes& m) { return m.grid_on; }},
        {sieve_menu_key, [](const effects::DrawingModes& m) { return m.sieve_on; }},
        {shade_menu_key, [](const effects::DrawingModes& m) { return m.colour_effect == effects::ColourEffect::shade; }},
        {quick_shade_menu_key, [](const effects::DrawingModes& m) { return m.colour_effect == effects::ColourEffect::quick_shade; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcut);
        // The modes are reset for each case, so a mode switched on by an earlier window cannot
        // satisfy a later check.
        fresh_picture();
        shortcut(c.shortcut);
        key(enter);
        run();
        EXPECT_TRUE(c.on(effects::drawing_modes()));
    }
}

// The parts of the modes the windows edit, as text.
std::string modes_text(const effects::DrawingModes& m) {
    // Small integers are converted to int before printing; as 8-bit types they would be written as
    // characters. The cancel test notices only changes to fields printed here, so a new field that
    // a window edits has to be added.
    std::ostringstream out;
    out << m.shade_on << m.quick_shade_on << m.transparency_on << m.smooth_on << m.smear_on << m.tiling_on
        << m.stencil_on << m.mask_on << m.sieve_on << m.grid_on << ' ' << static_cast<int>(m.colour_effect) << ' '
        << int(m.opacity) << ' ' << int(m.transparency_kind) << ' ' << int(m.quick_shade_step) << ' '
        << int(m.quick_shade_mode) << ' ' << m.grid_step_x << ',' << m.grid_step_y << ',' << m.grid_offset_x << ','
        << m.grid_offset_y << ' ' << m.tiling_offset_x << ',' << m.tiling_offset_y << ' ' << m.sieve.width << 'x'
        << m.sieve.height << ' ' << int(m.current_shade_table) << ' ';
    for (auto w : m.smooth_matrix) out << int(w) << ',';
    for (std::size_t i = 0; i < 256; ++i) out << int(m.stencil_table[i]) << int(m.mask_table[i]);
    for (auto cell : m.sieve.cells) out << int(cell);
    // Each table is written in full, not just the current one, so a change made in a table
    // selected later shows up too.
    for (const effects::ShadeTable& t : m.shade_tables) {
        out << ' ' << int(t.step) << int(t.mode);
        for (auto cell : t.cells) out << ',' << cell;
    }
    return out.str();
}

TEST_F(ModeWindowsTest, CancelLeavesTheModesAsTheyWereAtOpening) {
    struct Case {
        const char* name;
        // Queues the opening and the changes only; the loop below adds the Escape that cancels
        // them.
        std::function<void()> edit;  // ends before the window is left
    };
    const Case cases[] = {
        {"stencil", [&] {
             shortcut(stencil_menu_key);
             const Point p = colour_square(tag_x + 6, tag_y + 38, 3);
             click(p.x, p.y);
             key('I');
         }},
        {"mask", [&] {
             shortcut(mask_menu_key);
             key('C');
         }},
        {"smooth", [&] {
             shortcut(smooth_menu_key);
             // Chooses the second preset, at 11 + 31 = 42, and then overwrites one of its fields,
             // so both ways of changing the matrix have to be undone.
             click(smooth_x + 42 + 10, smooth_y + 22 + 10);
             type_number(smooth_x + 10, smooth_y + 62, 7);
         }},
        {"transparency", [&] {
             shortcut(colorize_menu_key);
             type_number(transparency_x + 87, transparency_y + 21, 10);
             key('D');
         }},
        {"tiling", [&] {
             shortcut(tiling_menu_key);
             type_number(tiling_x + 91, tiling_y + 21, 0);
         }},
        {"grid", [&] {
             shortcut(grid_menu_key);
             type_number(grid_x + 37, grid_y + 24, 4);
             type_number(grid_x + 95, grid_y + 45, 2);
         }},
        {"sieve", [&] {
             shortcut(sieve_menu_key);
             key('C');
             // One click on the width button, after the cells are cleared and before a preset is
             // loaded, so size and cells are both changed.
             click(sieve_x + 97 + 5, sieve_y + 126 + 5);
             key(0x71);  // F2: a preset
         }},
        {"shade, on another table", [&] {
             shortcut(shade_menu_key);
             // The changes are made in table 3, not in the one shown at opening. Cancel must
             // therefore restore the other tables and the number of the current one as well.
             click(shade_x + 192 + 5, shade_y + 17 + 84 - 5);  // the scroller's down arrow: table 2
             click(shade_x + 192 + 5, shade_y + 17 + 84 - 5);  // table 3
             click(shade_x + 278 + 10, shade_y + 87 + 7);
             type_number(shade_x + 274, shade_y + 174, 9);
         }},
        {"quick-shade", [&] {
             shortcut(quick_shade_menu_key);
             key(tab);
             type_number(quick_x + 40, quick_y + 19, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_picture();
        effects::DrawingModes& m = effects::drawing_modes();
        // The modes get values of their own before the window opens, so a Cancel that restored the
        // defaults instead of the state at opening would be noticed. The cell value 300 does not
        // fit in 8 bits and would reveal a copy cut down to bytes.
        m.stencil_table[8] = 1;
        m.smooth_matrix[4] = 3;
        m.opacity = 70;
        m.tiling_offset_x = 0;
        m.grid_step_x = 5;
        m.grid_offset_x = 2;
        m.sieve.width = 3;
        m.quick_shade_step = 4;
        m.shade_tables[0].step = 2;
        m.shade_tables[0].cells[1] = 300;
        // Taken after the values above are set and before the script runs, so it is the state the
        // window finds at opening.
        const std::string before = modes_text(m);
        c.edit();
        key(escape);
        run();
        EXPECT_FALSE(ui::windows().open);
        EXPECT_EQ(modes_text(effects::drawing_modes()), before);
    }
}

TEST_F(ModeWindowsTest, QuickShadeMovesAFilledRectangleByTheButtonThatDrewIt) {
    constexpr int filled_rectangles_button = 10;
    fresh_picture();
    // One block of colour 14 lies under both rectangles and the gap between them, so differences
    // at the end come from the shading alone.
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 140; ++x) page(x, y) = 14;
    shortcut(quick_shade_menu_key);
    type_number(quick_x + 40, quick_y + 19, 3);
    key(enter);
    press_menu_button(filled_rectangles_button);
    // The rectangle is painted at the release, when no button is held any more.
    drag(102, 102, 110, 110, platform::MouseButton::right);  // right: towards the back colour 0
    drag(120, 102, 130, 110);     // left: towards the fore colour 15
    run();
    // The right button moves by the step of 3 towards 0: 14 - 3 = 11.
    EXPECT_EQ(page(105, 105), 11);
    EXPECT_EQ(page(125, 105), 15);  // 17 passes the range's end: Normal stops at it
    // Between the two rectangles, which end at x = 110 and begin at x = 120, the colour is
    // untouched.
    EXPECT_EQ(page(115, 105), 14);
}

TEST_F(ModeWindowsTest, SpaceTagsAColourPickedOnThePicture) {
    fresh_picture();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) page(x, y) = 44;
    // The block was written straight into the page, so the views have to be redrawn to show it.
    // The cursor is off the screen while they are redrawn and is put back afterwards.
    display::hide_cursor_and_preview();
    display::redraw_views();
    display::show_cursor();
    // Colour 0 starts out tagged, so that the right click below has a tag to remove.
    effects::drawing_modes().stencil_table[0] = 1;
    shortcut(stencil_menu_key);
    // Space is pressed before each pick: one press serves one click on the picture, and the window
    // carries on after it.
    key(' ');
    click(10, 10);  // left: tagged
    key(' ');
    // The point lies in the area the window takes up, x 232 to 407 and y 165 to 314, yet it is the
    // picture's colour 0 there that must be picked.
    click(300, 300, platform::MouseButton::right);  // right, on colour 0: untagged
    key(enter);
    run();
    EXPECT_EQ(effects::drawing_modes().stencil_table[44], 1);
    EXPECT_EQ(effects::drawing_modes().stencil_table[0], 0);
    EXPECT_TRUE(effects::drawing_modes().stencil_on);
}

TEST_F(ModeWindowsTest, GridWindowKeepsOffsetsBelowTheStepsAndTheGridSnapsThePaintbrush) {
    fresh_picture();
    shortcut(grid_menu_key);
    // The step is typed before its offset, because the offset is limited by the step in force:
    // with step 4 it can be 0 to 3.
    type_number(grid_x + 37, grid_y + 24, 4);   // step X
    type_number(grid_x + 95, grid_y + 24, 6);   // offset X 6 is not below 4: 3
    type_number(grid_x + 37, grid_y + 45, 0);   // step Y 0 becomes 1
    type_number(grid_x + 37, grid_y + 45, 95);  // and above 80, 80
    type_number(grid_x + 95, grid_y + 45, 90);  // an offset of 80 or more: 79
    key(enter);
    // The mouse moves only after the window is confirmed, and the batch that follows lets the main
    // loop work out the snapped position.
    backend().move_mouse(13, 21);
    backend().end_batch();
    run();
    const effects::DrawingModes& m = effects::drawing_modes();
    EXPECT_TRUE(m.grid_on);
    EXPECT_EQ(m.grid_step_x, 4);
    EXPECT_EQ(m.grid_offset_x, 3);
    EXPECT_EQ(m.grid_step_y, 80);
    EXPECT_EQ(m.grid_offset_y, 79);
    // Half a step is added before the division, which picks the nearest grid line: 12 / 4 = 3
    // gives 3 + 12 = 15. For y the sum is -18, and integer division by 80 drops it to 0, so the
    // result stays at the offset, 79.
    EXPECT_EQ(model::editing().paintbrush_x, 15);  // 3 + 4 x ((2 + 13 - 3) / 4)
    EXPECT_EQ(model::editing().paintbrush_y, 79);  // 79 + 80 x ((40 + 21 - 79) / 80)
}

TEST_F(ModeWindowsTest, SieveTakesThePatternFromTheBrushAndGivesItToTheBrush) {
    fresh_picture();
    model::EditingState& s = model::editing();
    // 20 x 2: the first two columns opaque.
    s.brush.pixels.reset(new std::uint8_t[40]());
    s.brush.width = 20;
    s.brush.height = 2;
    // The other pixels of the array are 0, the transparent colour here, so just the first two
    // columns count as cells that are on.
    for (int row = 0; row < 2; ++row) s.brush.pixels[row * 20] = s.brush.pixels[row * 20 + 1] = 7;
    shortcut(sieve_menu_key);
    key('G');
    // Checked while the window is still open, since the Escape further down takes the pattern
    // back. The width of 20 is cut to 16, and row 2, below the brush's two rows, is off.
    check([] {
        const effects::SievePattern& sieve = effects::drawing_modes().sieve;
        EXPECT_EQ(sieve.width, 16);
        EXPECT_EQ(sieve.height, 2);
        EXPECT_EQ(sieve.cells[0], 1);
        // Cells are stored in rows of sieve_size whatever the pattern's width is, so this is cell
        // (1, 1).
        EXPECT_EQ(sieve.cells[1 * effects::sieve_size + 1], 1);
        EXPECT_EQ(sieve.cells[2 * effects::sieve_size], 0);
    });
    key('I');  // inverted: the first two columns off
    key('T');
    key(escape);
    run();
    // Cancel gives the pattern back but keeps the brush it made.
    EXPECT_EQ(effects::drawing_modes().sieve.width, 16);
    // Preset 0, loaded by fresh_picture(), is 16 high; the 2 taken from the brush would still be
    // here if Cancel had kept it.
    EXPECT_EQ(effects::drawing_modes().sieve.height, 16);
    // The size is asserted, not just expected, because the pixel reads below rely on it.
    ASSERT_EQ(s.brush.width, 16);
    ASSERT_EQ(s.brush.height, 2);
    // The handle is the middle of the new brush: 16 / 2 = 8 and 2 / 2 = 1.
    EXPECT_EQ(s.brush.handle_x, 8);
    EXPECT_EQ(s.brush.handle_y, 1);
    // Cells that are off become the back colour and cells that are on the fore colour. After the
    // inversion column 0 is off and column 2 is on.
    EXPECT_EQ(s.brush.pixels[0], s.back_colour);
    EXPECT_EQ(s.brush.pixels[2], s.fore_colour);
}

}  // namespace
}  // namespace kelvra::dialogs
