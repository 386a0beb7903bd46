// The "Brush effects" window and the brush shortcuts, used as the user uses them.
#include <gtest/gtest.h>

#include <functional>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "support/brush_fixture.h"
#include "support/screen_reading.h"
#include "tools/button_press.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

using testing::brush_text;
using testing::click_at;
using testing::click_menu_button;
using testing::set_brush;

constexpr int brush_effects_button = 18;
constexpr int undo_button = 30;
// "Brush effects" is 310 x 162, centred on the 640 x 480 screen.
constexpr int wx = 165, wy = 159;
constexpr int numpad_3 = 0x63;

class BrushEffectsWindowTest : public testing::BrushProgramTest {
protected:
    const model::Brush& brush() const { return model::editing().brush; }
    void open_window() { click_menu_button(backend(), brush_effects_button); }
    // A point inside the window button at (x, y).
    void click_window(int x, int y) { click_at(backend(), {wx + x + 3, wy + y + 3}); }
    // Whether the screen shows `text` when the script reaches this point.
    void expect_text(int x, int y, const char* text, bool& shown) {
        // The result is written through the reference when run() reaches this point in the script,
        // so the caller's bool has to live until then and is read after run().
        backend().queue_call([&shown, x, y, text] { shown = testing::shows_text(x, y, text); });
    }
};

// Turning and outlining put the handle at the centre, half the new size rounded down: the quarter
// turn gives 3 x 2 and (1, 1), the outline 4 x 5 and (2, 2). Mirroring leaves the handle at (0,
// 0). The outline gives the fore colour 15 to pixels of the back colour that touch the brush's
// drawn pixels, the 0 inside the brush included.
TEST_F(BrushEffectsWindowTest, EachButtonClosesTheWindowLetsTheButtonGoAndChangesTheBrush) {
    struct Case {
        const char* name;
        int x, y, key;  // a click at (x, y), or the key
        const char* brush;
        int handle_x, handle_y;
    };
    // The brush 1 2 / 3 0 / 5 6 with its handle at (0, 0); back colour 0, fore colour 15.
    const Case cases[] = {
        {"X mirror", 19, 46, 0, "2 1/0 3/6 5", 0, 0},
        {"Y mirror by its key", 0, 0, 'Y', "5 6/3 0/1 2", 0, 0},
        {"quarter turn", 58, 46, 0, "1 3 5/2 0 6", 1, 1},
        {"half turn", 96, 46, 0, "6 5/0 3/2 1", 1, 1},
        {"outline by its key", 0, 0, 'O', "0 15 15 0/15 1 2 15/15 3 15 0/15 5 6 15/0 15 15 0", 2, 2},
        {"nibble of a brush too narrow", 0, 0, 'N', "1 2/3 0/5 6", 0, 0},
        {"bottom-right handle by its key", 0, 0, numpad_3, "1 2/3 0/5 6", 1, 2},
        {"centre handle", 89, 104, 0, "1 2/3 0/5 6", 1, 1},
        {"Cancel", 236, 141, 0, "1 2/3 0/5 6", 0, 0},
        {"Escape", 0, 0, ui::vk_escape, "1 2/3 0/5 6", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh brush: the handle that the case before may have moved has
        // to be at (0, 0) again, as the nibble case after the outline expects.
        set_brush(2, 3, {1, 2, 3, 0, 5, 6});
        open_window();
        if (c.key) backend().type_key(c.key);
        else click_window(c.x, c.y);
        run();
        EXPECT_EQ(brush_text(), c.brush);
        EXPECT_EQ(brush().handle_x, c.handle_x);
        EXPECT_EQ(brush().handle_y, c.handle_y);
        EXPECT_FALSE(ui::windows().open);
        EXPECT_FALSE(model::menu_buttons()[brush_effects_button].pressed);
    }
}

TEST_F(BrushEffectsWindowTest, DistortIsNotThereYet) {
    set_brush(2, 1, {1, 2});
    open_window();
    backend().type_key('D');
    bool notice = false;
    // The notice stands on the screen only between the D and the Return, so the look at it is
    // queued between them.
    expect_text(248, 222, "This function will", notice);
    backend().type_key(ui::vk_return);
    run();
    EXPECT_TRUE(notice);
    EXPECT_EQ(brush_text(), "1 2");
    EXPECT_FALSE(ui::windows().open);
}

TEST_F(BrushEffectsWindowTest, LoadAndSaveOpenTheFileSelectorForTheBrush) {
    struct Case {
        int key;
        const char* title;
    };
    // The selector (310 x 190) is centred on the 640 x 480 screen, its title centred in it.
    const Case cases[] = {{'L', "Load brush"}, {'S', "Save brush"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        set_brush(2, 1, {1, 2});
        open_window();
        backend().type_key(c.key);
        bool selector = false;
        // The selector's corner is ((640 - 310) / 2, (480 - 190) / 2) = (165, 145). Both titles
        // have ten characters, 80 pixels in all, so they begin (310 - 80) / 2 = 115 from its left
        // edge.
        expect_text(165 + 115, 145 + 3, c.title, selector);
        backend().type_key(ui::vk_escape);
        run();
        EXPECT_TRUE(selector);
        EXPECT_EQ(brush_text(), "1 2");
        EXPECT_FALSE(ui::windows().open);
    }
}

TEST_F(BrushEffectsWindowTest, GetBrushColoursAsksFirstAndCanBeUndone) {
    model::EditingState& s = model::editing();
    s.back_colour = 0;
    s.spare_palette[0] = {1, 2, 3};
    s.spare_palette[4] = {10, 20, 30};
    const platform::PaletteColours before = s.main_palette;
    // The brush holds the colours 0 and 4, so just these entries come from the spare palette;
    // entry 0 comes over although it is the back colour, and entry 5 keeps its value.
    set_brush(2, 1, {0, 4});
    for (int answer : {'N', 'Y'}) {
        open_window();
        backend().type_key('G');
        bool asked = false;
        expect_text(224, 230, "Modify current palette ?", asked);
        backend().type_key(answer);
        run();
        EXPECT_TRUE(asked);
    }
    EXPECT_EQ(s.main_palette[4].g, 20);
    EXPECT_EQ(s.main_palette[0].b, 3);
    EXPECT_EQ(s.main_palette[5].r, before[5].r);
    EXPECT_EQ(platform::display().hardware_palette[4].green, 20);  // on the display too
    click_menu_button(backend(), undo_button);
    run();
    EXPECT_EQ(s.main_palette[4].g, before[4].g);
    EXPECT_EQ(s.main_palette[0].b, before[0].b);
}

TEST_F(BrushEffectsWindowTest, GetBrushColoursRedrawsWhatTheNewMenuColoursChange) {
    // The brush brings other colours for the light and dark menu colours: the separator beside
    // the magnifier, drawn in them, is drawn again.
    model::EditingState& s = model::editing();
    const auto& menu = colour::menu_colours();
    s.spare_palette[menu.menu_light] = {250, 0, 0};
    s.spare_palette[menu.menu_dark] = {0, 0, 250};
    set_brush(2, 1, {menu.menu_light, menu.menu_dark});
    s.back_colour = 0;
    display::magnifier_on_at(320, 200);
    display::redraw_views();
    settings::keyboard_shortcuts().special_shortcuts[39] = 'K';
    // menu refers to the live menu colours, so the old index is copied here; read through the
    // reference later, it would be compared with itself.
    const std::uint8_t light_before = menu.menu_light;
    backend().move_mouse(100, 100);
    backend().type_key('K');
    backend().type_key('Y');
    run();
    // Without a new index for the light menu colour the comparison below would prove nothing about
    // the redraw.
    ASSERT_NE(menu.menu_light, light_before);
    display::hide_cursor_and_preview();
    const int rows = display::menu_bar().menu_top;
    // The screen as the effect left it is compared with a full redraw of the views above the menu;
    // a difference would be a part still drawn in the old colours. The cursor was hidden first so
    // that it is in neither picture.
    const auto shown = testing::screen_rect(0, 0, platform::display().screen_width, rows);
    display::redraw_views();
    EXPECT_TRUE(testing::screen_rect(0, 0, platform::display().screen_width, rows) == shown);
}

// The turns and action 47 put the handle at the centre, which for 3 x 2 is 3 / 2 and 2 / 2 rounded
// down, (1, 1); actions 49, 50 and 51 put it at the corners (2, 0), (0, 1) and (2, 1).
TEST_F(BrushEffectsWindowTest, TheBrushShortcutsActOnTheBrush) {
    struct Case {
        int special;
        const char* brush;
        int handle_x, handle_y, operation;
    };
    // The brush 1 2 3 / 4 5 6 with its handle at (0, 0) in freehand drawing.
    const Case cases[] = {
        {31, "3 2 1/6 5 4", 0, 0, 0},  {32, "4 5 6/1 2 3", 0, 0, 0}, {33, "1 4/2 5/3 6", 1, 1, 0},
        {34, "6 5 4/3 2 1", 1, 1, 0},  {35, "1 2 3/4 5 6", 0, 0, 29}, {38, "1 2 3/4 5 6", 0, 0, 0},
        {41, "1 2 3/4 5 6", 0, 0, 28}, {47, "1 2 3/4 5 6", 1, 1, 0}, {48, "1 2 3/4 5 6", 0, 0, 0},
        {49, "1 2 3/4 5 6", 2, 0, 0},  {50, "1 2 3/4 5 6", 0, 1, 0}, {51, "1 2 3/4 5 6", 2, 1, 0},
    };
    constexpr int f2 = 0x71;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special);
        settings::assign_shortcut_key(c.special, f2);
        set_brush(3, 2, {1, 2, 3, 4, 5, 6});
        backend().move_mouse(300, 200);
        backend().end_batch();
        backend().type_key(f2);
        run();
        EXPECT_EQ(brush_text(), c.brush);
        EXPECT_EQ(brush().handle_x, c.handle_x);
        EXPECT_EQ(brush().handle_y, c.handle_y);
        EXPECT_EQ(model::editing().current_operation, c.operation);
        // F2 serves the cases in turn, so it is taken from this action before the next one gets
        // it.
        settings::clear_shortcut(c.special);
        // Actions 35 and 41 leave operations 29 and 28 selected; pressing the freehand button
        // brings back operation 0 for the next case.
        tools::press_button(model::freehand_button, platform::MouseButton::left);
    }
}

TEST_F(BrushEffectsWindowTest, AnEffectThatFindsNoMemoryTellsTheUserAndKeepsTheBrush) {
    set_brush(2, 2, {1, 2, 3, 4});
    // Set after the brush is made. Outlining adds a pixel on each side, from 2 x 2 to 4 x 4, and
    // finds no room for it.
    backend().memory = 0;
    open_window();
    backend().type_key('O');
    bool told = false;
    expect_text(220, 222, "Please consult the manual", told);
    backend().type_key(ui::vk_return);
    run();
    EXPECT_TRUE(told);
    EXPECT_EQ(brush_text(), "1 2/3 4");
}

}  // namespace
}  // namespace kelvra::dialogs
