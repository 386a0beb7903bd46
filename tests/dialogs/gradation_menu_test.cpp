// The "Gradation menu" opened from its button.
#include "dialogs/gradation_menu.h"

#include <gtest/gtest.h>

#include "dialogs/window_fixture.h"
#include "drawing/gradation.h"
#include "model/menu_buttons.h"
#include "ui/window.h"

namespace kelvra::dialogs {
namespace {

// The 237 x 133 window at (201, 173): the grid at (48, 21), the preview at (8, 112), the preset
// scroller at (218, 22), the mix scroller at (31, 22).
constexpr int wx = 201, wy = 173;
constexpr int gradation_button = 14;
constexpr int enter = 13, escape = 27;

class GradationMenuTest : public testing::EffectWindowTest {
protected:
    void open() { press_menu_button(gradation_button); }
    void drag_colours(int from, int to) {
        drag(wx + 48 + 8 + 10 * (from >> 4), wy + 21 + 5 + 5 * (from & 15), wx + 48 + 8 + 10 * (to >> 4),
             wy + 21 + 5 + 5 * (to & 15));
    }
    // Row 5 of the preview, every column.
    std::vector<int> preview_row() const {
        std::vector<int> row;
        for (int x = 0; x < gradation_preview_width; ++x) row.push_back(screen(wx + 8 + x, wy + 112 + 5));
        return row;
    }
    static drawing::GradationPreset& preset(int n) {
        return drawing::gradation_settings().presets[static_cast<std::size_t>(n)];
    }
};

// Column x of a plain gradation from 32 to 40 over the 108 columns.
int plain(int x) { return 32 + x * 9 / 108; }

TEST_F(GradationMenuTest, DraggingOnThePaletteSetsTheColoursAndThePreviewShowsThem) {
    open();
    drag_colours(40, 32);
    check([this] {
        EXPECT_EQ(preset(0).first, 32);
        EXPECT_EQ(preset(0).last, 40);
        const std::vector<int> row = preview_row();
        for (int x = 0; x < gradation_preview_width; ++x) EXPECT_EQ(row[static_cast<std::size_t>(x)], plain(x)) << x;
    });
    key('R');  // reversed
    check([this] {
        const std::vector<int> row = preview_row();
        EXPECT_EQ(row.front(), 40);
        EXPECT_EQ(row.back(), 32);
    });
    key(enter);
    run();
    EXPECT_EQ(model::menu_buttons()[gradation_button].pressed, 0);
    const drawing::Gradation& g = drawing::gradation_settings().current;
    EXPECT_EQ(g.first, 32);
    EXPECT_EQ(g.last, 40);
    EXPECT_TRUE(g.inverted);
}

TEST_F(GradationMenuTest, CancelGivesBackThePresetsAndThePresetNumber) {
    open();
    drag_colours(40, 32);
    click(wx + 218 + 5, wy + 22 + 75 - 5);  // the preset scroller's down arrow: preset 2
    drag_colours(7, 9);
    key('M');
    click(wx + 31 + 5, wy + 22 + 84 - 5);  // mix + 1
    check([] {
        EXPECT_EQ(drawing::gradation_settings().current_preset, 1);
        EXPECT_EQ(preset(1).first, 7);
        EXPECT_EQ(preset(1).method, 1);
        EXPECT_EQ(preset(1).mix, 1);
    });
    key(escape);
    run();
    EXPECT_EQ(drawing::gradation_settings().current_preset, 0);
    EXPECT_EQ(preset(0).first, 0);
    EXPECT_EQ(preset(0).last, 255);
    EXPECT_EQ(preset(1).first, 0);
    EXPECT_EQ(preset(1).method, 0);
    EXPECT_EQ(preset(1).mix, 0);
}

TEST_F(GradationMenuTest, OkKeepsTheChosenPresetAndPutsItsColoursInOrder) {
    // A preset whose first colour lies above its last, as no drag on the grid makes one.
    preset(3).first = 50;
    preset(3).last = 10;
    open();
    for (int i = 0; i < 3; ++i) click(wx + 218 + 5, wy + 22 + 75 - 5);
    key('M');
    key('M');
    key('M');  // back to the first method
    key(enter);
    run();
    EXPECT_EQ(drawing::gradation_settings().current_preset, 3);
    EXPECT_EQ(preset(3).first, 10);
    EXPECT_EQ(preset(3).last, 50);
    EXPECT_EQ(preset(3).method, 0);
    EXPECT_EQ(drawing::gradation_settings().current.first, 10);
    EXPECT_EQ(drawing::gradation_settings().current.count, 41);
}

}  // namespace
}  // namespace kelvra::dialogs
