/*
 * Runs the program on scripted input and checks what lies between a press of Quit and the end of
 * the main loop. Clicks, keys and probe calls are queued on the backend in the order they should
 * happen; the run then plays them, and the probes leave what they saw in flags that are checked
 * afterwards. A marker call queued last tells whether the loop was still taking input. Tests that
 * press Quit more than once clear the quit request and the flags and drain what is left of the
 * script between rounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/program.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/png_fixture.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "support/temp_directory.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

constexpr int quit_x = 220, quit_y = 436 + 27;  // the Quit button
// "Quit ?" is 160 x 84 at (240, 198): Stay, "Save & quit" and "Discard (Quit)" at x 20, y 20, 40
// and 60, 120 x 14 each.
constexpr int choice_x = 240 + 60;
// The middle rows of the three choices: each starts at 198 + 20, 40 or 60, and 5 more pixels land
// inside its height of 14.
constexpr int stay_y = 198 + 25, save_y = 198 + 45, discard_y = 198 + 65;

class QuitTest : public testing::ProgramTest {
protected:
    // Move, press and release each get a batch of their own, so the program meets them one after
    // the other and not as one combined state.
    void click(int x, int y) {
        backend().move_mouse(x, y);
        backend().end_batch();
        backend().press_button(platform::MouseButton::left);
        backend().end_batch();
        backend().release_button(platform::MouseButton::left);
        backend().end_batch();
    }
    // Presses Quit with unsaved changes on the main page, then answers with `answer`; true when
    // the main loop ended by itself.
    bool quit_answering(const std::function<void()>& answer) {
        // Queued ahead of the click, so the change is already there when Quit looks for unsaved
        // work. It also means this helper cannot serve a case with an unmodified main page.
        backend().queue_call([] { model::editing().main_modified = true; });
        click(quit_x, quit_y);
        // Looks for the title 56 and 3 pixels inside the window's corner. It has to be queued
        // before the answer, which may close the window.
        backend().queue_call([this] { asked = ui::windows().open && testing::shows_text(240 + 56, 198 + 3, "Quit ?"); });
        answer();
        // Empty batches between the answer and the marker give an accepted quit room to end the
        // loop before the marker's turn comes.
        backend().end_batch();
        backend().end_batch();
        // Reached during the run only if the loop outlives the answer. After a quit it stays in
        // the script and is run by a later drain, which is why it writes to a member and not to a
        // local variable.
        backend().queue_call([this] { running = true; });
        run_until_script_ends();
        return !running;
    }
    std::string picture_path() const { return program_folder().file("PICTURE.PNG"); }
    // Folder and name are set apart but must together give picture_path(), where the tests look
    // for the saved file.
    void name_the_picture() {
        model::EditingState& s = model::editing();
        s.main_directory = program_folder().path().string();
        s.main_file_name = "PICTURE.PNG";
    }
    // Neither flag is cleared by quit_answering, so a test that calls it again has to reset them
    // itself.
    bool asked = false;
    bool running = false;
};

// Calls program_main itself instead of start(), so the exit code and the settings written on the
// way out are covered too. The whole script must be queued beforehand, because the call returns
// only once the program has quit.
TEST_F(QuitTest, DiscardLeavesTheProgramAndWritesTheSettings) {
    backend().queue_call([] {
        model::editing().main_modified = true;
        // The value is put into the live settings only; finding it in KELVRA.INI afterwards shows
        // that quitting wrote them.
        settings::settings().undo_pages = 7;
    });
    click(quit_x, quit_y);
    bool asked_first = false;
    backend().queue_call([&] { asked_first = ui::windows().open; });
    click(choice_x, discard_y);
    EXPECT_EQ(app::program_main(), 0);
    EXPECT_TRUE(asked_first);
    const std::string text = testing::read_text_file(program_folder().file("KELVRA.INI"));
    EXPECT_NE(text.find("Undo_pages=7"), std::string::npos);
}

TEST_F(QuitTest, StayAndEscapeKeepTheProgramRunningAndDOrDiscardEndIt) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool ends;
    };
    const Case cases[] = {
        {"Stay", [&] { click(choice_x, stay_y); }, false},
        {"Escape", [&] { backend().type_key(0x1B); }, false},
        {"a click outside, then Stay", [&] {
             // The window spans 240 to 399 by 198 to 281, so this point hits none of its choices.
             click(10, 10);
             click(choice_x, stay_y);
         }, false},
        {"D", [&] { backend().type_key('D'); }, true},
        {"Discard", [&] { click(choice_x, discard_y); }, true},
    };
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model::EditingState& s = model::editing();
        // Without this, the quit accepted in one case would carry over into the next.
        s.quit_requested = false;
        // The marker of a case that ended is run by the drain loop below, after the result was
        // taken. "D" thus leaves running true, and "Discard" would look like a program that kept
        // going if it were not cleared here.
        asked = running = false;
        EXPECT_EQ(quit_answering(k.answer), k.ends);
        EXPECT_TRUE(asked);
        EXPECT_EQ(model::menu_buttons()[32].pressed, 0);
        while (!backend().script_empty()) platform::pump_messages();
    }
}

// Replaces the action of button 24 with one that counts its calls and swaps the two modified
// flags, so the test sees whether Quit moved on to the spare page and how often.
TEST_F(QuitTest, AModifiedSparePageIsShownAndAskedAboutToo) {
    start();
    // Static, so that the lambda below can use it without a capture. The initialiser runs only
    // once, hence the separate assignment.
    static int jumps = 0;
    jumps = 0;
    // The jump to the spare page, as its button does it: the spare page's changes become the
    // main page's.
    model::menu_buttons()[24].left_action = [] {
        ++jumps;
        model::EditingState& s = model::editing();
        std::swap(s.main_modified, s.spare_modified);
    };
    struct Case {
        const char* name;
        bool main_modified;
        std::function<void()> answers;
        bool ends;
        int jumps;
    };
    // With both pages modified, discarding the main page causes one jump, and the second answer
    // belongs to the spare page. With only the spare page modified, the jump comes before the
    // single question. Staying at the first question must cause no jump at all.
    const Case cases[] = {
        {"discard both", true, [&] {
             click(choice_x, discard_y);
             click(choice_x, discard_y);
         }, true, 1},
        {"discard the main page, keep the spare page", true, [&] {
             backend().type_key('D');
             backend().type_key(0x1B);
         }, false, 1},
        {"only the spare page", false, [&] { backend().type_key('D'); }, true, 1},
        {"stay at the first question", true, [&] { click(choice_x, stay_y); }, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model::EditingState& s = model::editing();
        s.quit_requested = false;
        // Both flags are set anew for each case, since the jump of the case before may have
        // swapped them.
        s.main_modified = k.main_modified;
        s.spare_modified = true;
        jumps = 0;
        running = false;
        // The steps of quit_answering are spelled out here because that helper marks the main page
        // as modified, which would spoil the case with only the spare page changed.
        click(quit_x, quit_y);
        k.answers();
        backend().end_batch();
        backend().queue_call([this] { running = true; });
        run_until_script_ends();
        EXPECT_EQ(!running, k.ends);
        EXPECT_EQ(jumps, k.jumps);
        while (!backend().script_empty()) platform::pump_messages();
    }
}

TEST_F(QuitTest, SaveAndQuitSavesThePictureUnderItsNameFirst) {
    start();
    name_the_picture();
    // A single marked pixel, found again as sample 5 of the written PNG, shows that the picture's
    // content was saved.
    model::editing().main_pixels[5] = 42;
    EXPECT_TRUE(quit_answering([&] { click(choice_x, save_y); }));
    EXPECT_TRUE(asked);
    ASSERT_TRUE(std::filesystem::exists(picture_path()));
    EXPECT_EQ(testing::read_png_file(picture_path()).samples[5], 42);
    EXPECT_FALSE(model::editing().main_modified);
    EXPECT_EQ(model::editing().cursor_shape, 1) << "the busy cursor gives way to the tool's again";
}

TEST_F(QuitTest, SaveAndQuitOverAnOldFileAsksFirst) {
    start();
    name_the_picture();
    testing::write_text_file(picture_path(), "old picture");
    bool erase_asked = false;
    EXPECT_FALSE(quit_answering([&] {
        backend().type_key('S');
        backend().queue_call([&] { erase_asked = testing::shows_text(246 + 10, 210 + 20, "Erase old file ?"); });
        backend().type_key('N');
    }));
    EXPECT_TRUE(erase_asked);
    EXPECT_EQ(testing::read_text_file(picture_path()), "old picture");

    // The first round ended with "N" and the program still running, so the marker has set running;
    // left as it is, the second round would count as not ended.
    model::editing().quit_requested = false;
    running = false;
    while (!backend().script_empty()) platform::pump_messages();
    EXPECT_TRUE(quit_answering([&] {
        backend().type_key('S');
        backend().type_key('Y');
    }));
    EXPECT_NE(testing::read_text_file(picture_path()), "old picture");
}

TEST_F(QuitTest, SaveAndQuitInAFormatThatLosesPartOfThePictureAsksFirst) {
    start();
    model::EditingState& s = model::editing();
    s.main_directory = program_folder().path().string();
    s.main_file_name = "PICTURE.PI1";
    s.main_file_format = 8;
    // Values 0 to 19 give the 20 colours that the question names, four more than the 16 that are
    // kept.
    for (int x = 0; x < 20; ++x) s.main_pixels[x] = static_cast<std::uint8_t>(x);
    const std::string picture = program_folder().file("PICTURE.PI1");
    // "N" has to come first: it must leave no file behind, and "Y" must then find no old file that
    // would raise a question of its own.
    for (const char answer : {'N', 'Y'}) {
        SCOPED_TRACE(answer);
        bool loss_asked = false;
        const bool ended = quit_answering([&] {
            backend().type_key('S');
            backend().queue_call([&] {
                loss_asked = testing::shows_message_box("Confirmation", {"PI1 keeps only part of the picture:",
                                                                         "320 x 200 of its 640 x 480 pixels,",
                                                                         "16 of the 20 colours it uses.",
                                                                         "Save it anyway?"});
            });
            backend().type_key(answer);
        });
        EXPECT_TRUE(loss_asked);
        EXPECT_EQ(ended, answer == 'Y');
        EXPECT_EQ(std::filesystem::exists(picture), answer == 'Y');
        model::editing().quit_requested = false;
        running = false;
        while (!backend().script_empty()) platform::pump_messages();
    }
}

TEST_F(QuitTest, ASaveThatFailsKeepsTheProgramRunning) {
    start();
    // The folder is never created, so the save fails after the choice has been made.
    model::editing().main_directory = program_folder().file("missing/folder");
    model::editing().main_file_name = "PICTURE.PNG";
    bool told = false;
    EXPECT_FALSE(quit_answering([&] {
        backend().type_key('S');
        backend().queue_call([&] { told = testing::error_box_shows("PICTURE.PNG cannot be saved: the folder does not exist"); });
        backend().type_key(ui::vk_return);
    }));
    EXPECT_TRUE(told) << "the failed save is reported with its cause";
    // The flag has to survive the failure, or the next Quit would drop the picture without asking.
    EXPECT_TRUE(model::editing().main_modified);
}

}  // namespace
}  // namespace kelvra::dialogs
