#include "ui/message_boxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/editing_state.h"
#include "core/menu_buttons.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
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
    void click(int x, int y, int button = 0) {
        testing::click_at(backend(), {x, y}, button);
    }
    // Runs `check` inside the window once it is on screen.
    void while_open(std::function<void()> check) { backend().queue_call(std::move(check)); }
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
    const Case cases[] = {
        {"Yes clicked", [&] { click(260 + 30, 210 + 40); }, true},
        {"Yes right-clicked", [&] { click(260 + 59, 210 + 50, 1); }, true},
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
    const std::vector<std::uint8_t> before = picture_area();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool shown = false;
        while_open([&] {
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
    // 75 characters fit on a line of the 640-wide screen.
    const std::string name = std::string(30, 'n') + ".png";
    struct Case {
        std::string text, first_line, second_line;
    };
    const Case cases[] = {
        {name + " cannot be read: 16384 x 16384 is too large: at most 67108864 pixels (8192 x 8192)",
         name + " cannot be read: 16384 x 16384 is too", "large: at most 67108864 pixels (8192 x 8192)"},
        {std::string(80, 'x') + " is damaged", std::string(75, 'x'), "xxxxx is damaged"},  // a word cut
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        bool shown = false, inside = false;
        while_open([&] {
            shown = testing::message_box_shows("Warning!", {k.first_line, k.second_line});
            inside = windows().window_x >= 0 && windows().window_x + windows().window_width <= 640;
        });
        click(320, (480 - 68) / 2 + 45 + 7);  // OK, below the second line of a box 68 high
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
        while_open([&] { shown = shows_text(260 + 28, 210 + 3, "Warning!") && shows_text(260 + 32, 210 + 20, "Careful"); });
        answer();
        warn("Careful");
        EXPECT_TRUE(shown);
        EXPECT_EQ(picture_area(), before);
        backend().type_key('Y');  // whatever follows is not the warning's
        EXPECT_TRUE(confirm("Next"));
    }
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

    shown = false;
    while_open([&] { shown = shows_text(240 + 8, 202 + 20, "This function will"); });
    click(240 + 70, 202 + 60);
    not_available_window();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(windows().open);
}

}  // namespace
}  // namespace kelvra::ui
