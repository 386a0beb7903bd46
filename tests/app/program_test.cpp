/*
 * Runs the whole program against a scripted backend. A test queues mouse moves, keys and
 * callbacks, the program takes them in as it runs, and the test then reads the shared state of the
 * platform, the model, the menu and the settings. end_batch() splits the script, so what stands
 * between two such calls arrives together. Callbacks given to queue_call() run at their place in
 * the script, so passing states, such as an open box or a status line, are checked inside them.
 * Input for a box that opens during start-up or shutdown has to be queued before the call that
 * opens it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/hover_text.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/scoped_environment.h"
#include "support/screen_reading.h"
#include "support/temp_directory.h"
#include "tools/operation_engine.h"
#include "ui/window.h"

namespace kelvra::app {
namespace {

using testing::ProgramTest;

TEST_F(ProgramTest, StartsInA640By480WindowWithAClearedPageAndFreehandSelected) {
    start();
    const platform::Display& d = platform::display();
    EXPECT_EQ(d.screen_width, 640);
    EXPECT_EQ(d.screen_height, 480);
    EXPECT_TRUE(backend().output_open);
    EXPECT_FALSE(backend().output_full_screen);
    EXPECT_EQ(display::video_modes().current_video_mode, display::default_video_mode);
    const model::EditingState& s = model::editing();
    EXPECT_EQ(s.main_width, 640);
    EXPECT_EQ(s.main_height, 480);
    // The page being drawn on takes a place of its own beside the undo pages, so 64 undo pages
    // need a capacity of 65.
    EXPECT_EQ(s.main_pages.capacity, settings::settings().undo_pages + 1);
    EXPECT_EQ(s.main_pages.count, 1);
    EXPECT_EQ(s.spare_pages.count, 1);
    EXPECT_NE(s.main_pixels, s.spare_pixels);
    EXPECT_EQ(s.main_pixels[640 * 480 - 1], 0);
    EXPECT_EQ(s.main_file_name, "Untitled.png");
    EXPECT_EQ(s.main_file_format, model::png_format);
    EXPECT_EQ(s.current_operation, 0);
    EXPECT_EQ(model::menu_buttons()[model::freehand_button].pressed, 1);
    EXPECT_EQ(s.brush.width, 1);
    EXPECT_EQ(display::menu_bar().menu_top, 436);
    EXPECT_EQ(platform::input().mouse_x, 320);
    EXPECT_EQ(platform::input().mouse_y, 240);
}

// Every poll hides and shows the cursor and the loop writes the status line again; a program with
// the mouse still changes no pixel of the screen, and the output is left alone.
TEST_F(ProgramTest, AnIdleProgramShowsNothingNewWhereverTheMouseRests) {
    start();
    struct Place {
        const char* name;
        testing::Point at;
    };
    const Place places[] = {{"over the picture", {320, 200}},
                            {"over a menu button", testing::button_point(model::freehand_button)},
                            {"over the palette strip", {300, 460}},
                            {"over the status line", {100, 474}}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        int shows = 0;
        backend().move_mouse(place.at.first, place.at.second);
        // These batches let the loop draw the cursor at its new place first, so that this present
        // is not counted as one made while idle.
        for (int i = 0; i < 3; ++i) backend().end_batch();
        backend().queue_call([&] { shows = backend().shows; });
        for (int i = 0; i < 50; ++i) backend().end_batch();
        backend().queue_call([&] { EXPECT_EQ(backend().shows, shows) << "presents while idle"; });
        // The loop shows the moved cursor before it waits again.
        backend().move_mouse(place.at.first + 1, place.at.second);
        backend().end_batch();
        backend().end_batch();
        // A program that presented nothing at all would pass the idle check, so a move by one
        // pixel must raise the count.
        backend().queue_call([&] { EXPECT_GT(backend().shows, shows) << "the cursor moved"; });
        run();
    }
}

// Without a window manager an X server never grants full screen. The program then runs in a
// window of the mode's size, says so in the status line, and does not ask again at every new
// screen mode; Alt+Return asks again.
TEST_F(ProgramTest, FullScreenThatIsNotGrantedGivesAWindowOfTheModesSizeAndSaysSo) {
    testing::write_settings(program_folder(), "[MISCELLANEOUS]\nFullScreen=yes\nOpening_message=no\n");
    // Set before start(), because start() already asks for full screen once, as the count of 1
    // below shows.
    backend().refuse_full_screen = true;
    start();
    const platform::Display& d = platform::display();
    EXPECT_FALSE(d.full_screen);
    EXPECT_TRUE(d.ready);
    EXPECT_TRUE(backend().output_open);
    EXPECT_FALSE(backend().output_full_screen);
    EXPECT_EQ(backend().full_screen_requests, 1);
    EXPECT_EQ(d.screen_width, 640);
    // The cursor and the brush preview are taken off while the text is read, so that they cannot
    // cover it, and are put back for the loop that goes on afterwards.
    const auto status_shows = [](const char* text) {
        display::hide_cursor_and_preview();
        EXPECT_TRUE(testing::status_area_shows(text));
        display::show_cursor();
    };
    const auto alt_return = [this] {
        backend().press_key(platform::vk_menu);
        backend().type_key(platform::vk_return);
        backend().release_key(platform::vk_menu);
        backend().end_batch();
    };
    backend().end_batch();
    backend().queue_call([&] { status_shows(full_screen_refused_message); });
    backend().move_mouse(100, 120);
    backend().end_batch();
    backend().queue_call([&] { status_shows(full_screen_refused_message); });
    // The move to (100, 120) left the message standing. Going over a menu button and back to the
    // picture replaces it with the coordinates.
    backend().move_mouse(testing::button_point(model::freehand_button).first, testing::button_point(model::freehand_button).second);
    backend().end_batch();
    backend().move_mouse(100, 120);
    backend().end_batch();
    backend().queue_call([&] { status_shows("X: 100   Y: 120"); });
    alt_return();
    backend().end_batch();
    backend().queue_call([&] {
        EXPECT_EQ(backend().full_screen_requests, 2);
        EXPECT_FALSE(d.full_screen);
        status_shows(full_screen_refused_message);
    });
    backend().press_button(platform::MouseButton::left);  // a stroke writes the coordinates again
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    backend().queue_call([&] { status_shows("X: 100   Y: 120"); });
    // Asked from inside a window opened from the menu bar, it is said once the window is closed.
    testing::click_menu_button(backend(), model::save_button);
    alt_return();
    backend().type_key(0x1B);
    backend().move_mouse(100, 120);
    for (int i = 0; i < 3; ++i) backend().end_batch();
    backend().queue_call([&] {
        EXPECT_EQ(backend().full_screen_requests, 3);
        EXPECT_FALSE(ui::windows().open);
        status_shows(full_screen_refused_message);
    });
    run();

    ASSERT_TRUE(display::switch_video_mode(0));
    EXPECT_EQ(backend().full_screen_requests, 3) << "a new mode asks no more";
    EXPECT_FALSE(platform::take_full_screen_refusal());
    EXPECT_EQ(d.screen_width, 320);

    backend().refuse_full_screen = false;
    alt_return();
    backend().end_batch();
    run_until_script_ends();
    EXPECT_TRUE(d.full_screen);
    EXPECT_TRUE(backend().output_full_screen);
    EXPECT_FALSE(platform::take_full_screen_refusal());
}

TEST_F(ProgramTest, RunsItsLoopOnScriptedInputAndWritesTheSettingsAtExit) {
    settings::settings();
    start();
    backend().move_mouse(10, 10);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    run_until_script_ends();
    EXPECT_EQ(model::editing().paintbrush_x, 10);
    EXPECT_TRUE(shut_down());
    const std::string text = testing::read_text_file(program_folder().file("KELVRA.INI"));
    EXPECT_NE(text.find("[MISCELLANEOUS]"), std::string::npos);
    EXPECT_NE(text.find("Opening_message=no"), std::string::npos);
    EXPECT_NE(text.find("Undo_pages=64"), std::string::npos);
    reset_program_state();
}

// What was wrong with the settings and keyboard files is said once the window is there, a box for
// each, before the main loop runs; the keys the keyboard file lost work all the same.
TEST_F(ProgramTest, DamagedSettingsAndKeyboardFilesAreSaidInABoxEachAtStartUp) {
    // Undo_pages has a word where a number belongs, so the default of 64 is expected below. The
    // keyboard file binds Undo to Ctrl+U and nothing else.
    testing::write_settings(program_folder(), "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\nUndo_pages=lots\n");
    testing::write_text_file(program_folder().file("KelvraKeyboard.ini"), "[Undo]\nShortCut=Ctrl+'U'\n");
    const std::string folder = program_folder().path().string() + "/";
    std::vector<std::string> shown;
    // Queues a look at the box and then the Return that closes it. The lines are copied into the
    // callback because it runs after read_box has returned. A box that is missing or reads
    // differently adds nothing to shown, so the size of 2 at the end covers both boxes.
    const auto read_box = [&](std::vector<std::string> lines) {
        backend().queue_call([&shown, lines] {
            if (ui::windows().open && testing::shows_message_box("Warning!", lines)) shown.push_back(lines[0]);
        });
        backend().type_key(platform::vk_return);
    };
    read_box({"KELVRA.INI is damaged: Undo_pages has no number", "in " + folder, "It takes its default."});
    read_box({"KelvraKeyboard.ini is damaged: 131 of 139 actions have no key in it", "in " + folder,
              "They take their default keys."});
    bool keys_work = false;
    backend().queue_call([&] {
        // Ctrl+U comes from the file, while Ctrl+Y and 64 are defaults: the one good entry is kept
        // and the gaps are filled.
        keys_work = !ui::windows().open && model::menu_buttons()[model::undo_button].left_shortcut == (platform::key_ctrl | 'U') &&
                    model::menu_buttons()[model::undo_button].right_shortcut == (platform::key_ctrl | 'Y') &&
                    settings::settings().undo_pages == 64;
        model::editing().quit_requested = true;
    });
    EXPECT_EQ(program_main(), 0);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(keys_work);
    EXPECT_TRUE(settings::file_notices().empty());
}

TEST_F(ProgramTest, SettingsThatCannotBeWrittenAtExitAreToldInTheWindowAndKeptInTheUsersFolder) {
    testing::TempDirectory config;
    const testing::ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().string());
    start();
    const std::string own = program_folder().file("KELVRA.INI");
    // create_symlink() fails where a file already stands, so the settings file goes first. The
    // link's relative target is its own name, which makes it lead back to itself.
    std::filesystem::remove(own);
    std::filesystem::create_symlink("KELVRA.INI", own);  // a loop of links
    // 23 differs from the default of 64, so finding it in the other file shows that the settings
    // in memory were saved, not the defaults.
    settings::settings().undo_pages = 23;
    const std::string moved = config.file("kelvra/KELVRA.INI");
    bool told = false;
    backend().queue_call([&] {
        told = testing::error_box_shows(own + " cannot be written: its links go round in a loop. The settings were saved in " +
                                        moved + " instead.");
    });
    backend().type_key(platform::vk_return);
    EXPECT_TRUE(shut_down()) << "the settings are saved, elsewhere";
    EXPECT_TRUE(told) << "in the window, before it closes";
    EXPECT_NE(testing::read_text_file(moved).find("\nUndo_pages=23\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(own)) << "the user's link is left as it is";
    reset_program_state();
    std::filesystem::remove(own);
}

TEST_F(ProgramTest, ProgramMainReturnsZeroAfterTheLoopEnds) {
    // The callback runs inside program_main(), which starts up, loops and shuts down in one call;
    // the cleared ready flag and the settings file show that the last step was reached.
    backend().queue_call([] { model::editing().quit_requested = true; });
    EXPECT_EQ(program_main(), 0);
    EXPECT_FALSE(platform::display().ready);
    EXPECT_TRUE(std::filesystem::exists(program_folder().file("KELVRA.INI")));
}

// The memory limit of 400 << 10 is 409,600, while the main and the spare page have 307,200 pixels
// each, 614,400 together.
TEST_F(ProgramTest, WithoutMemoryForThePagesStartUpFailsCleanly) {
    // Room for the skin, not for the pictures.
    backend().memory = 400 << 10;
    // The window is open by then: the cause is told in it before it closes.
    bool told = false;
    backend().queue_call([&] {
        told = testing::error_box_shows("Kelvra cannot start: there is not enough memory for the pictures");
    });
    backend().type_key(platform::vk_return);
    EXPECT_FALSE(start_up());
    EXPECT_TRUE(told);
    EXPECT_EQ(platform::display().frame_buffer, nullptr);
    EXPECT_EQ(model::editing().main_pixels, nullptr);
    // The memory limit still holds, so program_main() fails in the same way and shows its box
    // again, which needs a Return of its own. The failure comes out as exit code 1.
    backend().type_key(platform::vk_return);
    EXPECT_EQ(program_main(), 1);
}

// One key is bound to two actions. The special shortcut hides the cursor, and the menu bar staying
// visible shows that button 37 was not pressed as well.
TEST_F(ProgramTest, ASpecialShortcutWinsOverAButtonShortcut) {
    start();
    settings::keyboard_shortcuts().special_shortcuts[28] = 'H';  // "Show/hide cursor"
    model::menu_buttons()[37].left_shortcut = 'H';                 // "Hide tool bar"
    backend().type_key('H');
    run_until_script_ends();
    EXPECT_TRUE(model::editing().hide_cursor);
    EXPECT_TRUE(display::menu_bar().menu_visible);
}

// Button 22 holds the key as its right shortcut and button 37 as its left one. 22 is the lower
// number, so its right click goes first: the colours 3 and 9 change places and the tool bar stays.
TEST_F(ProgramTest, TheLowerButtonNumberWinsBeforeLeftOrRight) {
    start();
    model::editing().fore_colour = 3;
    model::editing().back_colour = 9;
    model::menu_buttons()[22].right_shortcut = 'K';  // swap the colours
    model::menu_buttons()[37].left_shortcut = 'K';   // hide the tool bar
    backend().type_key('K');
    run_until_script_ends();
    EXPECT_EQ(model::editing().fore_colour, 9);
    EXPECT_EQ(model::editing().back_colour, 3);
    EXPECT_TRUE(display::menu_bar().menu_visible);
}

TEST_F(ProgramTest, BothMouseButtonsOverThePictureAreTakenAsTheRightOne) {
    start();
    // Static, so that the lambda put in the table can count without capturing anything. It is set
    // to 0 once more since a static is initialised a single time, even when the test is repeated
    // in one process.
    static int runs = 0;
    runs = 0;
    // Operation 0 is the freehand drawing that start() selects, and index 2 stands for the right
    // button. Both presses lie in one batch, so the loop sees the buttons down together.
    tools::operation_table()[0][2][0] = {false, [] { ++runs; }};
    backend().move_mouse(50, 50);
    backend().press_button(platform::MouseButton::left);
    backend().press_button(platform::MouseButton::right);
    backend().end_batch();
    run_until_script_ends();
    EXPECT_GT(runs, 0);
}

// The click at (220, 463) lies 7 pixels to the right of the corner of the button's face and 5
// below it, as 436 is the top of the menu.
TEST_F(ProgramTest, TheQuitButtonEndsTheLoopWhenNothingIsModified) {
    start();
    // The Quit button's face, at menu (213, 22), 19 x 12.
    backend().move_mouse(220, 436 + 27);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    main_loop();  // ends by itself
    EXPECT_TRUE(model::editing().quit_requested);
    EXPECT_EQ(model::menu_buttons()[32].pressed, 0);
}

TEST_F(ProgramTest, AQuickClickOnQuitEndsTheLoop) {
    start();
    static bool still_running = false;
    still_running = false;
    backend().move_mouse(220, 436 + 27);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);  // a tap: press and release reach the program in one pump
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    backend().end_batch();
    // If the click were lost, this callback would be reached: it records that and ends the loop,
    // so the test fails instead of running on for ever.
    backend().queue_call([] {
        still_running = true;
        model::editing().quit_requested = true;
    });
    main_loop();
    EXPECT_FALSE(still_running);
}

// This test uses no fixture, so it resets the shared state itself before and after.
TEST(ButtonHoverText, NamesTheShortcutsOnWideScreensOnly) {
    reset_program_state();
    model::build_button_table();
    settings::set_shortcut_text(settings::first_button_row + 3, "Escape");  // "Freehand drawing": both clicks
    settings::set_shortcut_text(settings::first_button_row + 4, "Tab"); // "Switch freehand drawing mode"
    settings::set_shortcut_text(settings::first_button_row + 43, "F5"); // "Settings": both clicks
    // The later row replaces the right click of the row that binds both.
    EXPECT_EQ(model::menu_buttons()[2].left_shortcut, 27u);
    // Row 3 gave both clicks Escape, which is 27, and row 4 then put Tab, which is 9, on the right
    // one.
    EXPECT_EQ(model::menu_buttons()[2].right_shortcut, 9u);
    EXPECT_EQ(model::menu_buttons()[27].left_shortcut, 0x74u);
    EXPECT_EQ(model::menu_buttons()[27].right_shortcut, 0x74u);
    EXPECT_EQ(button_hover_text(2, true), "Freehand draw. / Toggle (Escape/Tab)");
    EXPECT_EQ(button_hover_text(27, true), "Settings / Keyboard (F5)");
    EXPECT_EQ(button_hover_text(2, false), "Freehand draw. / Toggle");
    EXPECT_EQ(button_hover_text(9, true), "Empty rectangles");
    reset_program_state();
}

}  // namespace
}  // namespace kelvra::app
