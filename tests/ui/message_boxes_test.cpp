/*
 * Opens the program's message boxes in a headless session and checks their text, size, answers and
 * the screen they leave behind. The box functions return only once they are answered, so each test
 * queues its input first and then makes the call. A check queued ahead of that input looks at the
 * box while it is open and stores what it saw in local variables, which are examined after the
 * call returns. Most positions are the box's corner on the 640 x 480 screen plus an offset inside
 * the box.
 */
#include "ui/message_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::ui {
namespace {

using testing::screen_rect;
using testing::shows_text;

class MessageBoxTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
    }
    // Runs `check` inside the window once it is on screen.
    void while_open(std::function<void()> check) { backend().queue_call(std::move(check)); }
    // The mouse cursor is drawn on the same screen and the answers leave it in different places,
    // so it is hidden before the pixels are read.
    std::vector<std::uint8_t> picture_area() const {
        display::hide_cursor_and_preview();
        return screen_rect(0, 0, 640, 436);
    }
};

TEST_F(MessageBoxTest, ConfirmAnswersFromItsButtonsAndKeys) {
    // "Proceed?" gives the narrowest box, 120 wide at (260, 210): Yes at (20, 37), No at (60, 37).
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool yes;
    };
    // Yes begins at column 20 and No at column 60, so the right-click at 59 tries the last column
    // before No, while 70 is well inside No.
    const Case cases[] = {
        {"Yes clicked", [&] { click(260 + 30, 210 + 40); }, true},
        {"Yes right-clicked", [&] { click(260 + 59, 210 + 50, platform::MouseButton::right); }, true},
        {"No clicked", [&] { click(260 + 70, 210 + 45); }, false},
        {"Return", [&] { backend().type_key(platform::vk_return); }, true},
        {"Escape", [&] { backend().type_key(0x1B); }, false},
        {"Y", [&] { backend().type_key('Y'); }, true},
        {"N", [&] { backend().type_key('N'); }, false},
        {"a click outside, then N", [&] {
             click(10, 10);
             backend().type_key('N');
         }, false},
    };
    // Taken once for all cases: each box has to put back the picture it covered, or the next
    // comparison fails too.
    const std::vector<std::uint8_t> before = picture_area();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool shown = false;
        while_open([&] {
            // Characters are 8 pixels wide and both texts are centred in the 120: "Confirmation"
            // takes 96 and starts at 12, "Proceed?" takes 64 and starts at 28.
            shown = shows_text(260 + 12, 210 + 3, "Confirmation") && shows_text(260 + 28, 210 + 20, "Proceed?");
        });
        k.answer();
        EXPECT_EQ(confirm("Proceed?"), k.yes);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(windows().open);
        EXPECT_EQ(picture_area(), before);
    }
}

TEST_F(MessageBoxTest, ALongTextWidensTheBox) {
    struct Case {
        std::string text;
        int width;
    };
    // The width is 8 pixels a character plus 20, but at least 120: 12 characters need 116 and get
    // 120, 13 need 124, and 40 need 340.
    const Case cases[] = {{"Sure?", 120}, {"Twelve chars", 120}, {"Thirteen char", 124}, {std::string(40, 'x'), 340}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        int width = 0;
        while_open([&] { width = windows().window_width; });
        backend().type_key('Y');
        EXPECT_TRUE(confirm(k.text));
        EXPECT_EQ(width, k.width);
    }
}

TEST_F(MessageBoxTest, ATextTooWideForTheScreenIsBrokenIntoLinesAtItsSpaces) {
    // 77 characters fit on a line of the 640-wide screen.
    const std::string name = std::string(30, 'n') + ".png";
    struct Case {
        std::string text, first_line, second_line;
    };
    // The first line holds 71 characters; " large:" would make it 78, one more than fits, so the
    // break comes before it. In the second case the word of 80 is cut after 77, and its last three
    // letters share a line with the rest of the text.
    const Case cases[] = {
        {name + " cannot be read: 16384 x 16384 is too large: at most 67108864 pixels (8192 x 8192)",
         name + " cannot be read: 16384 x 16384 is too", "large: at most 67108864 pixels (8192 x 8192)"},
        {std::string(80, 'x') + " is damaged", std::string(77, 'x'), "xxx is damaged"},  // a word cut
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        bool shown = false, inside = false;
        while_open([&] {
            shown = testing::shows_message_box("Warning!", {k.first_line, k.second_line});
            inside = windows().window_x >= 0 && windows().window_x + windows().window_width <= 640;
        });
        // A box 70 high starts at row 205, and the second line moves OK from 37 down to 47. Adding
        // 7 aims inside the button, at row 259.
        click(320, (480 - 70) / 2 + 47 + 7);  // OK, below the second line of a box 70 high
        warn(k.text);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(inside);
        EXPECT_FALSE(windows().open);
    }
}

TEST_F(MessageBoxTest, WarnClosesWithOkReturnEscapeAndO) {
    // "Careful" gives a box 120 wide at (260, 210) with OK at (40, 37).
    const std::function<void()> answers[] = {
        [&] { click(260 + 50, 210 + 44); },
        [&] { backend().type_key(platform::vk_return); },
        [&] { backend().type_key(0x1B); },
        [&] { backend().type_key('O'); },
    };
    const std::vector<std::uint8_t> before = picture_area();
    for (const auto& answer : answers) {
        bool shown = false;
        // Centred as in the confirmation: 64 pixels of "Warning!" start at 28, 56 pixels of
        // "Careful" at 32.
        while_open([&] { shown = shows_text(260 + 28, 210 + 3, "Warning!") && shows_text(260 + 32, 210 + 20, "Careful"); });
        answer();
        warn("Careful");
        EXPECT_TRUE(shown);
        EXPECT_EQ(picture_area(), before);
        backend().type_key('Y');  // whatever follows is not the warning's
        // An Escape left in the queue by the warning would answer this box with false.
        EXPECT_TRUE(confirm("Next"));
    }
}

TEST_F(MessageBoxTest, SeveralLinesStandCentredAboveTheButtons) {
    // Three lines, the longest of 26 characters: a box of 228 x 80 at (206, 200), Yes and No 10
    // pixels lower for each line after the first.
    const std::vector<std::string> lines{"Short", "A much longer line of text", "Sure?"};
    bool shown = false;
    while_open([&] { shown = testing::shows_message_box("Confirmation", lines) && windows().window_height == 80; });
    // A third of the width falls on Yes: 40 in the narrow box, between its edges at 20 and 60, and
    // 76 here. The row is 37 plus 10 for each of the two further lines, plus 7 to get inside the
    // button.
    click(206 + 228 / 3, 200 + 57 + 7);  // Yes
    EXPECT_TRUE(confirm_lines(lines));
    EXPECT_TRUE(shown);
    while_open([&] { shown = testing::shows_message_box("Warning!", {"One", "Two"}); });
    click(320, 205 + 47 + 7);  // OK: the box is 120 x 70 at (260, 205)
    warn_lines({"One", "Two"});
    EXPECT_TRUE(shown);
    EXPECT_FALSE(windows().open);
}

TEST_F(MessageBoxTest, ALineWiderThanTheScreenIsBrokenToFitIt) {
    const std::string long_name(300, 'n');
    // The starting values fail the checks below, so the test cannot pass if the queued call is not
    // run.
    int x = -1, width = 0;
    bool broken = false;
    while_open([&] {
        x = windows().window_x;
        width = windows().window_width;
        // 300 characters make three pieces of 77 and one of 69. The short second line is kept on a
        // line of its own and not joined to the last piece.
        broken = testing::shows_message_box("Warning!", {long_name.substr(0, 77), long_name.substr(77, 77),
                                                         long_name.substr(154, 77), long_name.substr(231),
                                                         "is a folder"});
    });
    backend().type_key(platform::vk_return);
    warn_lines({long_name, "is a folder"});
    // This is the widest box that fits: 77 characters give 636 pixels, 78 would give 644.
    EXPECT_EQ(width, 8 * 77 + 20);
    EXPECT_GE(x, 0);
    EXPECT_TRUE(broken);
}

TEST_F(MessageBoxTest, TheNoticesShowTheirLinesAndCloseLikeTheWarning) {
    bool shown = false;
    while_open([&] {
        shown = shows_text(212 + 8, 202 + 20, "Please consult the manual") && shows_text(212 + 36, 202 + 36, "more memory space.") &&
                shows_text(212 + 88 + 12, 202 + 53 + 3, "OK");
    });
    backend().type_key(0x1B);
    not_enough_memory_window();
    EXPECT_TRUE(shown);

    // Reset, since the true left by the first notice would hide a second one that shows nothing.
    shown = false;
    while_open([&] { shown = shows_text(240 + 8, 202 + 20, "This function will"); });
    click(240 + 70, 202 + 60);
    not_available_window();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(windows().open);
}

// Tests the line breaking by itself, without a window, so narrow widths can be tried.
TEST(MessageLines, BreakAtTheLastSpaceThatFitsAndCutWordsLongerThanALine) {
    struct Case {
        const char* text;
        std::size_t columns;
        std::vector<std::string> lines;
    };
    // "the disk" has 8 characters and " is" would make 11, so the line ends there and the space is
    // dropped. The path of 20 characters does not fit beside "a"; it starts a new line and is cut
    // into two pieces of 10. An empty text still gives one line.
    const Case cases[] = {
        {"short", 10, {"short"}},
        {"", 10, {""}},
        {"the disk is full", 10, {"the disk", "is full"}},
        {"abcdefghijklmnop", 6, {"abcdef", "ghijkl", "mnop"}},
        {"one\ntwo words", 5, {"one", "two", "words"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"a /very/long/path/name cannot", 10, {"a", "/very/long", "/path/name", "cannot"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(message_lines(k.text, k.columns), k.lines);
    }
}

// The error box is the program's own window, inside the screen whatever the text: a short text
// in a box of the warning's size, a long one broken into lines, one too long for the screen cut.
TEST_F(MessageBoxTest, AnErrorBoxFitsItsTextInsideTheScreen) {
    const std::string long_name = std::string(255, 'n');
    struct Case {
        std::string text;
        int lines;  // as shown
    };
    // The long name fills three lines of 77, and its last 28 characters, with the extension, fit
    // on the fourth with the message. The 4800 characters would need 63 lines, but 43 is the
    // limit: 50 + 10 * 43 is exactly the screen's 480.
    const Case cases[] = {
        {"Only one file can be dropped", 1},
        {long_name + ".png cannot be saved: the disk is full", 4},
        {std::string(80 * 60, 'x'), 43},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        bool inside = false, shown = false;
        while_open([&] {
            const Windows& w = windows();
            inside = w.window_x >= 0 && w.window_y >= 0 && w.window_x + w.window_width <= 640 &&
                     w.window_y + w.window_height <= 480 && w.window_height == 50 + 10 * k.lines;
            // The text cut to 43 lines is not on screen as a whole, so that case is judged by the
            // box's position and height alone.
            shown = k.lines > 40 || testing::error_box_shows(k.text);
        });
        backend().type_key(platform::vk_return);
        EXPECT_TRUE(show_error(k.text));
        EXPECT_TRUE(inside);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(windows().open);
    }
}

// Opens an error box on top of a window that is already open. Afterwards the outer window must
// have both its pixels and its input back.
TEST_F(MessageBoxTest, AnErrorBoxOverAnotherWindowGivesItBackAsItWas) {
    open_window(200, 100, "Outer");
    add_button(20, 40, 60, 14, "Go", 1, true, 'G');
    // The rectangle is the outer window itself: 200 x 100 centred on the screen starts at (220,
    // 190).
    const std::vector<std::uint8_t> outer = screen_rect(220, 190, 200, 100);
    backend().type_key('O');
    EXPECT_TRUE(show_error("The folder cannot be written"));
    display::hide_cursor_and_preview();
    EXPECT_EQ(screen_rect(220, 190, 200, 100), outer);
    backend().type_key('G');
    int event = 0;
    // A poll may return 0 for no event yet; the limit of 10 makes a window that no longer answers
    // fail the test and not hang it. The expected 1 is the number given to the "Go" button.
    for (int poll = 0; poll < 10 && event == 0; ++poll) event = wait_window_event();
    EXPECT_EQ(event, 1) << "the outer window answers again";
    close_window();
}

// Uses only a headless session, with no program window started, so the message is written as one
// line with the program's name in front.
TEST(ErrorBox, WithoutAWindowTheMessageGoesToStandardError) {
    platform::HeadlessSession session;
    ::testing::internal::CaptureStderr();
    platform::signal_error("walk.gif cannot be saved: the disk is full");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kelvra: walk.gif cannot be saved: the disk is full\n");
}

}  // namespace
}  // namespace kelvra::ui
