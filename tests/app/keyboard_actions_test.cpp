#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/key_dispatch.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/shortcut_table.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::app {
namespace {

constexpr platform::KeyCode shift = platform::key_shift, ctrl = platform::key_ctrl;
constexpr int page_up = 0x21, page_down = 0x22, up = 0x26, down = 0x28, right = 0x27, tab = 0x09;

// The program as a new user starts it: with the keyboard file that ships with it.
class DefaultKeysTest : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        testing::install_shipped_keyboard_file(program_folder());
    }
    // Types a key with its modifiers held, as the user does.
    void type(platform::KeyCode key) { testing::type_with_modifiers(backend(), key); }
    void type_and_run(platform::KeyCode key) {
        type(key);
        run();
    }
};

TEST_F(DefaultKeysTest, AKeyRunsItsAction) {
    struct Case {
        const char* action;
        platform::KeyCode key;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Swap foreground/background colors", 'X',
         [] { return model::editing().fore_colour == 0 && model::editing().back_colour == 15; }},
        {"Switch freehand drawing mode", shift | 'B',
         [] { return model::editing().freehand_kind == 1 && model::editing().current_operation == 1; }},
        {"Freehand drawing", 'B', [] { return model::editing().current_operation == 1; }},
        {"Show/hide option menu", tab, [] { return !display::menu_bar().menu_visible; }},
        {"Show/hide option menu", tab, [] { return display::menu_bar().menu_visible; }},
        {"Show/hide cursor", ctrl | 'H', [] { return model::editing().hide_cursor; }},
        {"Next foreground color", ctrl | page_down, [] { return model::editing().fore_colour == 1; }},
        {"Previous background color", shift | ctrl | page_up, [] { return model::editing().back_colour == 14; }},
        {"Zoom in", 'Z', [] { return display::view().zoom == 5; }},
        {"Stencil mode", 0x73, [] { return effects::drawing_modes().stencil_on; }},
        {"Grid mode", 0x75, [] { return effects::drawing_modes().grid_on; }},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(settings::shortcut_key_of(c.action), c.key);
        type_and_run(c.key);
        EXPECT_TRUE(c.done());
    }
}

TEST_F(DefaultKeysTest, HoverTextsNameTheKeysOfBothClicks) {
    start();
    struct Case {
        int x, menu_y;
        const char* text;
    };
    const Case cases[] = {
        {20, 5, "Freehand draw. / Toggle ('B'/Shift+'B')"},
        {186, 26, "Settings / Keyboard (F12)"},  // one key for both clicks is named once
        {5, 5, "Paintbrush choice ('2'/'3')"},
        {240, 12, "Palette editor (Ctrl+'P'/Shift+Ctrl+'P')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        backend().move_mouse(c.x, display::menu_bar().menu_top + c.menu_y);
        backend().end_batch();
        run();
        display::hide_cursor_and_preview();  // it would cover part of the status line
        EXPECT_TRUE(testing::status_area_shows(c.text));
    }
}

TEST_F(DefaultKeysTest, TheQuitKeyAndTheCloseBoxEndTheProgram) {
    start();
    type(ctrl | 'Q');
    main_loop();  // ends by itself
    EXPECT_TRUE(model::editing().quit_requested);
    model::editing().quit_requested = false;
    backend().queue({platform::Event::Kind::close_request});
    backend().end_batch();
    main_loop();
    EXPECT_TRUE(model::editing().quit_requested);
    // With unsaved changes the close box asks first: Escape stays, "Discard (Quit)" ends.
    model::editing().quit_requested = false;
    model::editing().main_modified = true;
    bool stayed = false;
    for (const int answer : {0x1B, int{'D'}}) {
        backend().queue({platform::Event::Kind::close_request});
        backend().end_batch();
        backend().end_batch();
        backend().type_key(answer);
        if (answer == 0x1B) backend().queue_call([&stayed] { stayed = !model::editing().quit_requested; });
    }
    main_loop();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(model::editing().quit_requested);
    EXPECT_FALSE(ui::windows().open);
}

// The close box is no key: it asks to quit whatever the keyboard file binds, or when there is none.
TEST_F(DefaultKeysTest, TheCloseBoxAsksToQuitWhateverTheKeys) {
    struct Case {
        const char* name;
        std::function<void()> keyboard_file;
    };
    const std::string path = program_folder().file("KelvraKeyboard.ini");
    const Case cases[] = {
        {"the shipped keys", [] {}},
        {"no keyboard file", [&] { std::filesystem::remove(path); }},
        {"no key bound", [&] { testing::write_unbound_keyboard_file(program_folder()); }},
        {"quitting on another key", [&] { testing::write_text_file(path, "[Quit program]\nShortCut=F5\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_program_state();
        testing::install_shipped_keyboard_file(program_folder());
        c.keyboard_file();
        start();
        model::editing().main_modified = true;
        bool asked = false, stayed = false, ended_by_itself = true;
        backend().queue({platform::Event::Kind::close_request});
        backend().end_batch();
        backend().end_batch();
        backend().queue_call([&] { asked = ui::windows().open && testing::shows_text(240 + 56, 198 + 3, "Quit ?"); });
        backend().type_key(0x1B);  // "Stay"
        backend().queue_call([&] { stayed = !ui::windows().open && !model::editing().quit_requested; });
        backend().end_batch();
        backend().queue({platform::Event::Kind::close_request});
        backend().end_batch();
        backend().end_batch();
        backend().type_key('D');  // "Discard (Quit)"
        backend().end_batch();
        backend().end_batch();
        // A loop that ended by itself leaves this in the script, where it does nothing any more.
        const auto round_running = std::make_shared<bool>(true);
        backend().queue_call([&, round_running] {
            if (!*round_running) return;
            ended_by_itself = false;
            if (ui::windows().open) backend().type_key('D');
            model::editing().quit_requested = true;
        });
        main_loop();
        *round_running = false;
        EXPECT_TRUE(asked);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(ended_by_itself);
        EXPECT_FALSE(ui::windows().open);
        shut_down();
    }
}

// "Single Pixel Paintbrush": after the paintbrush has grown to a 9 x 9 disc, a click paints one pixel.
TEST_F(DefaultKeysTest, TheSinglePixelKeyMakesAClickPaintOnePixel) {
    start();
    for (int i = 0; i < 4; ++i) type_and_run(page_up);
    ASSERT_EQ(model::editing().paintbrush.width, 9);
    type_and_run('1');
    EXPECT_EQ(model::editing().paintbrush.width, 1);
    EXPECT_EQ(model::editing().paintbrush.height, 1);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc);
    testing::click_at(backend(), {100, 100});
    run_until_script_ends();
    int painted = 0;
    for (int i = 0; i < 640 * 480; ++i) painted += model::editing().main_pixels[i] != 0;
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(model::editing().main_pixels[100 * 640 + 100], model::editing().fore_colour);
}

// "Continus Freehand drawing": from dotted freehand, a drag draws an unbroken line again.
TEST_F(DefaultKeysTest, TheContinuousFreehandKeyDrawsUnbrokenStrokes) {
    start();
    type_and_run(shift | 'B');
    ASSERT_EQ(model::editing().current_operation, model::discontinuous_freehand_operation);
    type_and_run('D');
    EXPECT_EQ(model::editing().current_operation, model::continuous_freehand_operation);
    EXPECT_EQ(model::editing().freehand_kind, 0);
    testing::drag(backend(), {{100, 100}, {120, 100}, {140, 100}});
    run_until_script_ends();
    for (int x = 100; x <= 140; ++x) EXPECT_EQ(model::editing().main_pixels[100 * 640 + x], model::editing().fore_colour) << x;
    // Pressed again, it stays with continuous freehand.
    type_and_run('D');
    EXPECT_EQ(model::editing().current_operation, model::continuous_freehand_operation);
}

// A key the keyboard file binds must do something: every special action the main loop dispatches
// has its handler (the first six are the input poll's), every button click a row binds its action.
TEST_F(DefaultKeysTest, EveryActionOfTheShortcutTableIsHandled) {
    start();
    for (const settings::ShortcutRow& row : settings::shortcut_rows()) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(settings::keyboard_shortcuts().texts[static_cast<std::size_t>(&row - settings::shortcut_rows().data())]
                         .shortcut.value_or("")
                         .empty());
        if (row.kind == settings::kind_special) {
            if (row.target > 5) {
                EXPECT_NE(special_action(row.target), nullptr);
            }
            continue;
        }
        const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(row.target)];
        if (row.kind & settings::kind_left) {
            EXPECT_NE(b.left_action, nullptr);
        }
        if (row.kind & settings::kind_right) {
            EXPECT_NE(b.right_action, nullptr);
        }
    }
}

TEST_F(DefaultKeysTest, ThePaletteKeysScrollTheStripOnANarrowScreen) {
    start();
    ASSERT_TRUE(display::switch_video_mode(0));  // 320 x 200: 64 colours in the strip
    display::draw_menu();
    type_and_run(0x23);  // End: "Scroll palette to the right"
    EXPECT_EQ(display::menu_bar().palette_offset, 8);
    type_and_run(ctrl | 0x23);  // faster: a stripful
    EXPECT_EQ(display::menu_bar().palette_offset, 72);
    // Stepping the foreground colour brings its cell into the strip.
    model::editing().fore_colour = 255;
    type_and_run(ctrl | page_down);
    EXPECT_EQ(model::editing().fore_colour, 0);
    EXPECT_EQ(display::menu_bar().palette_offset, 0);
}

TEST_F(DefaultKeysTest, PaintbrushSizeKeysKeepDiscsAtOddSizes) {
    struct Case {
        std::uint8_t kind;
        int w, h;
        platform::KeyCode key;
        int new_w, new_h;
    };
    const Case cases[] = {
        {model::paintbrush_disc, 2, 2, page_down, 1, 1},
        {model::paintbrush_disc, 1, 1, page_up, 3, 3},
        {model::paintbrush_disc, 2, 2, page_up, 3, 3},
        {model::paintbrush_disc, 5, 5, page_down, 3, 3},
        {model::paintbrush_disc, 1, 1, page_down, 1, 1},
        {model::paintbrush_diamond, 7, 7, page_up, 9, 9},
        {model::paintbrush_square, 4, 4, page_up, 5, 5},
        {model::paintbrush_square, 4, 4, page_down, 3, 3},
        {model::paintbrush_horizontal_bar, 127, 1, page_up, 127, 1},
        {model::paintbrush_horizontal_bar, 6, 1, page_down, 5, 1},
        {model::paintbrush_vertical_bar, 1, 5, page_down, 1, 4},
        {model::paintbrush_slash, 127, 127, page_up, 127, 127},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind) << " " << c.w << " x " << c.h);
        model::editing().paintbrush.kind = c.kind;
        model::set_paintbrush_size(c.w, c.h);
        type_and_run(c.key);
        EXPECT_EQ(model::editing().paintbrush.width, c.new_w);
        EXPECT_EQ(model::editing().paintbrush.height, c.new_h);
    }
    // The menu bar's paintbrush button shows the new size: a 3 x 3 disc reaches one pixel left of
    // its centre at menu (8, 9), a single pixel does not.
    model::editing().paintbrush.kind = model::paintbrush_square;
    model::set_paintbrush_size(1, 1);
    type_and_run(page_up);
    type_and_run(page_up);
    EXPECT_EQ(screen(7, display::menu_bar().menu_top + 9), colour::menu_colours().menu_black);
}

// Keys pressed faster than the main loop turns (a fast hand, key repeat) all arrive in one pump of
// the window system's messages; each runs its action once.
TEST_F(DefaultKeysTest, ShortcutsPressedWithinOnePumpEachRunOnce) {
    start();
    backend().press_key(platform::vk_control);
    for (int i = 0; i < 3; ++i) {
        backend().press_key(page_down);
        backend().release_key(page_down);
    }
    backend().release_key(platform::vk_control);
    for (int i = 0; i < 2; ++i) {
        backend().press_key('Z');
        backend().queue({platform::Event::Kind::character, 'z'});
        backend().release_key('Z');
    }
    for (int turn = 0; turn < 10; ++turn) backend().end_batch();
    run_until_script_ends();
    EXPECT_EQ(model::editing().fore_colour, 18);
    EXPECT_EQ(display::view().zoom, 6);
}

TEST_F(DefaultKeysTest, ZoomKeysStopAtTheEndsOfTheZoomList) {
    start();
    struct Case {
        int zoom_index;
        platform::KeyCode key;
        int zoom;
    };
    const Case cases[] = {
        {11, 'Z', 20},
        {0, shift | 'Z', 2},
        {2, 'Z', 5},
        {1, shift | 'Z', 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom_index);
        display::set_zoom(c.zoom_index);
        type_and_run(c.key);
        EXPECT_EQ(display::view().zoom, c.zoom);
    }
    // With the magnifier on, the magnifier shows the new factor at once.
    display::magnifier_on_at(100, 100);
    display::set_zoom(2);
    type_and_run('Z');
    const display::View& v = display::view();
    EXPECT_EQ(v.zoom, 5);
    EXPECT_EQ(v.magnifier_width, (640 - v.magnifier_x) / 5);
}

TEST_F(DefaultKeysTest, ScrollKeysMoveTheViewInsideThePicture) {
    start();
    const display::View& v = display::view();
    type_and_run(down);  // an eighth of the screen, but the picture is only 44 rows taller than the view
    EXPECT_EQ(v.scroll_y, 44);
    type_and_run(ctrl | up);  // one pixel
    EXPECT_EQ(v.scroll_y, 43);
    type_and_run(right);  // the picture is no wider than the screen
    EXPECT_EQ(v.scroll_x, 0);
    EXPECT_EQ(v.limit_top, 43);
    // The view shows the picture from its new first row.
    model::editing().main_pixels[43 * 640 + 5] = 9;
    type_and_run(shift | down);
    type_and_run(ctrl | up);
    EXPECT_EQ(screen(5, 0), 9);
    // With the magnifier on, the keys scroll the magnifier by a quarter of its width.
    display::magnifier_on_at(10, 10);
    const int before = v.magnifier_scroll_x;
    type_and_run(right);
    EXPECT_EQ(v.magnifier_scroll_x, before + v.magnifier_width / 4);
}

}  // namespace
}  // namespace kelvra::app
