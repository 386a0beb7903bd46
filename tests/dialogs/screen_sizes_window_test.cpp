/*
 * Checks the screen sizes window by operating it in the running program: scripted clicks and keys
 * choose a mode or type a picture size, and the tests then read the screen, the mode table and the
 * picture. open() notes the window's corner and queues the click that opens it, click() and its
 * relatives aim from that corner, check() queues a probe between two inputs, and run() plays the
 * lot. Probes store into locals of the test, which must therefore live until run() returns. The
 * first test alone needs no program and calls the text formatter directly.
 */
#include "dialogs/screen_sizes_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_convert.h"
#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "files/file_io.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "support/temp_directory.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

// Used to find the centred window's corner, and the width also to recognise the window while it is
// open.
constexpr int window_width = 299, window_height = 190;
constexpr int backspace = 8, key_delete = 0x2E, escape = 0x1B, key_up = 0x26, key_end = 0x23;
constexpr int undo_x = 222, undo_y = 436 + 6;  // "Undo / Redo" on the 640 x 480 screen

// Each row is compared with its exact text, since the columns depend on the padding. The mode
// table is built here by hand, as no program is started, and reset at the end so that other tests
// do not find it filled.
TEST(ModeListTextTest, ShowsSizeKindRefreshAndRatioInTheirColumns) {
    display::build_video_modes();
    const auto& modes = display::video_modes().modes;
    struct Case {
        display::VideoMode mode;
        const char* text;
    };
    const Case cases[] = {
        {modes[0], " 320 200   MCGA   71   0.85 "},
        {modes[6], " 320 300   ModeX  49i  1.20 "},  // interlaced
        {modes[53], " 640 480   VESA    0i  1.00 "},  // no rate reported yet
        {modes[45], " 640 224   XVESA   0i  0.60 "},
        {modes[60], "   0   0   MCGA    0i       "},  // the empty entry
        {{400, 300, 7, "1.00", -1, 0}, " 400 300   MCGA        1.00 "},  // unknown kind, no rate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mode_list_text(c.mode), c.text);
        // A row is 28 characters wide even where the rate or the ratio is left blank, so the rows
        // stay aligned in the list.
        EXPECT_EQ(mode_list_text(c.mode).size(), 28u);
    }
    display::reset_video_modes();
}

class ScreenSizesTest : public testing::ProgramTest {
protected:
    // The window's corner on the current screen.
    static int wx() { return (platform::display().screen_width - window_width) / 2; }
    // The division drops the half pixel: on 640 x 480 the corner is (341 / 2, 290 / 2) = (170,
    // 145).
    static int wy() { return (platform::display().screen_height - window_height) / 2; }
    void click_screen(int x, int y, platform::MouseButton button = testing::left_button) {
        testing::click_at(backend(), {x, y}, button);
    }
    // A window point; the window lies where it was opened.
    void click(int x, int y, platform::MouseButton button = testing::left_button) { click_screen(open_x + x, open_y + y, button); }
    // The left click of "Screen size / Safe. res." on the screen as it is now.
    void open() {
        // Taken when the script is queued, not when it is played, so the screen must already have
        // its size at this point. Keeping the corner lets later clicks aim at the window even if
        // the centre would be computed differently by then.
        open_x = wx();
        open_y = wy();
        // The button is measured from the bottom edge, so it is hit at any screen height: y is 444
        // on a screen of 480 lines.
        click_screen(168, platform::display().screen_height - 44 + 8);
    }
    void click_line(int line, platform::MouseButton button = testing::left_button) { click(100, 70 + 8 * line + 3, button); }
    void click_mark(int line, platform::MouseButton button = testing::left_button) { click(23, 70 + 8 * line + 3, button); }
    void press_ok() { click(256, 25); }
    // Empties the box, types the number and confirms it with Return. The box is at y 40 in both
    // uses; box_x is 60 for the width and 164 for the height.
    void type_size(int box_x, int value) {
        click(box_x + 10, 40);
        // The last of four digits sits under the cursor of a full field: Delete takes it.
        for (int i = 0; i < 4; ++i) backend().type_key(backspace);
        backend().type_key(key_delete);
        for (char c : std::to_string(value)) backend().type_key(c, c);
        backend().type_key(platform::vk_return);
    }
    void check(std::function<void()> test) { backend().queue_call(std::move(test)); }
    ::testing::AssertionResult line_shows(int line, int entry, bool selected) const {
        // The colours are compared along with the text, so a row with the right text but the wrong
        // highlight does not pass.
        const auto& c = colour::menu_colours();
        const display::VideoMode& mode = display::video_modes().modes[static_cast<std::size_t>(entry)];
        return testing::shows_text_in(open_x + 39, open_y + 70 + 8 * line, mode_list_text(mode),
                                      selected ? c.menu_white : c.menu_light, selected ? c.menu_dark : c.menu_black);
    }
    // One pixel in the middle of the row's mark, enough to tell the colour the mark is drawn in.
    std::uint8_t status_block(int line) const { return screen(open_x + 23, open_y + 73 + 8 * line); }
    static int flags(int entry) { return display::video_modes().modes[static_cast<std::size_t>(entry)].mode_flags; }
    int open_x = 0, open_y = 0;
};

// The mode in use when the window opens, the entry expected on the top line, and the line on which
// the mode itself should be selected.
struct StartCase {
    int mode, first_mode, line;
};

// googletest finds this overload by the argument's type and uses it to print the parameter in its
// messages.
void PrintTo(const StartCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class StartPositionTest : public ScreenSizesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPositionTest, OpensWithTheCurrentModeSelected) {
    const StartCase& c = GetParam();
    start();
    // The mode is changed without the window, so menu and views are redrawn by hand. This has to
    // precede open(), which works out the button and the corner from the current screen size.
    display::switch_video_mode(c.mode);
    display::draw_menu();
    display::redraw_views();
    bool first_line = false, selected_line = false;
    open();
    check([&] {
        first_line = line_shows(0, c.first_mode, c.line == 0);
        selected_line = line_shows(c.line, c.first_mode + c.line, true);
    });
    backend().type_key(escape);
    run();
    EXPECT_TRUE(first_line);
    EXPECT_TRUE(selected_line);
    EXPECT_EQ(display::video_modes().current_video_mode, c.mode) << "Cancel keeps the mode";
    EXPECT_EQ(model::menu_buttons()[23].pressed, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, StartPositionTest,
                         ::testing::Values(StartCase{53, 48, 5}, StartCase{0, 0, 0}, StartCase{61, 50, 11}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST_F(ScreenSizesTest, ARightClickTakesTheModesSizeAndOkAppliesBoth) {
    start();
    bool boxes = false;
    open();
    click_line(10, platform::MouseButton::right);  // entry 58, 800 x 600
    check([&] {
        boxes = testing::shows_text(open_x + 62, open_y + 37, " 800") &&
                testing::shows_text(open_x + 166, open_y + 37, " 600");
    });
    press_ok();
    run();
    EXPECT_TRUE(boxes);
    EXPECT_EQ(display::video_modes().current_video_mode, 58);
    EXPECT_EQ(platform::display().screen_width, 800);
    EXPECT_EQ(model::editing().main_width, 800);
    EXPECT_EQ(model::editing().main_height, 600);
    EXPECT_TRUE(take_errors().empty());
}

TEST_F(ScreenSizesTest, ARightClickOnTheEmptyEntryLeavesThePictureSize) {
    start();
    bool boxes = false;
    open();
    backend().type_key(key_end);  // entry 61 on the last line, entry 60 above it
    click_line(10, platform::MouseButton::right);
    check([&] {
        boxes = testing::shows_text(open_x + 62, open_y + 37, " 640") &&
                testing::shows_text(open_x + 166, open_y + 37, " 480");
    });
    press_ok();
    backend().type_key(ui::vk_return);  // the error box's OK
    run();
    EXPECT_TRUE(boxes);
    EXPECT_EQ(model::editing().main_width, 640);
    EXPECT_EQ(model::editing().main_height, 480);
    EXPECT_EQ(take_errors().size(), 1u) << "the empty entry itself is refused";
}

// A left click steps the mark of entry 53 through 1, 2, 3 and back to 0, and a right click goes
// the other way, from 0 to 3. Entry 0 must still have 0 after a click of either kind.
TEST_F(ScreenSizesTest, StatusMarksCycleBothWaysExceptTheFirstModes) {
    start();
    std::vector<int> steps;
    std::uint8_t block_after_first_click = 0;
    open();
    for (int i = 0; i < 4; ++i) {
        click_mark(5);  // entry 53
        // Read by a queued call after each click, because nothing has been clicked yet while this
        // loop runs.
        check([&] { steps.push_back(flags(53)); });
        if (i == 0) check([&] { block_after_first_click = status_block(5); });
    }
    click_mark(5, platform::MouseButton::right);
    check([&] { steps.push_back(flags(53)); });
    backend().type_key(0x24);  // Home: entry 0 on the first line
    click_mark(0);
    click_mark(0, platform::MouseButton::right);
    backend().type_key(escape);
    run();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 0, 3}));
    EXPECT_EQ(block_after_first_click, colour::menu_colours().menu_light);
    EXPECT_EQ(flags(0), 0);
}

// The table's last entry is 61 and the list shows 12 lines, so the highest first entry is 50. The
// click on the down arrow comes when the scroller is already there and must not push it further.
TEST_F(ScreenSizesTest, TheListStaysWithinTheTableAtItsEnds) {
    start();
    int first_mode = -1;
    bool last_selected = false;
    open();
    click(276, 69 + 97 - 13);  // the bottom of the scroller's track
    click(276, 69 + 97 - 5);   // and its down arrow once more
    // The scroller is looked up inside the call, while the window that owns it is open.
    check([&] { first_mode = ui::find_scroller(6)->position; });
    click(100, 70 + 95);  // the list's last pixel row
    check([&] { last_selected = line_shows(11, 61, true); });
    press_ok();
    run();
    EXPECT_EQ(first_mode, 50);
    EXPECT_TRUE(last_selected);
    EXPECT_EQ(display::video_modes().current_video_mode, 61);
    EXPECT_EQ(platform::display().screen_width, 1280);
}

// Three different reasons for turning a mode down, which must all end in the same message and
// leave mode 53 in use.
enum class Refusal { empty_entry, marked_unsupported, larger_than_desktop };

struct RefusedCase {
    const char* name;
    Refusal refusal;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedModeTest : public ScreenSizesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedModeTest, ShowsTheErrorAndKeepsTheMode) {
    const Refusal refusal = GetParam().refusal;
    // The desktop is made smaller before start(), so the program knows no other size. Entry 59
    // with its 1024 x 768 then no longer fits.
    if (refusal == Refusal::larger_than_desktop) {
        backend().desktop_width = 800;
        backend().desktop_height = 600;
    }
    start();
    // A marked pixel serves two checks: the picture kept its content, and the screen shows it
    // again once the windows are gone.
    model::editing().main_pixels[0] = 9;
    open();
    switch (refusal) {
    case Refusal::empty_entry:
        backend().type_key(key_end);  // entry 61
        backend().type_key(key_up);   // entry 60
        break;
    case Refusal::marked_unsupported:
        // One right click is enough, as it steps the mark from 0 straight to 3. The line is then
        // clicked as well, so that entry 58 is the one OK tries to set.
        click_mark(10, platform::MouseButton::right);  // entry 58 back to "Unsupported"
        click_line(10);
        break;
    case Refusal::larger_than_desktop:
        click_line(11);  // entry 59, 1024 x 768
        break;
    }
    press_ok();
    check([] { EXPECT_TRUE(testing::error_box_shows("This screen size cannot be shown on this display")); });
    backend().type_key(ui::vk_return);
    run();
    EXPECT_EQ(take_errors().size(), 1u);
    EXPECT_EQ(display::video_modes().current_video_mode, 53);
    EXPECT_EQ(platform::display().screen_width, 640);
    EXPECT_EQ(model::editing().main_pixels[0], 9);
    EXPECT_EQ(screen(0, 0), 9) << "the views are drawn again";
    EXPECT_FALSE(ui::windows().open);
}

INSTANTIATE_TEST_SUITE_P(Modes, RefusedModeTest,
                         ::testing::Values(RefusedCase{"EmptyEntry", Refusal::empty_entry},
                                           RefusedCase{"MarkedUnsupported", Refusal::marked_unsupported},
                                           RefusedCase{"LargerThanTheDesktop", Refusal::larger_than_desktop}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResizeCase {
    const char* name;
    int width, height;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeTest : public ScreenSizesTest, public ::testing::WithParamInterface<ResizeCase> {
protected:
    // Values run from 1 to 200 and are never 0, so a kept pixel cannot be mistaken for a cleared
    // one. The factor 3 shifts each row against the one above: pattern(0, 0) is 1 and pattern(0,
    // 1) is 4, so a wrong row length shows up.
    static std::uint8_t pattern(int x, int y) { return static_cast<std::uint8_t>(1 + (x + 3 * y) % 200); }
};

// Resizes a picture filled with the pattern, compares each pixel of the result, then undoes the
// change and compares the whole original again, including what a smaller size had cut off.
TEST_P(ResizeTest, KeepsTheTopLeftFillsTheRestWithZeroAndUndoes) {
    const ResizeCase& c = GetParam();
    start();
    model::EditingState& s = model::editing();
    for (int y = 0; y < s.main_height; ++y)
        for (int x = 0; x < s.main_width; ++x) s.main_pixels[y * s.main_width + x] = pattern(x, y);
    // Cleared after the direct writes, so that the flag found later can be credited to the resize.
    s.main_modified = false;
    open();
    type_size(60, c.width);
    type_size(164, c.height);
    press_ok();
    run();
    ASSERT_EQ(s.main_width, c.width);
    ASSERT_EQ(s.main_height, c.height);
    EXPECT_TRUE(s.main_modified);
    // Matches are counted and compared once, which gives one failure message instead of one for
    // each wrong pixel.
    int kept = 0, cleared = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t p = s.main_pixels[y * c.width + x];
            if (x < 640 && y < 480) kept += p == pattern(x, y);
            else cleared += p == 0;
        }
    }
    // The part that old and new picture share. For 700 x 500 it is 640 x 480 = 307200 pixels,
    // leaving 42800 to be cleared; for 900 x 100 it is 64000, leaving 26000; for 300 x 200 nothing
    // is left to clear.
    const int overlap = std::min(c.width, 640) * std::min(c.height, 480);
    EXPECT_EQ(kept, overlap);
    EXPECT_EQ(cleared, c.width * c.height - overlap);

    // Only the picture size was changed, not the screen mode, so the button is still at its 640 x
    // 480 position.
    click_screen(undo_x, undo_y);
    run();
    ASSERT_EQ(s.main_width, 640);
    ASSERT_EQ(s.main_height, 480);
    int restored = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) restored += s.main_pixels[y * 640 + x] == pattern(x, y);
    EXPECT_EQ(restored, 640 * 480);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest,
                         ::testing::Values(ResizeCase{"Larger", 700, 500}, ResizeCase{"Smaller", 300, 200},
                                           ResizeCase{"WiderAndLower", 900, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clicking a size box and typing gives the number typed, whatever the box held, and a full box
// can be emptied with Backspace.
TEST_F(ScreenSizesTest, TypingIntoASizeBoxReplacesWhatItHeld) {
    start();
    // Unlike type_size, this does not empty the box first, as that is what is being tested. Codes
    // other than digits are sent with the character 0.
    const auto type = [&](int box_x, std::initializer_list<int> codes) {
        click(box_x + 10, 40);
        for (int code : codes) backend().type_key(code, code >= '0' && code <= '9' ? static_cast<char>(code) : 0);
        backend().type_key(platform::vk_return);
    };
    open();
    type(60, {'3', '2'});                                   // the width 640
    type(164, {'6', '3', '2', '3'});                        // the height 480
    // The box is full with four digits here; had any of them survived the Backspaces, the height
    // would not come out as 32.
    type(164, {backspace, backspace, backspace, backspace, backspace, '3', '2'});  // the height 6323
    press_ok();
    run();
    EXPECT_EQ(model::editing().main_width, 32);
    EXPECT_EQ(model::editing().main_height, 32);
}

// Return raises the 0 to 1 and the box shows it, padded to four characters. The untouched height
// keeps its 480.
TEST_F(ScreenSizesTest, ATypedZeroIsOnePixel) {
    start();
    bool shown = false;
    open();
    type_size(60, 0);
    check([&] { shown = testing::shows_text(open_x + 62, open_y + 37, "   1"); });
    press_ok();
    run();
    EXPECT_TRUE(shown);
    EXPECT_EQ(model::editing().main_width, 1);
    EXPECT_EQ(model::editing().main_height, 480);
}

TEST_F(ScreenSizesTest, APictureThatDoesNotFitKeepsItsSizeAndContent) {
    // Set before start(), so the limit holds for the whole run.
    backend().memory = 64ull * 1024 * 1024;
    start();
    model::EditingState& s = model::editing();
    s.main_pixels[0] = 9;
    bool told = false;
    open();
    type_size(60, 8000);  // within the picture size limit, beyond the memory
    type_size(164, 8000);
    press_ok();
    // The message is recognised by its window width of 216, which differs from the 299 of the
    // sizes window.
    check([&] { told = ui::windows().open && ui::windows().window_width == 216; });
    backend().type_key(escape);
    run();
    EXPECT_TRUE(told) << "the \"Not enough memory!\" window";
    EXPECT_EQ(s.main_width, 640);
    EXPECT_EQ(s.main_height, 480);
    EXPECT_EQ(s.main_pixels[0], 9);
    EXPECT_FALSE(s.main_modified);
    // The failed resize must not leave an additional undo page behind.
    EXPECT_EQ(s.main_pages.count, 1);
}

TEST_F(ScreenSizesTest, ASizeBeyondTheLimitIsRefusedInWordsAndTheLargestIsSavedAndLoadedAgain) {
    start();
    model::EditingState& s = model::editing();
    s.main_pixels[0] = 9;
    bool told = false, still_open = false;
    open();
    // 9999 x 9999 is 99980001 pixels, above the 67108864 allowed. The later 8192 x 8192 is exactly
    // the limit and must be accepted.
    type_size(60, 9999);
    type_size(164, 9999);
    press_ok();
    check([&] {
        told = testing::shows_message_box("Warning!", {"9999 x 9999 is too large: at most 67108864 pixels (8192 x 8192)"});
    });
    backend().type_key(platform::vk_return);
    check([&] {
        // The width tells the sizes window apart from the message that has just been closed.
        still_open = ui::windows().open && ui::windows().window_width == window_width;
        EXPECT_EQ(s.main_width, 640) << "nothing changed";
    });
    type_size(60, 8192);
    type_size(164, 8192);
    press_ok();
    run();
    EXPECT_TRUE(told);
    EXPECT_TRUE(still_open) << "the sizes window stays open for another size";
    ASSERT_EQ(s.main_width, 8192);
    ASSERT_EQ(s.main_height, 8192);
    EXPECT_EQ(s.main_pixels[0], 9);

    // The largest picture the window makes is one the readers and the converter take again.
    testing::TempDirectory pictures;
    const std::string big = pictures.file("big.png");
    // The very last pixel, so a picture cut short while saving or loading would be noticed.
    s.main_pixels[8192 * 8192 - 1] = 7;
    ASSERT_EQ(files::save_file(big, true), files::file_ok);
    ASSERT_EQ(files::load_file(big, true), files::file_ok);
    EXPECT_EQ(s.main_width, 8192);
    EXPECT_EQ(s.main_pixels[8192 * 8192 - 1], 7);
    std::string message;
    EXPECT_EQ(app::convert_file(big, pictures.file("big.pal"), "", message), app::converted) << message;
}

TEST_F(ScreenSizesTest, OkTurnsTheMagnifierOff) {
    start();
    // View and button are both switched on by hand, because the test expects OK to reset both,
    // even with no other mode or size chosen.
    display::magnifier_on_at(100, 100);
    model::menu_buttons()[model::magnifier_button].pressed = 1;
    open();
    press_ok();
    run();
    EXPECT_FALSE(display::view().magnifier_on);
    EXPECT_EQ(model::menu_buttons()[model::magnifier_button].pressed, 0);
}

}  // namespace
}  // namespace kelvra::dialogs
