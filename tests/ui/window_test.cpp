/*
 * Drives the dialog windows with scripted mouse and key input and checks three things: the event
 * numbers they return, the state they leave behind, and the pixels on the screen. A test opens a
 * window, adds controls, queues input in `backend()`, then pumps `wait_window_event` until the
 * script yields an event or runs dry. Controls take coordinates relative to the window while
 * `screen` and `click` take screen coordinates, so expectations add the window's corner.
 * `windows()`, `display::menu_bar()`, `model::editing()` and `platform::input()` are state shared
 * with the code under test. Input has to be queued before the call that consumes it, and the
 * cursor hidden before pixels are compared.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/skin.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/message_boxes.h"

namespace kelvra::ui {
namespace {

using testing::screen_rect;

// Key codes for modifiers that a test holds down with `press_key` around a `type_key`, and must
// release again.
constexpr int shift = 0x10, control = 0x11;

// A 200 x 100 window on the 640 x 480 screen lies at (220, 190).
constexpr int wx = 220, wy = 190;

class WindowTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
        // A picture that differs at every pixel near the window, so a wrong restore shows.
        display::hide_cursor_and_preview();
        model::EditingState& s = model::editing();
        // With rows 640 pixels wide, stepping one pixel down adds 640 % 251 = 138, so vertical
        // neighbours differ as well as horizontal ones. A wrap at 128 would repeat every row,
        // since 640 is 5 x 128, and would hide a restore that is a row off.
        for (int i = 0; i < s.main_width * s.main_height; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i % 251);
        display::redraw_views();
        display::draw_menu();
        display::show_cursor();
    }
    void TearDown() override {
        // Many tests end with their window still open, so it is closed here, before the base
        // fixture takes the program down. One call is enough as long as a test leaves no more than
        // one window open.
        if (windows().open) close_window();
        ProgramTest::TearDown();
    }
    // Queues the key between Shift going down and coming up. Without the release, Shift would
    // still count as held for the input that follows.
    void shifted_key(int code) {
        backend().press_key(shift);
        backend().type_key(code);
        backend().release_key(shift);
        backend().end_batch();
    }
    // The first event other than 0, or 0 once the script has run out; the cursor is then taken
    // off the screen, so that the screen can be read.
    int next_event() {
        for (;;) {
            const int event = wait_window_event();
            // An event of -1, a click outside the window, also ends the wait. Returning at the
            // first event can leave the rest of the script queued, such as a button's release, so
            // a caller that goes on with new input may have to drain it.
            if (event != 0 || backend().script_empty()) {
                display::hide_cursor_and_preview();
                return event;
            }
        }
    }
    // Two snapshots can be compared wherever the mouse is, because the cursor is removed before
    // either is read.
    std::vector<std::uint8_t> whole_screen() const {
        display::hide_cursor_and_preview();
        return screen_rect(0, 0, 640, 480);
    }
    // Everything above the menu bar, whose status line follows the mouse.
    std::vector<std::uint8_t> picture_area() const {
        display::hide_cursor_and_preview();
        return screen_rect(0, 0, 640, 436);
    }
    const colour::MenuColours& c() const { return colour::menu_colours(); }
};

TEST_F(WindowTest, OpeningCentresTheWindowAndClosingGivesBackTheScreenAndTheMenuState) {
    const std::vector<std::uint8_t> before = whole_screen();
    // A shape other than 0 makes both changes visible: opening has to set 0, and closing has to
    // bring 2 back.
    model::editing().cursor_shape = 2;
    open_window(200, 100, "Test");
    EXPECT_EQ(windows().window_x, wx);
    EXPECT_EQ(windows().window_y, wy);
    // The title is centred: four characters of 8 pixels are 32 wide, and (200 - 32) / 2 = 84.
    EXPECT_TRUE(testing::shows_text(wx + 84, wy + 3, "Test"));
    EXPECT_EQ(screen(wx + 8, wy + 11), c().menu_dark);
    EXPECT_EQ(screen(wx + 191, wy + 12), c().menu_white);
    EXPECT_EQ(screen(wx + 100, wy + 50), c().menu_light);
    // 480 is the height of the screen, so no row the mouse can reach belongs to the menu while the
    // window is open.
    EXPECT_EQ(display::menu_bar().menu_top, 480);
    EXPECT_FALSE(display::menu_bar().menu_visible);
    EXPECT_TRUE(display::menu_bar().dialog_active);
    EXPECT_EQ(model::editing().cursor_shape, 0);
    EXPECT_TRUE(model::editing().hide_paintbrush_preview);

    // Plants a pending key and a held button, which closing has to clear, so that the input that
    // ended a dialog is not acted on again by whatever runs next.
    platform::input().key_event = 'A';
    platform::input().mouse_buttons = platform::MouseButton::left;
    close_window();
    EXPECT_EQ(whole_screen(), before);
    EXPECT_EQ(display::menu_bar().menu_top, 436);
    EXPECT_TRUE(display::menu_bar().menu_visible);
    EXPECT_FALSE(display::menu_bar().dialog_active);
    EXPECT_EQ(model::editing().cursor_shape, 2);
    EXPECT_FALSE(model::editing().hide_paintbrush_preview);
    EXPECT_EQ(platform::input().key_event, 0u);
    EXPECT_EQ(platform::input().mouse_buttons.bits(), 0);
}

TEST_F(WindowTest, FramesColourTheirEdgesAndCorners) {
    // A way to draw a frame and the colours expected at its four corners and on its four edges.
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::uint8_t top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
    };
    open_window(200, 100, "Frames");
    const auto& m = c();
    // The frames are drawn over one another at the same place. Since eight points of the outline
    // are checked after each drawing, a point that a frame failed to paint would keep the colour
    // of the one before, or of the window.
    const Case cases[] = {
        {"flat", [] { draw_flat_frame(10, 20, 6, 5, 99); }, 99, 99, 99, 99, 99, 99, 99, 99},
        {"sunken", [] { draw_sunken_frame(10, 20, 6, 5); }, m.menu_dark, m.menu_dark, m.menu_light, m.menu_dark,
         m.menu_white, m.menu_light, m.menu_white, m.menu_white},
        {"raised", [] { draw_raised_frame(10, 20, 6, 5); }, m.menu_white, m.menu_white, m.menu_light, m.menu_white,
         m.menu_dark, m.menu_light, m.menu_dark, m.menu_dark},
        {"pressed", [] { draw_pressed_frame(10, 20, 6, 5); }, m.menu_dark, m.menu_dark, m.menu_dark, m.menu_dark,
         m.menu_black, m.menu_dark, m.menu_black, m.menu_black},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.draw();
        // The frame is 6 wide and 5 high, so its last column is x + 5 and its last row y + 4.
        const int x = wx + 10, y = wy + 20;
        EXPECT_EQ(screen(x, y), k.top_left);
        EXPECT_EQ(screen(x + 3, y), k.top);
        EXPECT_EQ(screen(x + 5, y), k.top_right);
        EXPECT_EQ(screen(x, y + 2), k.left);
        EXPECT_EQ(screen(x + 5, y + 2), k.right);
        EXPECT_EQ(screen(x, y + 4), k.bottom_left);
        EXPECT_EQ(screen(x + 3, y + 4), k.bottom);
        EXPECT_EQ(screen(x + 5, y + 4), k.bottom_right);
        EXPECT_EQ(screen(x + 2, y + 2), m.menu_light) << "the inside is left alone";
    }
}

TEST_F(WindowTest, ButtonsAnswerClicksAndKeysAndInactiveOnesNeverAnswer) {
    open_window(200, 100, "Buttons");
    // Buttons and plain areas share one numbering that starts at 1, and an inactive button uses up
    // a number too. That leaves 0 free for "nothing happened".
    const int active = add_button(10, 20, 40, 14, "Go", 1, true, 'G');
    const int inactive = add_button(60, 20, 40, 14, "No", 1, false, 'N');
    const int area = add_area(110, 20, 30, 30);
    ASSERT_EQ(active, 1);
    ASSERT_EQ(inactive, 2);
    ASSERT_EQ(area, 3);
    // The outline lies one pixel outside the button, whose own corner is at (10, 20).
    EXPECT_EQ(screen(wx + 9, wy + 19), c().menu_dark) << "an active button's outline";
    EXPECT_EQ(screen(wx + 20, wy + 19), c().menu_black);
    EXPECT_EQ(screen(wx + 70, wy + 19), c().menu_light) << "no outline without an active button";

    struct Case {
        const char* name;
        std::function<void()> input;
        // An `event_button` of -1 means that the value is not checked; otherwise 1 stands for the
        // left button and 2 for the right.
        int event, event_button;
    };
    // Several clicks hit the last pixel that still counts: the button's is (10 + 40 - 1, 20 + 14 -
    // 1) = (49, 33) and the area's (110 + 30 - 1, 20 + 30 - 1) = (139, 49). The click outside is a
    // single column left of the window.
    const Case cases[] = {
        {"left click", [&] { click(wx + 20, wy + 25); }, active, 1},
        {"right click", [&] { click(wx + 49, wy + 33, platform::MouseButton::right); }, active, 2},
        {"its key", [&] { backend().type_key('G'); }, active, 1},
        {"Shift with its key, as a right click", [&] { shifted_key('G'); }, active, 2},
        {"Ctrl with its key", [&] {
             backend().press_key(control);
             backend().type_key('G');
             backend().release_key(control);
         }, 0, -1},
        {"click on an inactive button", [&] { click(wx + 70, wy + 25); }, 0, -1},
        {"key of an inactive button", [&] { backend().type_key('N'); }, 0, -1},
        {"hit area", [&] { click(wx + 139, wy + 49); }, area, -1},
        {"outside", [&] { click(wx - 1, wy + 25); }, -1, -1},
        {"inside, on nothing", [&] { click(wx + 100, wy + 80); }, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.input();
        EXPECT_EQ(next_event(), k.event);
        if (k.event_button >= 0) {
            // Uses up what is left of the script, so that a release or key still queued does not
            // reach the next case.
            EXPECT_EQ(windows().event_button, k.event_button);
        }
        while (!backend().script_empty()) wait_window_event();
    }
}

TEST_F(WindowTest, ScrollerArrowsStepTheListAndStopAtItsEnds) {
    open_window(200, 100, "Scroller");
    // Ten items of which four show, starting at position 0, so the last position is 10 - 4 = 6.
    const int list = add_scroller(100, 14, 80, 10, 4, 0);
    Scroller& s = *find_scroller(list);
    // The arrows take 12 rows at either end, which leaves 80 - 24 = 56 rows of track; 56 * 4 / 10
    // is 22 in whole numbers.
    EXPECT_EQ(s.cursor_height, 22);
    EXPECT_EQ(screen(wx + 105, wy + 14 + 12), c().menu_light) << "the cursor at the top of the track";
    EXPECT_EQ(screen(wx + 105, wy + 14 + 12 + 22), c().menu_black);

    click(wx + 105, wy + 20);  // the up arrow at position 0
    EXPECT_EQ(next_event(), 0);
    EXPECT_EQ(s.position, 0);

    // Holding the down arrow repeats a step per event until the last items are shown.
    backend().move_mouse(wx + 105, wy + 14 + 75);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    // Forty empty batches keep the button down for far more passes than the six steps need, so the
    // test also shows that no event comes once the end is reached.
    for (int i = 0; i < 40; ++i) backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    std::vector<int> values;
    // Pumps the events directly, as `next_event` would stop at the first step.
    while (!backend().script_empty())
        if (wait_window_event() == list) values.push_back(windows().scroller_value);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.position, 6);
    EXPECT_EQ(windows().event_button, 0);
    // The cursor travels 56 - 22 = 34 rows, so at the last position it begins 34 rows into the
    // track and the row before it is bare.
    EXPECT_EQ(screen(wx + 105, wy + 14 + 12 + 34), c().menu_light) << "the cursor at the end of the track";
    EXPECT_EQ(screen(wx + 105, wy + 14 + 12 + 33), c().menu_black);
}

// However slow, a click on an arrow is one step; only an arrow held for longer than a click
// repeats, and then at the pace of the scroll speed settings.
TEST_F(WindowTest, AClickOnAnArrowIsOneStepAndOnlyAHeldArrowRepeats) {
    open_window(200, 100, "Scroller");
    // 200 items give 196 positions to move through, so the end of the list cannot cut the count of
    // steps short.
    const int list = add_scroller(100, 14, 80, 200, 4, 0);
    Scroller& s = *find_scroller(list);
    // Queues one press of the down arrow. The press and the release are in batches of their own
    // with the wait between them, so the button is really down for `held_ms`.
    const auto press_down_arrow = [&](int held_ms, int pause_ms) {
        backend().move_mouse(wx + 105, wy + 14 + 75);
        backend().end_batch();
        backend().press_button(platform::MouseButton::left);
        backend().end_batch();
        backend().wait(held_ms);
        backend().release_button(platform::MouseButton::left);
        backend().end_batch();
        backend().wait(pause_ms);
    };
    struct Case {
        const char* name;
        int clicks, held_ms, pause_ms;
        // A range, because the exact number of repeats depends on timing. Held for 1000 ms, one
        // step at the press and one at 300, 400 and so on up to 1000 ms would make 9, inside the 6
        // to 10 allowed.
        int fewest, most;  // steps
    };
    const Case cases[] = {
        {"a quick click", 1, 0, 0, 1, 1},
        {"a slow click", 1, 150, 0, 1, 1},
        {"a click held just short of repeating", 1, 260, 0, 1, 1},
        {"ten clicks of 120 ms", 10, 120, 100, 10, 10},
        // One step at the press, the next at 300 ms, then one each tenth of a second or so.
        {"held for a second", 1, 1000, 0, 6, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scroller, so it goes back to the top before the next count.
        s.position = 0;
        for (int i = 0; i < c.clicks; ++i) press_down_arrow(c.held_ms, c.pause_ms);
        int steps = 0;
        while (!backend().script_empty())
            if (wait_window_event() == list) ++steps;
        EXPECT_GE(steps, c.fewest);
        EXPECT_LE(steps, c.most);
        // The position has to match the number of events, so no event may move the list by more
        // than one item or by none.
        EXPECT_EQ(s.position, steps);
    }
}

TEST_F(WindowTest, ClickingTheTrackMovesTheScrollerThereUnlessEverythingFits) {
    open_window(200, 100, "Tracks");
    const int list = add_scroller(100, 14, 80, 10, 4, 0);
    // Three items in a list that shows four: there is nowhere to scroll to.
    const int all = add_scroller(140, 14, 80, 3, 4, 0);
    struct Case {
        // `row` counts from the top of the scroller, arrow included, and `position` is where the
        // scroller stands after the click.
        int scroller_x, row, event, position;
    };
    // Cursor 22 high, 34 pixels of travel for 6 steps.
    const Case cases[] = {
        {100, 56, list, 6}, {100, 39, list, 3}, {100, 39, 0, 3}, {100, 12, list, 0}, {140, 40, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        click(wx + k.scroller_x + 5, wy + 14 + k.row);
        EXPECT_EQ(next_event(), k.event);
        EXPECT_EQ(find_scroller(k.scroller_x == 100 ? list : all)->position, k.position);
    }
    const std::vector<std::uint8_t> track = screen_rect(wx + 140, wy + 14 + 12, 11, 56);
    EXPECT_EQ(std::count(track.begin(), track.end(), c().menu_light), 11 * 56) << "an all-fitting list fills its track";
}

TEST_F(WindowTest, AScrollerCursorNeverLeavesItsTrack) {
    open_window(200, 100, "Scroller");
    // Five steps of travel: the last position rounds one pixel past the track's end.
    const int list = add_scroller(100, 14, 80, 9, 4, 5);
    // 56 * 4 / 9 is 24 in whole numbers. The track ends at row 67, so a cursor kept inside it
    // covers rows 44 to 67, and row 43 is still bare.
    ASSERT_EQ(find_scroller(list)->cursor_height, 24);
    EXPECT_EQ(screen(wx + 105, wy + 14 + 67), c().menu_light) << "the cursor ends with the track";
    EXPECT_EQ(screen(wx + 105, wy + 14 + 68), c().menu_black) << "the frame below the track stays";
    EXPECT_EQ(screen(wx + 105, wy + 14 + 43), c().menu_black);
}

TEST_F(WindowTest, TheTitleBandDragsTheWindowAndTheScreenEdgesStopIt) {
    struct Case {
        int to_x, to_y;  // where the mouse is let go, having grabbed the window at (30, 5)
        int x, y;        // where the window ends
    };
    // The window's corner is the mouse position less the grab point: (80, 45) gives (50, 40).
    // Letting go at (0, 0) would give (-30, -5), which stops at 0, and (639, 479) would give (609,
    // 474), which stops at 640 - 200 = 440 and 480 - 100 = 380. The last case goes back to where
    // it started.
    const Case cases[] = {{80, 45, 50, 40}, {0, 0, 0, 0}, {639, 479, 440, 380}, {wx + 30, wy + 5, wx, wy}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to_x);
        const std::vector<std::uint8_t> picture = picture_area();
        open_window(200, 100, "Drag me");
        const int button = add_button(10, 40, 40, 14, "Hi", 0, true, no_key);
        // Taken with the button in place, so the comparison after the drag covers the controls as
        // well as the frame.
        const std::vector<std::uint8_t> window = screen_rect(wx, wy, 200, 100);
        backend().move_mouse(wx + 30, wy + 5);
        backend().end_batch();
        backend().press_button(platform::MouseButton::left);
        backend().end_batch();
        // A stop on the way makes the window move twice in one drag, so even the case that ends at
        // the start has really moved.
        backend().move_mouse(300, 300);
        backend().end_batch();
        backend().move_mouse(k.to_x, k.to_y);
        backend().end_batch();
        backend().release_button(platform::MouseButton::left);
        backend().end_batch();
        EXPECT_EQ(next_event(), 0);
        EXPECT_EQ(windows().window_x, k.x);
        EXPECT_EQ(windows().window_y, k.y);
        EXPECT_EQ(screen_rect(k.x, k.y, 200, 100), window);
        if (k.x != wx) {
            // (400, 280) is inside the window where it opens, which spans (220, 190) to (419,
            // 289), and outside it at the other three end positions.
            EXPECT_EQ(screen(400, 280), picture[280 * 640 + 400]) << "uncovered, the picture shows again";
        }
        EXPECT_EQ(model::editing().cursor_shape, 0);
        // Its controls answer where it now is.
        click(k.x + 20, k.y + 45);
        EXPECT_EQ(next_event(), button);
        close_window();
        // Only the picture is compared: the mouse has moved since the first snapshot, and the
        // status line with it.
        EXPECT_EQ(picture_area(), picture);
    }
}

TEST_F(WindowTest, AWindowOpenedInsideAnotherGivesItBackWhenItCloses) {
    open_window(300, 160, "Outer");
    const int outer_button = add_button(20, 120, 60, 14, "Outer", 0, true, 'U');
    const std::vector<std::uint8_t> outer = whole_screen();
    // Queued before the call, because `warn` puts up its own window and has to find the key that
    // answers it.
    backend().type_key(platform::vk_return);
    warn("Inner warning");
    EXPECT_TRUE(windows().open);
    EXPECT_EQ(windows().window_width, 300);
    EXPECT_EQ(whole_screen(), outer);
    // Closing the inner window must not give the menu back yet, as the outer one is still open;
    // that happens only at the last close.
    EXPECT_TRUE(display::menu_bar().dialog_active);
    EXPECT_EQ(display::menu_bar().menu_top, 480);
    // A 300 x 160 window is centred at (170, 160), and (30, 125) lies within its button at (20,
    // 120).
    click(170 + 30, 160 + 125);
    EXPECT_EQ(next_event(), outer_button);
    close_window();
    EXPECT_FALSE(windows().open);
    EXPECT_EQ(display::menu_bar().menu_top, 436);
}

// The solid cursors cover the pixel under the mouse in black, which no picked colour below is.
class ColourPickingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        settings::settings().cursor_aspect = 0;
    }
    // Reads the model instead of the screen, so the expected colour cannot be affected by a cursor
    // or a window. At (5, 6) it is (6 * 640 + 5) % 251 = 80.
    std::uint8_t picture(int x, int y) const { return model::editing().main_pixels[y * 640 + x]; }
};

TEST_F(ColourPickingTest, PickingFromTheScreenTakesThePictureUnderTheCursorNotTheCursor) {
    open_window(200, 100, "Pick");
    const std::vector<std::uint8_t> window = screen_rect(wx, wy, 200, 100);
    backend().move_mouse(30, 40);
    backend().end_batch();
    backend().move_mouse(5, 6);
    backend().end_batch();
    backend().press_button(platform::MouseButton::right);
    backend().end_batch();
    backend().release_button(platform::MouseButton::right);
    // -1 is no palette index, so a pick that failed to store a colour would show.
    int colour = -1;
    platform::MouseButtons button;
    pick_colour_from_screen(colour, button);
    EXPECT_EQ(colour, picture(5, 6));
    EXPECT_EQ(button.bits(), 2);
    display::hide_cursor_and_preview();
    EXPECT_EQ(screen_rect(wx, wy, 200, 100), window);
    const int row = display::menu_bar().status_row;
    EXPECT_TRUE(testing::shows_text(18, row, "Color #" + std::to_string(picture(5, 6))));
    const int digits = static_cast<int>(std::to_string(picture(5, 6)).size());
    // The text starts at 18 with characters 8 wide, and the swatch is sampled one character cell
    // past its end. For "Color #80" that is 26 + 8 * (7 + 2) = 98.
    EXPECT_EQ(screen(26 + 8 * (7 + digits), row), picture(5, 6)) << "the swatch";
    EXPECT_EQ(model::editing().cursor_shape, 0);

    // Escape ends the picking with no button set, which is how a caller can tell that nothing was
    // chosen.
    backend().type_key(0x1B);
    pick_colour_from_screen(colour, button);
    EXPECT_EQ(button.bits(), 0);
}

TEST_F(ColourPickingTest, PickingInABlockTakesTheSquareClickedOrTheScreenOutsideTheWindow) {
    open_window(200, 100, "Block");
    const int block = add_palette_block(10, 12);
    struct Case {
        const char* name;
        std::function<void()> input;
        int colour;
    };
    // Colour 37 is the square of column 2, row 5: window (10 + 6 + 20, 12 + 3 + 25) and 5 x 5.
    const Case cases[] = {
        {"a square", [&] { click(wx + 40, wy + 44); }, 37},
        {"a mark strip, then the right button", [&] {
             click(wx + 10 + 33, wy + 44);
             click(wx + 40, wy + 44, platform::MouseButton::right);
         }, -1},
        {"Escape", [&] { backend().type_key(0x1B); }, -1},
        {"the picture", [&] { click(100, 50); }, picture(100, 50)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.input();
        EXPECT_EQ(pick_colour_in_block(block), k.colour);
        EXPECT_EQ(model::editing().cursor_shape, 0);
    }
    click(wx + 40, wy + 44);
    EXPECT_EQ(next_event(), block) << "a click on a square is the block's event";
    click(wx + 10 + 13, wy + 44);
    EXPECT_EQ(next_event(), 0) << "the mark strips are not";
}

TEST_F(WindowTest, PaletteMarksShowTheFirstTheLastAndTheColoursBetween) {
    open_window(200, 100, "Marks");
    add_palette_block(10, 12);
    mark_palette_range(3, 5);
    const int px = wx + 10 + 3, py = wy + 12 + 3;
    // Reads one pixel of a colour's 3 x 5 mark strip. The high four bits of the colour give the
    // column and the low four the row: colour 20 is column 1, row 4, so its strip starts at (px +
    // 10, py + 20).
    const auto cell = [&](int colour, int dx, int dy) { return screen(px + 10 * (colour >> 4) + dx, py + 5 * (colour & 15) + dy); };
    // The marks join into a bracket along the middle pixel column: it leaves the first colour at
    // the bottom, runs through the one between, and enters the last at the top without reaching
    // its bottom row.
    EXPECT_EQ(cell(3, 0, 0), c().menu_black);
    EXPECT_EQ(cell(3, 1, 0), c().menu_light);
    EXPECT_EQ(cell(3, 1, 4), c().menu_black);
    EXPECT_EQ(cell(4, 1, 0), c().menu_black);
    EXPECT_EQ(cell(4, 2, 2), c().menu_light);
    EXPECT_EQ(cell(5, 1, 0), c().menu_black);
    EXPECT_EQ(cell(5, 1, 4), c().menu_light);
    EXPECT_EQ(cell(5, 2, 2), c().menu_black);
    mark_palette_range(20, 20);
    for (int dy = 0; dy < 5; ++dy)
        for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(cell(4, dx, dy), c().menu_light) << "old marks are cleared";
    EXPECT_EQ(cell(20, 0, 0), c().menu_black);
    // The same pixel was black in the first mark of the range 3 to 5, where the line ran on
    // downwards; here there is nothing to join.
    EXPECT_EQ(cell(20, 1, 4), c().menu_light) << "a single colour has no end mark";
}

TEST_F(WindowTest, InputBoxesSpritesIconsAndGlyphsLandWhereTheyAreAsked) {
    open_window(200, 100, "Pictures");
    const int box = add_input_box(10, 20, 4);  // 35 x 11
    EXPECT_EQ(screen(wx + 10, wy + 20), c().menu_dark);
    // The far corner is (10 + 35 - 1, 20 + 11 - 1) = (44, 30). The clicks below try that pixel and
    // the one right of it, which no longer belongs to the box.
    EXPECT_EQ(screen(wx + 44, wy + 30), c().menu_white);
    print_in_box(*find_area(box), "AB");
    EXPECT_TRUE(testing::shows_text(wx + 12, wy + 22, "AB"));
    click(wx + 44, wy + 30);
    EXPECT_EQ(next_event(), box);
    click(wx + 45, wy + 30);
    EXPECT_EQ(next_event(), 0);

    // Paintbrush sprite 0 is a single pixel with its handle on it: the square's centre.
    draw_paintbrush_sprite(60, 20, 0);
    const std::vector<std::uint8_t> sprite = screen_rect(wx + 60, wy + 20, 16, 16);
    EXPECT_EQ(std::count(sprite.begin(), sprite.end(), c().menu_black), 1);
    EXPECT_EQ(screen(wx + 68, wy + 28), c().menu_black);

    draw_drive_icon(90, 20, 2);
    // Icons are stored one after another as 7 x 7 = 49 bytes, row by row, so number 2 starts at
    // byte 98.
    const std::uint8_t* icon = display::skin().drive_icons.data() + 2 * 49;
    EXPECT_EQ(screen_rect(wx + 90, wy + 20, 7, 7), std::vector<std::uint8_t>(icon, icon + 49));

    draw_wave_glyph(110, 20, 77, 2);
    // Counts the pixels of the glyph's colour in one column of its 11 rows. This shape narrows by
    // one pixel per column, 11 - 2 = 9 at x = 112 and 11 - 10 = 1 at x = 120, and its tip is on
    // the middle row, 20 + 5.
    const auto column = [&](int x) {
        int set = 0;
        for (int y = 0; y < 11; ++y) set += screen(wx + x, wy + 20 + y) == 77;
        return set;
    };
    EXPECT_EQ(column(110), 11);
    EXPECT_EQ(column(112), 9);
    EXPECT_EQ(column(116), 5);
    EXPECT_EQ(column(120), 1);
    EXPECT_EQ(screen(wx + 120, wy + 25), 77);
}

// Needs no window or fixture, since it checks only the colour computed for a row of the bar, 0 to
// 63.
TEST(GradientBar, RunsFromTheFirstColourToTheLastEitherWay) {
    struct Case {
        int a, b;
    };
    // Covers both directions, the full palette, a single colour and a ramp of just two colours.
    const Case cases[] = {{8, 40}, {40, 8}, {0, 255}, {255, 0}, {17, 17}, {3, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.a << " to " << k.b);
        const int low = std::min(k.a, k.b), high = std::max(k.a, k.b);
        for (int row = 0; row < 64; ++row) {
            const int colour = gradient_bar_colour(row, k.a, k.b);
            EXPECT_GE(colour, low);
            EXPECT_LE(colour, high);
            EXPECT_EQ(colour, gradient_bar_colour(63 - row, k.b, k.a)) << "a falling ramp is a rising one upside down";
        }
        // The exact end colours are asked for only when the span is below 64. From 8 to 40, row 0
        // must give 8 and row 63 must give 40; from 40 to 8 the rows swap. For 0 to 255 only the
        // range and the symmetry are checked.
        if (high - low < 64) {
            EXPECT_EQ(gradient_bar_colour(k.a <= k.b ? 0 : 63, k.a, k.b), low);
            EXPECT_EQ(gradient_bar_colour(k.a <= k.b ? 63 : 0, k.a, k.b), high);
        }
    }
}

}  // namespace
}  // namespace kelvra::ui
