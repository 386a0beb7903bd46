// The "Paintbrush menu" opened from the paintbrush button.
#include "dialogs/paintbrush_menu.h"

#include <gtest/gtest.h>

#include "colour/menu_colours.h"
#include "dialogs/window_fixture.h"
#include "display/menu_bar.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"

namespace kelvra::dialogs {
namespace {

// The 310 x 155 window at (165, 162); preset n's button at (13 + 24 (n mod 12), 27 + 25 (n div 12)).
constexpr int wx = 165, wy = 162;
constexpr int paintbrush_button = 0;

using Mask = std::array<std::uint8_t, model::paintbrush_capacity * model::paintbrush_capacity>;

// The mask the kind's rule gives at that size.
Mask rule_mask(std::uint8_t kind, int width, int height) {
    // The size rule writes into the live paintbrush, so the whole struct is copied first and put
    // back afterwards. A caller still holding a reference to the live paintbrush then finds the
    // chosen preset there, not the mask made for comparison.
    model::Paintbrush& p = model::editing().paintbrush;
    const model::Paintbrush kept = p;
    p.kind = kind;
    model::set_paintbrush_size(width, height);
    const Mask mask = p.mask;
    p = kept;
    return mask;
}

class PaintbrushMenuTest : public testing::EffectWindowTest {
protected:
    // Opens the menu, then clicks 10 pixels inside the preset's button. Preset 24 is column 0 of
    // row 2, so the click lands at (165 + 13 + 10, 162 + 27 + 50 + 10) = (188, 249). The state may
    // be read only after run() has handled the input.
    void choose(int n) {
        press_menu_button(paintbrush_button);
        click(wx + 13 + 24 * (n % 12) + 10, wy + 27 + 25 * (n / 12) + 10);
        run();
    }
};

TEST_F(PaintbrushMenuTest, EachPresetGivesTheMaskOfItsKind) {
    for (int n = 0; n < display::paintbrush_sprite_count; ++n) {
        SCOPED_TRACE(n);
        choose(n);
        const model::Paintbrush& p = model::editing().paintbrush;
        const display::PaintbrushSprite& sprite = display::skin().paintbrushes[static_cast<std::size_t>(n)];
        EXPECT_EQ(p.kind, sprite.kind);
        EXPECT_EQ(p.width, sprite.width);
        EXPECT_EQ(p.height, sprite.height);
        EXPECT_EQ(p.offset_x, sprite.width / 2);
        EXPECT_EQ(p.offset_y, sprite.height / 2);
        int set = 0;
        for (int y = 0; y < model::paintbrush_capacity; ++y)
            for (int x = 0; x < model::paintbrush_capacity; ++x) {
                const bool inside = x < p.width && y < p.height;
                // Rows lie paintbrush_capacity cells apart whatever the paintbrush's width, so a
                // narrow paintbrush leaves unused cells at the end of each row, and these must be
                // 0.
                const std::uint8_t cell = p.mask[static_cast<std::size_t>(y * model::paintbrush_capacity + x)];
                if (!inside) {
                    ASSERT_EQ(cell, 0) << x << ", " << y << " lies outside the paintbrush";
                }
                set += cell;
            }
        EXPECT_GT(set, 0);
        if (p.kind == model::paintbrush_random_disc) {
            // Any part of the disc of that size.
            const Mask disc = rule_mask(model::paintbrush_disc, p.width, p.height);
            // The random choice may clear cells of the disc but may not set one outside it, hence
            // "at most" in place of equality.
            for (std::size_t i = 0; i < disc.size(); ++i) EXPECT_LE(p.mask[i], disc[i]);
        } else if (p.kind == model::paintbrush_fixed_shape) {
            // The sprite's rows are 16 cells apart and the paintbrush's paintbrush_capacity, so
            // the two need separate indexes. Only zero against non-zero is compared.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    EXPECT_EQ(p.mask[static_cast<std::size_t>(y * model::paintbrush_capacity + x)] != 0,
                              sprite.mask[static_cast<std::size_t>(y * 16 + x)] != 0);
        } else {
            EXPECT_TRUE(p.mask == rule_mask(p.kind, p.width, p.height));
        }
        EXPECT_EQ(model::menu_buttons()[paintbrush_button].pressed, 0);
    }
}

TEST_F(PaintbrushMenuTest, TheHorizontalBarOfTwoAndTheIconOfTheChoice) {
    choose(24);
    const model::Paintbrush& p = model::editing().paintbrush;
    EXPECT_EQ(p.kind, model::paintbrush_horizontal_bar);
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 1);
    // The offsets are halves rounded down: 2 / 2 = 1 and 1 / 2 = 0.
    EXPECT_EQ(p.offset_x, 1);
    EXPECT_EQ(p.offset_y, 0);
    // The 16 x 16 square fills the whole icon.
    choose(8);
    const int top = display::menu_bar().menu_top;
    for (int y = 2; y <= 15; ++y)
        for (int x = 1; x <= 14; ++x) ASSERT_EQ(screen(x, top + y), colour::menu_colours().menu_black) << x << ", " << y;
}

TEST_F(PaintbrushMenuTest, WhileFloodFillHoldsTheKindAsideTheChoiceGoesToItsSlot) {
    model::EditingState& s = model::editing();
    s.current_operation = 12;
    // The slot, the paintbrush and the preset have three different kinds, so a choice written to
    // the wrong place shows up. The size has no slot of its own and changes at once.
    s.fill_paintbrush_kind = model::paintbrush_square;
    s.paintbrush.kind = model::paintbrush_point;
    choose(12);  // a disc of 3
    EXPECT_EQ(s.paintbrush.kind, model::paintbrush_point);
    EXPECT_EQ(s.fill_paintbrush_kind, model::paintbrush_disc);
    EXPECT_EQ(s.paintbrush.width, 3);
}

TEST_F(PaintbrushMenuTest, CancelKeepsThePaintbrush) {
    press_menu_button(paintbrush_button);
    key(27);
    run();
    // Nothing here sets these values: a point-sized disc is what the fixture starts with.
    EXPECT_EQ(model::editing().paintbrush.width, 1);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc);
    EXPECT_EQ(model::menu_buttons()[paintbrush_button].pressed, 0);
}

}  // namespace
}  // namespace kelvra::dialogs
