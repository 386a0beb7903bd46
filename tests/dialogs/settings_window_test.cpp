/*
 * Operates the Settings window in the running program and checks the three places a setting can
 * be: the window's own copy, the live record and the settings file. Controls change the copy, Save
 * writes the copy to the file, Reload fills the copy from the file, and closing makes the copy
 * live and applies it to the undo lists, the output window and the palette strip. The tests
 * therefore click in the order change, Save, change again, Reload, close, and probe the screen
 * between those steps. Clicks and probes are queued first and played by run().
 */
#include "dialogs/settings_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <optional>
#include <ostream>
#include <string>

#include "colour/menu_colours.h"
#include "files/selector_state.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"
#include "support/refused_arrays.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

// The left click of "Settings / Keyboard".
constexpr int settings_x = 186, settings_y = 436 + 26;
// "Settings" is 307 x 198, centred on the 640 x 480 screen.
constexpr int wx = 166, wy = 141;

// A position relative to the window's corner (wx, wy); click() adds the corner. The corner follows
// from centring: (640 - 307) / 2 = 166 and (480 - 198) / 2 = 141.
struct Point {
    int x, y;
};
// Window points inside the controls.
constexpr Point reload{31, 170}, save{208, 170}, close_point{275, 170};
constexpr Point undo_box{147, 55};
// The page lists have one slot more than there are undo pages, so 65 slots stand for 64 pages.
constexpr int undo_capacity_at_start = 65;
constexpr int backspace = 8;

class SettingsWindowTest : public testing::ProgramTest {
protected:
    // Takes screen coordinates, for the menu button outside the window and for clicks with another
    // mouse button.
    void click_screen(int x, int y, platform::MouseButton button = testing::left_button) {
        testing::click_at(backend(), {x, y}, button);
    }
    void click(Point p) { click_screen(wx + p.x, wy + p.y); }
    void open() { click_screen(settings_x, settings_y); }
    void check(std::function<void()> test) { backend().queue_call(std::move(test)); }
    // Clears what the field holds, then types the digits and confirms them.
    void type_digits(const std::string& digits) {
        // The field takes three digits, so three Backspaces empty it whatever number it held.
        for (int i = 0; i < 3; ++i) backend().type_key(backspace);
        for (char c : digits) backend().type_key(c, c);
        // This Return only confirms the field. With no field being edited, the same key closes the
        // window.
        backend().type_key(platform::vk_return);
    }
    // What the settings file holds now.
    static settings::Settings saved_settings() {
        // Loads into a record of its own, so the live settings are not disturbed and the two can
        // be compared.
        settings::Settings from_file;
        settings::load_settings(from_file);
        return from_file;
    }
};

// One setting switched by its button: what the first click shows, and what the control that
// changes it again shows.
struct ButtonCase {
    const char* name;
    Point first_control, second_control;
    // A pointer to the member lets one test body read whichever setting the row is about. The two
    // controls differ only for FullScreen, which has a button for each state; the other rows click
    // the same button twice.
    int settings::Settings::*field;
    int first_value;
    Point first_at;
    const char* first_text;
    Point second_at;
    const char* second_text;
};

// The test program starts with the record's defaults and FullScreen off.
const ButtonCase button_cases[] = {
    {"FullScreen", {46, 35}, {120, 35}, &settings::Settings::full_screen, 1, {8, 31}, "\x10", {82, 31}, "\x10"},
    {"OsOpenFile", {232, 35}, {232, 35}, &settings::Settings::os_open_file, 1, {273, 31}, "YES", {273, 31}, " NO"},
    {"DrawLimits", {62, 88}, {62, 88}, &settings::Settings::draw_limits, 0, {91, 84}, " NO", {91, 84}, "YES"},
    {"ClearPalette", {62, 103}, {62, 103}, &settings::Settings::clear_palette, 0, {91, 99}, " NO", {91, 99}, "YES"},
    {"MaximizePreview", {62, 118}, {62, 118}, &settings::Settings::maximize_preview, 1, {91, 114}, "YES", {91, 114}, " NO"},
    {"Backup", {62, 133}, {62, 133}, &settings::Settings::backup, 1, {91, 129}, "YES", {91, 129}, " NO"},
    {"CursorAspect", {62, 148}, {62, 148}, &settings::Settings::cursor_aspect, 2, {67, 144}, "  Thin", {67, 144}, " Solid"},
    {"SafetyColours", {182, 88}, {182, 88}, &settings::Settings::safety_colors, 0, {223, 84}, " NO", {223, 84}, "YES"},
    {"AdjustBrushPick", {182, 103}, {182, 103}, &settings::Settings::adjust_brush_pick, 0, {223, 99}, " NO", {223, 99}, "YES"},
    {"SeparateColours", {182, 118}, {182, 118}, &settings::Settings::separate_colors, 0, {223, 114}, " NO", {223, 114}, "YES"},
    {"AutoSetResolution", {182, 133}, {182, 133}, &settings::Settings::auto_set_resolution, 1, {223, 129}, "YES", {223, 129},
     " NO"},
    {"Coordinates", {182, 148}, {182, 148}, &settings::Settings::coordinates, 0, {183, 144}, "Absolute", {183, 144}, "Relative"},
    {"AutoSave", {126, 170}, {126, 170}, &settings::Settings::auto_save, 0, {155, 166}, " NO", {155, 166}, "YES"},
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class SettingsButtonTest : public SettingsWindowTest, public ::testing::WithParamInterface<ButtonCase> {};

// Draw limits, for example, starts at 1. The first click makes the copy 0 and shows " NO", Save
// writes 0, the second click makes it 1 and shows "YES", Reload brings back " NO", and closing
// makes 0 live. The final value can thus come only from the file, as the last click had set the
// other one.
TEST_P(SettingsButtonTest, ChangesTheCopyAndRoundTripsThroughSaveAndReload) {
    const ButtonCase& c = GetParam();
    start();
    const int before = settings::settings().*c.field;
    bool first_shown = false, second_shown = false, reloaded_shown = false, live_unchanged = false;
    open();
    click(c.first_control);
    check([&] { first_shown = testing::shows_text(wx + c.first_at.x, wy + c.first_at.y, c.first_text); });
    click(save);
    click(c.second_control);
    check([&] {
        second_shown = testing::shows_text(wx + c.second_at.x, wy + c.second_at.y, c.second_text);
        // Checked after two clicks and a Save: none of them may reach the live record while the
        // window is open.
        live_unchanged = settings::settings().*c.field == before;
    });
    click(reload);
    check([&] { reloaded_shown = testing::shows_text(wx + c.first_at.x, wy + c.first_at.y, c.first_text); });
    click(close_point);
    run();
    EXPECT_TRUE(first_shown);
    EXPECT_TRUE(second_shown);
    EXPECT_TRUE(live_unchanged) << "the window works on a copy";
    EXPECT_TRUE(reloaded_shown);
    // Guards the table itself. If a row's first value were the one the program starts with, the
    // checks below would pass without any change having happened.
    EXPECT_NE(before, c.first_value);
    EXPECT_EQ(settings::settings().*c.field, c.first_value);
    EXPECT_EQ(saved_settings().*c.field, c.first_value);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(model::menu_buttons()[27].pressed, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySwitch, SettingsButtonTest, ::testing::ValuesIn(button_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScrollerCase {
    const char* name;
    // The number by which ui::find_scroller finds the control while the window is open.
    int control;
    Point down_arrow;
    int settings::Settings::*field;
};

const ScrollerCase scroller_cases[] = {
    {"XSensitivity", 20, {270, 150}, &settings::Settings::x_sensitivity},
    {"YSensitivity", 21, {284, 150}, &settings::Settings::y_sensitivity},
};

void PrintTo(const ScrollerCase& c, std::ostream* os) { *os << c.name; }

class SensitivityTest : public SettingsWindowTest, public ::testing::WithParamInterface<ScrollerCase> {};

// The scroller counts from 0 and the setting from 1. With a start value of b it opens at b - 1;
// one step down makes the setting b + 1, which is saved; the next step is undone by Reload, which
// puts the scroller back at b. Closing then makes b + 1 live.
TEST_P(SensitivityTest, TheScrollerSetsItAndReloadMovesItBack) {
    const ScrollerCase& c = GetParam();
    start();
    const int before = settings::settings().*c.field;
    int opened_at = -1, reloaded_at = -1;
    open();
    check([&] { opened_at = ui::find_scroller(c.control)->position; });
    click(c.down_arrow);
    click(save);
    click(c.down_arrow);
    click(reload);
    check([&] { reloaded_at = ui::find_scroller(c.control)->position; });
    click(close_point);
    run();
    EXPECT_EQ(opened_at, before - 1);
    EXPECT_EQ(reloaded_at, before) << "the saved value, one step down";
    EXPECT_EQ(settings::settings().*c.field, before + 1);
    EXPECT_EQ(saved_settings().*c.field, before + 1);
}

INSTANTIATE_TEST_SUITE_P(BothAxes, SensitivityTest, ::testing::ValuesIn(scroller_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// "Window scale" steps on with the left button and back with the right one, through "fit" and
// round from 8; the window takes the scale when the Settings window closes, and Save keeps it.
TEST_F(SettingsWindowTest, TheWindowScaleStepsBothWaysAndTheWindowTakesItOnClose) {
    // Static constants, so the queued lambdas can use them without capturing them.
    static constexpr Point scale_button{150, 186};
    static constexpr Point scale_value{194, 182};
    start();  // at scale 1, on 1920 x 1080
    open();
    struct Step {
        platform::MouseButton button;
        const char* shown;
    };
    using enum platform::MouseButton;
    // From scale 1 the right button goes down to "fit" and on round to 8, and the left one comes
    // back the same way and on to 2, the scale that is saved and applied.
    const Step steps[] = {{right, "fit"}, {right, "  8"}, {left, "fit"}, {left, "  1"}, {left, "  2"}};
    std::vector<std::string> shown;
    for (const Step& step : steps) {
        click_screen(wx + scale_button.x, wy + scale_button.y, step.button);
        // step is captured by reference, which holds because the steps array outlives run(). Only
        // a text found on the screen is added, so a wrong display leaves a gap in the list
        // compared below.
        check([&shown, &step] {
            if (testing::shows_text(wx + scale_value.x, wy + scale_value.y, step.shown)) shown.push_back(step.shown);
        });
    }
    bool unchanged_while_open = false;
    check([&] { unchanged_while_open = backend().surface_width == 640 && settings::settings().window_scale == 1; });
    click(save);
    click(close_point);
    run();
    EXPECT_EQ(shown, (std::vector<std::string>{"fit", "  8", "fit", "  1", "  2"}));
    EXPECT_TRUE(unchanged_while_open) << "the window works on a copy";
    EXPECT_EQ(settings::settings().window_scale, 2);
    // Twice the 640 x 480 screen, which still fits on the 1920 x 1080 desktop.
    EXPECT_EQ(backend().surface_width, 1280);
    EXPECT_EQ(backend().surface_height, 960);
    EXPECT_EQ(saved_settings().window_scale, 2);
}

// 12 is saved, 30 is typed but dropped by Reload, and closing gives both page lists 12 + 1 = 13
// slots. Until then the lists must keep the size they started with.
TEST_F(SettingsWindowTest, UndoPagesRoundTripAndResizeThePageListsOnClose) {
    start();
    bool reloaded_shown = false;
    int capacity_while_open = 0;
    open();
    click(undo_box);
    type_digits("12");
    click(save);
    click(undo_box);
    type_digits("30");
    click(reload);
    check([&] {
        reloaded_shown = testing::shows_text(wx + 139, wy + 52, " 12");
        capacity_while_open = model::editing().main_pages.capacity;
    });
    click(close_point);
    run();
    EXPECT_TRUE(reloaded_shown);
    EXPECT_EQ(capacity_while_open, undo_capacity_at_start);
    EXPECT_EQ(settings::settings().undo_pages, 12);
    EXPECT_EQ(saved_settings().undo_pages, 12);
    EXPECT_EQ(model::editing().main_pages.capacity, 13);
    EXPECT_EQ(model::editing().spare_pages.capacity, 13);
}

// The count and the page lists have to agree. When the new lists cannot be allocated, the old ones
// stay, so the setting must return to the old count and not remain at the 200 typed.
TEST_F(SettingsWindowTest, AResizeThatFindsNoMemoryKeepsTheUndoCountThePageListsHave) {
    start();
    const int before = settings::settings().undo_pages;
    constexpr int wanted = 200;
    // The slot arrays of the new page lists, and nothing else the closing asks for.
    const std::size_t slots = sizeof(model::Page) * (wanted + 1);
    // Filled by a queued call just before the click on Close, so that start-up and the opening of
    // the window can still allocate as usual.
    std::optional<testing::RefusedArrays> refused;
    bool told = false;
    open();
    click(undo_box);
    type_digits(std::to_string(wanted));
    check([&] { refused.emplace(slots, slots + 16); });
    click(close_point);
    check([&] { told = ui::windows().open && ui::windows().window_width == 216; });
    backend().type_key(platform::vk_return);
    run();
    // Has to stop the test on failure, since the next line reads through the optional.
    ASSERT_TRUE(refused);
    // Proves that an allocation was in fact refused; otherwise the other checks might pass for
    // another reason.
    EXPECT_GT(refused->refusals(), 0);
    EXPECT_TRUE(told) << "the \"Not enough memory!\" window";
    EXPECT_EQ(model::editing().main_pages.capacity, before + 1);
    EXPECT_EQ(settings::settings().undo_pages, before);
}

// The digits typed, the text the field shows once they are confirmed, and the number of undo pages
// in force after closing.
struct UndoPagesCase {
    const char* typed;
    const char* shown;
    int pages;
};

void PrintTo(const UndoPagesCase& c, std::ostream* os) { *os << c.typed; }

class UndoPagesLimitTest : public SettingsWindowTest, public ::testing::WithParamInterface<UndoPagesCase> {};

// The count is limited as soon as the field is confirmed, not only on closing: 0 becomes 1 and 999
// becomes 256, and the field shows the corrected number.
TEST_P(UndoPagesLimitTest, TheTypedCountIsKeptBetweenOneAndTheHighest) {
    const UndoPagesCase& c = GetParam();
    start();
    bool shown = false;
    open();
    click(undo_box);
    type_digits(c.typed);
    check([&] { shown = testing::shows_text(wx + 139, wy + 52, c.shown); });
    backend().type_key(platform::vk_return);  // closes the window as Close does
    run();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(settings::settings().undo_pages, c.pages);
    EXPECT_EQ(model::editing().main_pages.capacity, c.pages + 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, UndoPagesLimitTest,
                         ::testing::Values(UndoPagesCase{"0", "  1", 1}, UndoPagesCase{"999", "256", 256}),
                         [](const auto& info) { return "Typed" + std::string(info.param.typed); });

TEST_F(SettingsWindowTest, ShowsTheFileFormsOfCursorAndCoordinates) {
    // Written before start(), so the program loads these values as it starts. The file may hold 3
    // for the cursor and 2 for the coordinates, while the window's buttons set 2 and 0 for the
    // same two texts; both forms must be shown alike.
    testing::write_settings(program_folder(),
                            "[MOUSE]\nCursor_aspect=3\n[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\nCoordinates=2\n");
    start();
    bool thin = false, absolute = false;
    open();
    check([&] {
        thin = testing::shows_text(wx + 67, wy + 144, "  Thin");
        absolute = testing::shows_text(wx + 183, wy + 144, "Absolute");
    });
    click(close_point);
    run();
    EXPECT_TRUE(thin);
    EXPECT_TRUE(absolute);
}

TEST_F(SettingsWindowTest, ClosingAppliesTheCopy) {
    start();
    // Column 10, row 2 of a strip with 8 colours to a column is colour 10 * 8 + 2 = 82. The added
    // 7 picks the last pixel across the cell, at (342, 446), which is black only while the colours
    // are drawn apart.
    constexpr int gap_x = 255 + 8 * 10 + 7, gap_y = 436 + 2 + 4 * 2;  // beside colour 82 of the strip
    const std::uint8_t black = colour::menu_colours().menu_black;
    EXPECT_EQ(screen(gap_x, gap_y), black) << "colours are drawn apart at first";
    open();
    click({182, 118});  // Separate col
    // The two screen buttons are clicked one after the other, and only the state left by the last
    // one may count when the window closes.
    click({120, 35});   // Window
    click({46, 35});    // FullScr
    click(close_point);
    run();
    EXPECT_EQ(settings::settings().separate_colors, 0);
    EXPECT_EQ(screen(gap_x, gap_y), 82) << "the palette strip is drawn without gaps";
    EXPECT_TRUE(platform::display().full_screen);
    // The display state and the backend's real output are checked separately, so a flag that is
    // set without the switch being made would be noticed.
    EXPECT_TRUE(backend().output_full_screen);
}

// "OS OpenFiles" and the two blank buttons below it start the file selector's lists at their top
// again, for the main page, the spare page and the brush alike.
TEST_F(SettingsWindowTest, TheFileListButtonsStartTheSelectorsListsAtTheTop) {
    start();
    for (const Point button : {Point{232, 35}, Point{232, 50}, Point{232, 65}}) {
        files::SelectorState& selector = files::selector_state();
        selector.list_offset = 7;
        selector.list_cursor = 3;
        // The spare page and the brush get one value each that is not at the top, so a button that
        // reset only the main page's list would fail.
        selector.spare.list_offset = selector.brush.list_cursor = 5;
        // Closing is part of each round, so the window is opened anew for every button, within the
        // same running program.
        open();
        click(button);
        click(close_point);
        run();
        EXPECT_EQ(selector.list_offset, 0);
        EXPECT_EQ(selector.list_cursor, 0);
        EXPECT_EQ(selector.spare.list_offset, 0);
        EXPECT_EQ(selector.brush.list_cursor, 0);
    }
}

TEST_F(SettingsWindowTest, ReloadTakesTheMenuColoursFromTheFile) {
    start();
    const std::uint8_t light_before = colour::menu_colours().menu_light;
    open();
    // The file is written after the window has opened, so neither start-up nor opening can have
    // read the new colour; only Reload can bring it in.
    check([this] {
        testing::write_settings(program_folder(), "[MENU]\nLight_color=248,224,92\n[MISCELLANEOUS]\nFullScreen=no\n");
    });
    click(reload);
    click(close_point);
    run();
    const auto& c = colour::menu_colours();
    EXPECT_EQ(c.light_target.r, 248);
    EXPECT_EQ(c.light_target.b, 92);
    // light_target holds the colour asked for in the file, while menu_light is the palette entry
    // used for it. Both must follow the file, so the entry has to differ from the one before.
    EXPECT_NE(c.menu_light, light_before);
    EXPECT_EQ(c.menu_light, 14) << "yellow of the default palette";
}

}  // namespace
}  // namespace kelvra::dialogs
