/*
 * Drives the palette window through scripted mouse and keyboard input and checks the edited
 * colours in three places: the picture's palette, the display's hardware palette and the pixels on
 * screen. Edits are expected on the display at once but in the picture's palette only after OK, so
 * many tests look once while the window is open and again after it closes. Input and mid-way
 * checks are queued in order and take effect in run(), so locals filled by a check hold their
 * results only after that call. Screen positions are worked out from the window's origin and the
 * fixed layout below.
 */
#include "dialogs/palette_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

using platform::RgbColour;

// The 299 x 188 "Palette" window on the 640 x 480 screen.
constexpr int wx = 170, wy = 146;
// The menu bar takes the bottom 44 rows: 480 - 44 = 436 here, and 200 - 44 = 156 on the small
// screen used further down.
constexpr int menu_top = 436;
constexpr int key_return = 0x0D, key_escape = 0x1B;

struct Rect {
    int x, y, width, height;
};
// Window-relative, as the window lays them out.
constexpr Rect ok_button{117, 168, 51, 14};
constexpr Rect cancel_button{62, 168, 51, 14};
constexpr Rect x_swap_button{66, 47, 59, 14};
constexpr Rect reduce_button{239, 20, 51, 14};
constexpr Rect target_field{263, 39, 27, 11};
// The red scroller comes first; green and blue follow at steps of 27 pixels, which is where the +
// 27 and + 54 in the tests come from.
constexpr int red_scroller_x = 182, colour_scrollers_y = 81;

// The colours fill a 16 x 16 grid column by column, in squares 10 wide and 5 high. Colour 20 is
// column 1, row 4, so its click point is (170 + 5 + 6 + 10 + 2, 146 + 79 + 3 + 20 + 2) = (193,
// 250).
int colour_x(int i) { return wx + 5 + 6 + 10 * (i >> 4) + 2; }
int colour_y(int i) { return wy + 79 + 3 + 5 * (i & 15) + 2; }

// Packs red into bits 16 to 23, green into 8 to 15 and blue into 0 to 7, the layout surface_pixel
// is compared in: {100, 100, 100} becomes 0x646464.
std::uint32_t rgb32(const RgbColour& c) { return static_cast<std::uint32_t>((c.r << 16) | (c.g << 8) | c.b); }
bool same(const RgbColour& a, const RgbColour& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
// Reads what the display shows now, which differs from main_palette while an edit is not yet
// confirmed.
RgbColour on_display(int i) {
    const auto& entry = platform::display().hardware_palette[static_cast<std::size_t>(i)];
    return {entry.red, entry.green, entry.blue};
}

class PaletteEditorTest : public testing::ProgramTest {
protected:
    void SetUp() override { ProgramTest::SetUp(); }

    // Starts the program with a picture of colour 0 holding the given colours at (x, 20), each in
    // a 4 x 4 square.
    void start_with(const std::vector<std::pair<int, std::uint8_t>>& squares) {
        start();
        model::EditingState& s = model::editing();
        // The cursor and preview are taken off before the pixels change and put back after the
        // redraw, so neither is mixed into the new picture on screen.
        display::hide_cursor_and_preview();
        for (const auto& [x, colour] : squares)
            for (int y = 20; y < 24; ++y)
                for (int i = x; i < x + 4; ++i) s.main_pixels[y * s.main_width + i] = colour;
        display::redraw_views();
        display::show_cursor();
        // Taken at the end of the setup, so a test that changes main_palette afterwards still
        // finds the earlier colours here.
        original_ = s.main_palette;
    }
    // Gives the colour index stored in the picture, not the colour it is shown in; a remap changes
    // the first and should leave the second alone.
    std::uint8_t pixel(int x, int y) const {
        const model::EditingState& s = model::editing();
        return s.main_pixels[y * s.main_width + x];
    }
    // Aims at the middle of the control: for OK, (170 + 117 + 25, 146 + 168 + 7) = (312, 321).
    void click_in(const Rect& r) { click(wx + r.x + r.width / 2, wy + r.y + r.height / 2); }
    // Press, move and release each end their own batch, so the button goes down at the first point
    // and comes up at the second instead of all falling into one step.
    void drag(int x0, int y0, int x1, int y1) {
        backend().move_mouse(x0, y0);
        backend().end_batch();
        backend().press_button(platform::MouseButton::left);
        backend().end_batch();
        backend().move_mouse(x1, y1);
        backend().end_batch();
        backend().release_button(platform::MouseButton::left);
        backend().end_batch();
    }
    void open_editor() { click(244, menu_top + 12); }  // the "Palette editor" button
    void key(int code, char character = 0) { backend().type_key(code, character); }
    // Runs a check inside the window, once what came before it has reached the screen.
    void inside(std::function<void()> check) {
        backend().end_batch();
        backend().queue_call([check = std::move(check)] {
            display::hide_cursor_and_preview();
            check();
        });
    }
    // Covers rows 0 to 435 only, leaving out the menu bar.
    std::vector<std::uint8_t> picture_on_screen() const {
        display::hide_cursor_and_preview();
        return testing::screen_rect(0, 0, 640, menu_top);
    }

    model::Palette original_{};
};

// A click of 150 ms on an arrow of R, G or B is one step of the colour, not two.
TEST_F(PaletteEditorTest, AClickOnAColourArrowStepsTheColourOnce) {
    start_with({{0, 20}});
    // A middle value leaves room to step both up and down. The display gets the same palette, so
    // it agrees with the picture before the window opens.
    model::editing().main_palette[20] = {100, 100, 100};
    platform::set_palette(model::editing().main_palette);
    open_editor();
    click(colour_x(20), colour_y(20));
    // The scroller is 88 rows high with an arrow at each end, and both points lie 5 rows inside
    // it: 146 + 81 + 5 = 232 and 146 + 81 + 83 = 310.
    const int up_arrow_y = wy + colour_scrollers_y + 5, down_arrow_y = wy + colour_scrollers_y + 88 - 5;
    const auto slow_click = [&](int x, int y) {
        backend().move_mouse(x, y);
        backend().end_batch();
        backend().press_button(platform::MouseButton::left);
        backend().end_batch();
        backend().wait(150);
        backend().release_button(platform::MouseButton::left);
        backend().end_batch();
    };
    slow_click(wx + red_scroller_x + 5, up_arrow_y);         // red up
    slow_click(wx + red_scroller_x + 27 + 5, down_arrow_y);  // green down
    // Ten separate clicks must add exactly 10, from 100 to 110; a second step during each 150 ms
    // hold would give 120.
    for (int i = 0; i < 10; ++i) slow_click(wx + red_scroller_x + 54 + 5, up_arrow_y);  // blue up ten times
    click_in(ok_button);
    run();
    EXPECT_TRUE(same(model::editing().main_palette[20], {101, 99, 110}));
}

TEST_F(PaletteEditorTest, ButtonThirtyThreeOpensTheWindowAndASliderChangesTheColourLiveUntilOk) {
    start_with({{0, 20}});
    const RgbColour before = original_[20];
    // Each flag starts at the failing value, so the test also fails if the queued check never
    // runs.
    bool shown_live = false, committed_early = true, value_shown = false;
    open_editor();
    click(colour_x(20), colour_y(20));
    // The red scroller's track: row 20 asks for position 33, row 33 for 86, that is red 169.
    drag(wx + red_scroller_x + 5, wy + colour_scrollers_y + 20, wx + red_scroller_x + 5, wy + colour_scrollers_y + 33);
    inside([&] {
        // Looks at both the hardware palette and the finished surface, since a palette change
        // alone does not prove that the picture was shown again with it.
        shown_live = same(on_display(20), {169, before.g, before.b}) &&
                     backend().surface_pixel(1, 21) == rgb32({169, before.g, before.b});
        committed_early = !same(model::editing().main_palette[20], before);
        value_shown = testing::shows_text(wx + 176, wy + 172, "169");
    });
    click_in(ok_button);
    run();
    EXPECT_TRUE(shown_live) << "the picture on screen shows the colour while it is edited";
    EXPECT_FALSE(committed_early);
    EXPECT_TRUE(value_shown);

    const model::EditingState& s = model::editing();
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(model::menu_buttons()[model::palette_editor_button].pressed, 0);
    EXPECT_TRUE(same(s.main_palette[20], {169, before.g, before.b}));
    EXPECT_EQ(s.fore_colour, 20);
    EXPECT_EQ(pixel(1, 21), 20);
    EXPECT_EQ(s.main_pages.count, 2) << "OK keeps the palette as it was for undo";
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));

    // This is the program's own Undo button, used after the window has closed, so it goes back a
    // whole page and not one step of the editor. A second run() is needed to handle the click.
    click(222, menu_top + 6);  // Undo
    run();
    EXPECT_TRUE(same(model::editing().main_palette[20], before));
    EXPECT_EQ(backend().surface_pixel(1, 21), rgb32(before));
}

TEST_F(PaletteEditorTest, CancelGivesBackTheColoursOnScreenAndKeepsThePageAsItWas) {
    start_with({{0, 20}});
    const std::vector<std::uint8_t> screen_before = picture_on_screen();
    open_editor();
    click(colour_x(20), colour_y(20));
    drag(wx + red_scroller_x + 5, wy + colour_scrollers_y + 20, wx + red_scroller_x + 5, wy + colour_scrollers_y + 33);
    click_in(cancel_button);
    run();
    const model::EditingState& s = model::editing();
    EXPECT_TRUE(same(s.main_palette[20], original_[20]));
    EXPECT_TRUE(same(on_display(20), original_[20]));
    // OK would leave two pages here; Cancel must not add one, or Undo would have an extra step
    // that changes nothing.
    EXPECT_EQ(s.main_pages.count, 1);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));
    EXPECT_EQ(picture_on_screen(), screen_before);
}

// X-Swap of the block 10..14 to 12 rotates 10..16 to old 15, 16, 10, 11, 12, 13, 14 and moves the
// picture with its colours.
class XSwapTest : public PaletteEditorTest {
protected:
    // Old colours 10 to 14 go to 12 to 16, and the displaced 15 and 16 go to 10 and 11. The
    // squares 10, 15, 12, 16, 3 thus become 12, 10, 14, 11, 3, where 3 lies outside the rotation
    // and stays.
    void swap_block_to_12() {
        start_with({{0, 10}, {10, 15}, {20, 12}, {30, 16}, {40, 3}});
        open_editor();
        // Taken with the window open but before the swap, so the two looks differ only by what the
        // swap did. The squares lie left of the window and stay visible.
        inside([this] { look_ = looks(); });
        drag(colour_x(10), colour_y(10), colour_x(14), colour_y(14));
        // The button only starts the swap; the next click on a colour names where the block's
        // first colour goes.
        click_in(x_swap_button);
        click(colour_x(12), colour_y(12));
        inside([this] { look_during_ = looks(); });
    }
    // Samples one pixel inside each 4 x 4 square as shown on screen. The remap is right when these
    // values stay the same while those from pixels() change.
    std::vector<std::uint32_t> looks() {
        std::vector<std::uint32_t> result;
        for (int x : {1, 11, 21, 31, 41}) result.push_back(backend().surface_pixel(x, 21));
        return result;
    }
    std::vector<int> pixels() const {
        std::vector<int> result;
        for (int x : {1, 11, 21, 31, 41}) result.push_back(pixel(x, 21));
        return result;
    }
    std::vector<std::uint32_t> look_, look_during_;
};

TEST_F(XSwapTest, OkKeepsThePictureRemappedAndLookingAsBefore) {
    swap_block_to_12();
    click_in(ok_button);
    run();
    const model::EditingState& s = model::editing();
    EXPECT_EQ(look_during_, look_) << "the picture on screen keeps its look while the window is open";
    EXPECT_EQ(pixels(), (std::vector<int>{12, 10, 14, 11, 3}));
    EXPECT_TRUE(same(s.main_palette[12], original_[10]));
    EXPECT_TRUE(same(s.main_palette[10], original_[15]));
    // The foreground colour follows the colour that was selected, from 10 to its new place at 12.
    EXPECT_EQ(s.fore_colour, 12);
    EXPECT_EQ(looks(), look_);
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));
}

TEST_F(XSwapTest, CancelRestoresPaletteAndPictureAndRedoBringsTheEditBackAsItLooked) {
    swap_block_to_12();
    click_in(cancel_button);
    run();
    const model::EditingState& s = model::editing();
    EXPECT_EQ(pixels(), (std::vector<int>{10, 15, 12, 16, 3}));
    EXPECT_TRUE(same(s.main_palette[10], original_[10]));
    EXPECT_TRUE(same(s.main_palette[12], original_[12]));
    EXPECT_EQ(looks(), look_);

    // The right button on the Undo button goes forward again, to the page that held the edit when
    // Cancel was chosen.
    click(222, menu_top + 6, platform::MouseButton::right);  // Redo
    run();
    EXPECT_EQ(pixels(), (std::vector<int>{12, 10, 14, 11, 3}));
    EXPECT_EQ(looks(), look_) << "the page left behind holds the colours its pixels were remapped for";
}

TEST_F(XSwapTest, UndoInTheWindowTakesThePictureBackWithItsColours) {
    swap_block_to_12();
    std::vector<int> pixels_undone;
    std::vector<std::uint32_t> look_undone;
    // The key exchanges the current state with the one before the last step, so a first press
    // takes the swap back and a second restores it. Palette and pixels must change together, or
    // the look would differ in between.
    key('U');
    inside([&] {
        pixels_undone = pixels();
        look_undone = looks();
    });
    key('U');  // and the swap again
    key(key_return);
    run();
    EXPECT_EQ(pixels_undone, (std::vector<int>{10, 15, 12, 16, 3}));
    EXPECT_EQ(look_undone, look_);
    EXPECT_EQ(pixels(), (std::vector<int>{12, 10, 14, 11, 3}));
    EXPECT_EQ(looks(), look_);
}

TEST_F(PaletteEditorTest, ReduceToATypedTargetMergesThePictureColoursAndAddsTheSafetyColours) {
    start_with({});
    model::EditingState& s = model::editing();
    s.main_palette[40] = {100, 100, 100};
    s.main_palette[200] = {104, 100, 100};
    platform::set_palette(s.main_palette);
    display::hide_cursor_and_preview();
    // 100 pixels of colour 40 and 300 of colour 200 in the first row give the merge unequal
    // weights; a plain average of the reds would be 102, not 103.
    for (int i = 0; i < 100; ++i) s.main_pixels[i] = 40;
    for (int i = 100; i < 400; ++i) s.main_pixels[i] = 200;
    display::redraw_views();
    bool used_shown = false;
    open_editor();
    click_in(target_field);
    for (int i = 0; i < 3; ++i) key(8);  // Backspace: "256" goes
    key('2', '2');
    // Return ends the typing in the field and leaves the window open, so Reduce can still be
    // clicked afterwards.
    key(key_return);
    click_in(reduce_button);
    inside([&] { used_shown = testing::shows_text(wx + 138, wy + 23, "Used:   2"); });
    click_in(ok_button);
    run();
    EXPECT_TRUE(used_shown);
    EXPECT_EQ(palette_editor_state().reduce_target, 2);
    // The two used colours that remain are packed at the front: the background keeps index 0 and
    // both near greys become 1. Entry 2, the first one freed, turns black.
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(pixel(150, 0), 1);
    EXPECT_EQ(pixel(0, 1), 0);
    // (100 x 100 + 300 x 104) / 400 = 103, an even count.
    EXPECT_TRUE(same(s.main_palette[1], {103, 100, 100}));
    EXPECT_TRUE(same(s.main_palette[0], original_[0]));
    EXPECT_TRUE(same(s.main_palette[2], {0, 0, 0}));
    // Fewer than four colours left: the four least used entries, the last ones, become the
    // interface colours.
    const colour::MenuColours& c = colour::menu_colours();
    EXPECT_TRUE(same(s.main_palette[253], c.dark_target));
    EXPECT_TRUE(same(s.main_palette[254], c.light_target));
    EXPECT_TRUE(same(s.main_palette[255], {255, 255, 255}));
    EXPECT_EQ(s.main_pages.count, 2);
}

TEST_F(PaletteEditorTest, UndoExchangesWithTheColoursBeforeTheLastStepAndANewSelectionStartsAfresh) {
    start_with({});
    // A colour with red alone makes grey easy to tell from the original: red 100 becomes 30, which
    // fits a red weight of about 0.3.
    const RgbColour red{100, 0, 0};
    model::editing().main_palette[20] = red;
    model::editing().main_palette[21] = red;
    platform::set_palette(model::editing().main_palette);
    std::vector<bool> grey;
    // Queues one sample after each key, so the vector lists the states in the order the keys were
    // handled.
    auto record = [&] { inside([&] { grey.push_back(same(on_display(20), {30, 30, 30})); }); };
    open_editor();
    click(colour_x(20), colour_y(20));
    key('G');
    record();
    key('U');
    record();
    key('U');
    record();
    click(colour_x(21), colour_y(21));
    key('U');  // nothing to exchange: colour 20 stays grey
    record();
    key(key_return);
    run();
    EXPECT_EQ(grey, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(same(model::editing().main_palette[20], {30, 30, 30}));
    EXPECT_TRUE(same(model::editing().main_palette[21], red));
}

TEST_F(PaletteEditorTest, TheInterfaceColoursFollowTheEditedPaletteAndCancelGivesBackTheScreen) {
    start_with({{0, 10}});
    const std::vector<std::uint8_t> screen_before = picture_on_screen();
    // A copy, because the interface colours change during the edit and the starting indexes are
    // needed for comparison.
    const colour::MenuColours at_start = colour::menu_colours();
    bool followed = false, cells_shown = true;
    open_editor();
    drag(colour_x(0), colour_y(0), colour_x(255), colour_y(255));
    key('N');  // every colour turned into its negative
    inside([&] {
        const colour::MenuColours& c = colour::menu_colours();
        // After the negative, the old black entry is white, so the interface must pick another
        // index whose displayed colour is now black. The window's face must have been redrawn with
        // the new light index as well.
        followed = c.menu_black != at_start.menu_black && same(on_display(c.menu_black), {0, 0, 0}) &&
                   screen(wx + 3, wy + 100) == c.menu_light;
        // The palette strip shows every colour at its own index.
        const display::MenuBar& bar = display::menu_bar();
        // The strip runs down in columns of eight cells, each 8 wide and 4 high: colour 10 is
        // column 1, row 2, read at (255 + 8 + 3, 436 + 2 + 8 + 1) = (266, 447).
        for (int i = 0; i < bar.palette_cells; ++i)
            if (screen(255 + 8 * (i / 8) + 3, menu_top + 2 + 4 * (i % 8) + 1) != i) cells_shown = false;
    });
    key(key_escape);
    run();
    EXPECT_TRUE(followed);
    EXPECT_TRUE(cells_shown);
    EXPECT_EQ(colour::menu_colours().menu_black, at_start.menu_black);
    EXPECT_TRUE(testing::output_shows_frame_buffer(backend()));
    EXPECT_EQ(picture_on_screen(), screen_before);
}

TEST_F(PaletteEditorTest, PlusAndMinusShiftABlockFromItsColoursAndTheScrollersShowTheShift) {
    start_with({});
    model::Palette& palette = model::editing().main_palette;
    palette[20] = {10, 10, 10};
    palette[21] = {250, 250, 250};
    palette[22] = {100, 100, 100};
    platform::set_palette(palette);
    bool shift_shown = false, rest_shown = false;
    std::vector<RgbColour> darker, undone;
    open_editor();
    drag(colour_x(20), colour_y(20), colour_x(22), colour_y(22));
    // Twelve steps take 10 down to 0, where it is held, 250 to 238 and 100 to 88. Undo then gives
    // back one step, so 250 shows as 239.
    for (int i = 0; i < 12; ++i) key(0x6D);  // numeric-pad minus
    inside([&] {
        shift_shown = testing::shows_text(wx + 176, wy + 172, "-12") && testing::shows_text(wx + 230, wy + 172, "-12");
        darker = {on_display(20), on_display(21), on_display(22)};
    });
    key('U');
    inside([&] {
        rest_shown = testing::shows_text(wx + 203, wy + 172, "000");
        undone = {on_display(20), on_display(21), on_display(22)};
    });
    key(key_escape);
    run();
    EXPECT_TRUE(shift_shown);
    // Guards the indexing below: the vector stays empty if the queued check did not run.
    ASSERT_EQ(darker.size(), 3u);
    EXPECT_TRUE(same(darker[0], {0, 0, 0}));
    EXPECT_TRUE(same(darker[1], {238, 238, 238}));
    EXPECT_TRUE(same(darker[2], {88, 88, 88}));
    EXPECT_TRUE(rest_shown) << "after Undo the scrollers shift the block as it is";
    ASSERT_EQ(undone.size(), 3u);
    EXPECT_TRUE(same(undone[1], {239, 239, 239})) << "Undo takes back the last step only";
    EXPECT_TRUE(same(palette[21], {250, 250, 250}));
}

TEST_F(PaletteEditorTest, KeysMoveTheSelectionAndTheBackColourPickFromTheScreenAndSetTheSafetyColours) {
    start_with({{0, 10}});
    model::EditingState& s = model::editing();
    s.fore_colour = 40;
    s.back_colour = 0;
    int fore_after_keys = -1, back_after_keys = -1, fore_picked = -1;
    bool safety_on_display = false;
    open_editor();
    // From 40, two steps down and one up end at 41; Page Down takes the back colour from 0 to 1
    // without touching the foreground.
    key(0x28);  // Down: the next colour
    key(0x28);
    key(0x26);  // Up: the previous one
    key(0x22);  // Page Down: the next back colour
    inside([&] {
        fore_after_keys = s.fore_colour;
        back_after_keys = s.back_colour;
    });
    // Makes the next click pick a colour from the screen, so a click outside the window selects
    // the picture's colour 10.
    key('P');
    click(1, 21);  // the picture's colour 10, outside the window
    inside([&] { fore_picked = s.fore_colour; });
    key('B');
    inside([&] {
        const colour::MenuColours& c = colour::menu_colours();
        safety_on_display = same(on_display(252), c.black_target) && same(on_display(253), c.dark_target) &&
                            same(on_display(254), c.light_target) && same(on_display(255), c.white_target);
    });
    key(key_return);
    run();
    EXPECT_EQ(fore_after_keys, 41);
    EXPECT_EQ(back_after_keys, 1);
    EXPECT_EQ(fore_picked, 10);
    EXPECT_TRUE(safety_on_display);
    EXPECT_EQ(pixel(1, 21), 10) << "the least used colours are not in the picture: nothing to remap";
    EXPECT_TRUE(same(s.main_palette[255], {255, 255, 255}));
}

TEST_F(PaletteEditorTest, OnTheSmallestScreenTheWindowStaysAboveTheMenuBarItCovers) {
    start_with({});
    click(169, menu_top + 8, platform::MouseButton::right);  // "Safe. res.": 320 x 200, the menu bar from row 156
    // The 299 x 188 window is centred here too: (320 - 299) / 2 = 10 and (200 - 188) / 2 = 6. It
    // reaches row 193 and so lies over most of the menu bar, which begins at row 156.
    constexpr int small_wx = 10, small_wy = 6, small_menu_top = 156;
    auto square = [](int i) {
        return std::pair{small_wx + 5 + 6 + 10 * (i >> 4) + 2, small_wy + 79 + 3 + 5 * (i & 15) + 2};
    };
    bool face_kept = false, cells_shown = true;
    std::uint8_t black_before = 0;
    // Queued and not read directly, because the change of resolution above has not been handled
    // yet at this point.
    backend().queue_call([&] { black_before = colour::menu_colours().menu_black; });
    click(244, small_menu_top + 12);
    const auto [x0, y0] = square(0);
    const auto [x1, y1] = square(255);
    drag(x0, y0, x1, y1);
    key('N');
    inside([&] {
        // The window's face left of the preview lies over colour 0 of the palette strip, whose
        // black went elsewhere; the strip's last column is beside the window.
        face_kept = colour::menu_colours().menu_black != black_before &&
                    screen(small_wx + 249, small_wy + 153) == colour::menu_colours().menu_light;
        // The last column holds colours 56 to 63 at x = 255 + 56 + 3 = 314, to the right of the
        // window, which ends at x = 308.
        for (int r = 0; r < 8; ++r)
            if (screen(255 + 8 * 7 + 3, small_menu_top + 2 + 4 * r + 1) != 56 + r) cells_shown = false;
    });
    key(key_escape);
    run();
    EXPECT_EQ(platform::display().screen_width, 320);
    EXPECT_TRUE(face_kept);
    EXPECT_TRUE(cells_shown);
}

// A change of the picture needs a backup page for Cancel to go back to; without one it is refused,
// so that Cancel never brings back an older page or leaves the picture remapped.
struct NoBackup {
    const char* name;
    void (*arrange)(platform::HeadlessBackend& backend);
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const NoBackup& b, std::ostream* os) { *os << b.name; }

class RefusedBackupTest : public PaletteEditorTest, public ::testing::WithParamInterface<NoBackup> {};

TEST_P(RefusedBackupTest, XSwapIsRefusedAndCancelLeavesThePicture) {
    start_with({{0, 10}, {10, 30}});
    GetParam().arrange(backend());
    // Counted after arrange(), which may itself change the page lists.
    const int pages_before = model::editing().main_pages.count;
    bool refused_with_window = false;
    open_editor();
    click(colour_x(10), colour_y(10));
    click_in(x_swap_button);
    click(colour_x(30), colour_y(30));
    // One outer window means the message lies on top of the palette window, which stays open
    // underneath; that is why two Escapes follow.
    inside([&] { refused_with_window = ui::windows().outer.size() == 1; });
    key(key_escape);  // closes "Not enough memory!"
    key(key_escape);  // Cancel
    run();
    EXPECT_TRUE(refused_with_window);
    EXPECT_EQ(pixel(1, 21), 10);
    EXPECT_EQ(pixel(11, 21), 30);
    EXPECT_TRUE(same(model::editing().main_palette[10], original_[10]));
    EXPECT_EQ(model::editing().main_pages.count, pages_before);
    EXPECT_FALSE(ui::windows().open);
}

// The first case leaves 300000 bytes, while a page of 640 x 480 one-byte pixels would take 307200.
// The second leaves memory alone and removes the room for history. The names become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PaletteEditor, RefusedBackupTest,
                         ::testing::Values(NoBackup{"NoMemoryForThePage",
                                                    [](platform::HeadlessBackend& b) { b.memory = 300000; }},
                                           NoBackup{"AListWithoutHistory",
                                                    [](platform::HeadlessBackend&) {
                                                        // ASSERT_TRUE returns from the enclosing function,
                                                        // which must therefore return void; here it leaves
                                                        // only this lambda, and the test body goes on.
                                                        ASSERT_TRUE(pages::resize_page_lists(0));
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvra::dialogs
