// The "Palettes" window of the palette editor button and the colours excluded from best matches.
#include "dialogs/palettes_window.h"

#include <gtest/gtest.h>

#include "colour/colour_matching.h"
#include "dialogs/window_fixture.h"
#include "model/menu_buttons.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

constexpr int palette_editor_button = 33, exclude_colours_shortcut = 52;
constexpr int enter = 13;
// "Palettes" (200 x 80) at (220, 200); the tag window (176 x 150) at (232, 165), its grid at (6, 38).
constexpr int palettes_x = 220, palettes_y = 200, tag_x = 232, tag_y = 165;

class PalettesWindowTest : public testing::EffectWindowTest {
protected:
    void click_colour(int c, platform::MouseButton button = testing::left_button) {
        click(tag_x + 6 + 8 + 10 * (c >> 4), tag_y + 38 + 5 + 5 * (c & 15), button);
    }
};

TEST_F(PalettesWindowTest, BestMatchColoursAreTaggedFromThePalettesWindowOrTheShortcut) {
    press_menu_button(palette_editor_button, platform::MouseButton::right);
    check([] {
        EXPECT_EQ(ui::windows().window_width, 200);
        EXPECT_EQ(ui::windows().buttons.size(), 2u) << "the colour series button is shown disabled";
    });
    click(palettes_x + 8 + 90, palettes_y + 38 + 7);  // the disabled one does nothing
    click(palettes_x + 8 + 90, palettes_y + 20 + 7);  // "Colors for best match"
    click_colour(4);
    click_colour(5);
    key(enter);
    run();
    const auto& excluded = colour::colour_matching().exclusion_table;
    EXPECT_EQ(excluded[4], 1);
    EXPECT_EQ(excluded[5], 1);
    EXPECT_EQ(model::menu_buttons()[palette_editor_button].pressed, 0);

    shortcut(exclude_colours_shortcut);
    click_colour(4, platform::MouseButton::right);
    key(enter);
    run();
    EXPECT_EQ(excluded[4], 0);
    EXPECT_EQ(excluded[5], 1);
}

}  // namespace
}  // namespace kelvra::dialogs
