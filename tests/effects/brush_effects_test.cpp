// The instant brush effects on brushes built in code.
#include "effects/brush_effects.h"

#include <gtest/gtest.h>

#include "effects/small_picture.h"
#include "model/editing_state.h"
#include "platform/headless_backend.h"
#include "support/brush_fixture.h"

namespace kelvra::effects {
namespace {

using testing::brush_text;
using testing::set_brush;

// The effects work on the one brush in the shared editing state, so brush() is a read-only view of
// it that stays current after each effect.
class BrushEffects : public ::testing::Test {
protected:
    kelvra::testing::SmallPicture picture{4, 4};
    platform::HeadlessSession session;
    const model::Brush& brush() const { return model::editing().brush; }
};

TEST_F(BrushEffects, MirrorsReverseRowsOrColumnsAndKeepTheHandle) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> pixels;
        void (*effect)();
        const char* result;
    };
    const Case cases[] = {
        {"left-right", 4, 1, {1, 2, 3, 4}, flip_brush_horizontally, "4 3 2 1"},
        {"left-right, one column", 1, 3, {1, 2, 3}, flip_brush_horizontally, "1/2/3"},
        {"top-bottom", 2, 3, {1, 2, 3, 4, 5, 6}, flip_brush_vertically, "5 6/3 4/1 2"},
        {"top-bottom, one row", 3, 1, {1, 2, 3}, flip_brush_vertically, "1 2 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_brush(c.width, c.height, c.pixels);
        // In the four-wide case a handle mirrored along with the pixels would move to 3 - 1 = 2,
        // so finding 1 afterwards shows that it stays put.
        model::editing().brush.handle_x = 1;
        c.effect();
        EXPECT_EQ(brush_text(), c.result);
        EXPECT_EQ(brush().handle_x, 1);
    }
}

TEST_F(BrushEffects, AQuarterTurnTransposesAndTwoGiveTheBrushBack) {
    set_brush(3, 2, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(rotate_brush_90());
    // The pixel at (x, y) moves to (y, x), so rows become columns. That is why a second call
    // restores the brush instead of turning it upside down.
    EXPECT_EQ(brush_text(), "1 4/2 5/3 6");
    EXPECT_EQ(brush().handle_x, 1);
    EXPECT_EQ(brush().handle_y, 1);
    ASSERT_TRUE(rotate_brush_90());
    EXPECT_EQ(brush_text(), "1 2 3/4 5 6");
    // A brush taller than the smear buffer's rows: the buffer's shape follows the brush.
    set_brush(1, 200, {});
    ASSERT_TRUE(rotate_brush_90());
    EXPECT_EQ(model::editing().smear_width, 200);
    EXPECT_EQ(model::editing().smear_height, 127);
}

TEST_F(BrushEffects, AHalfTurnIsBothMirrorsWithTheHandleInTheCentre) {
    set_brush(3, 2, {1, 2, 3, 4, 5, 6});
    // Reversing both rows and columns reads the pixels backwards. The handle goes to half the
    // size, rounded down: (3 / 2, 2 / 2) = (1, 1).
    rotate_brush_180();
    EXPECT_EQ(brush_text(), "6 5 4/3 2 1");
    EXPECT_EQ(brush().handle_x, 1);
    EXPECT_EQ(brush().handle_y, 1);
}

TEST_F(BrushEffects, OutlineSurroundsOpaquePixelsInTheForeColourWithoutSpreading) {
    model::EditingState& s = model::editing();
    s.back_colour = 0;
    s.fore_colour = 9;
    set_brush(1, 1, {5});
    ASSERT_TRUE(outline_brush());
    // The brush grows by one pixel on each side, and only the four direct neighbours are coloured,
    // so the corners stay transparent.
    EXPECT_EQ(brush_text(), "0 9 0/9 5 9/0 9 0");
    EXPECT_EQ(brush().handle_x, 1);
    // Transparent pixels inside get the outline too, from the old brush only.
    set_brush(3, 1, {5, 0, 5});
    ASSERT_TRUE(outline_brush());
    // The middle pixel is filled because it lies between two opaque ones. The pixels above and
    // below it stay 0: their neighbour was transparent in the old brush, and the new outline does
    // not count.
    EXPECT_EQ(brush_text(), "0 9 0 9 0/9 5 9 5 9/0 9 0 9 0");
    // With the fore colour transparent the brush only grows.
    s.fore_colour = 0;
    set_brush(1, 1, {5});
    ASSERT_TRUE(outline_brush());
    EXPECT_EQ(brush_text(), "0 0 0/0 5 0/0 0 0");
}

TEST_F(BrushEffects, NibbleTakesOffTheBorderAndThePixelsThatTouchTransparency) {
    model::editing().back_colour = 0;
    set_brush(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(nibble_brush());
    // Losing a border pixel on each side leaves 3 - 2 = 1 in both directions.
    EXPECT_EQ(brush_text(), "5");
    set_brush(4, 4, {1, 1, 1, 1, 1, 2, 3, 1, 1, 4, 0, 1, 1, 1, 1, 1});
    ASSERT_TRUE(nibble_brush());
    // Inside the border are 2 3/4 0. The 3 and the 4 touch the 0 directly and go; the 2 meets it
    // only diagonally and stays, although both its inner neighbours vanish.
    EXPECT_EQ(brush_text(), "2 0/0 0");
    EXPECT_EQ(brush().handle_x, 1);
    set_brush(2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(nibble_brush());
    // A width of 2 would shrink to nothing, so the brush is left as it was and the call still
    // reports success.
    EXPECT_EQ(brush_text(), "1 2/3 4/5 6/7 8/9 10");
}

TEST_F(BrushEffects, RecolorizeMatchesTheSparePaletteColoursAndKeepsTransparentPixels) {
    model::EditingState& s = model::editing();
    s.back_colour = 0;
    // On the main page colour i is the grey (i, i, i).
    s.spare_palette[0] = {9, 9, 9};  // would match 9, but stays transparent
    s.spare_palette[5] = {7, 7, 7};
    s.spare_palette[6] = {200, 200, 200};
    set_brush(2, 2, {0, 5, 6, 0});
    // Each pixel's colour is looked up in the spare palette and then matched on the main page: 5
    // is grey 7 there, so it becomes colour 7.
    recolorize_brush();
    EXPECT_EQ(brush_text(), "0 7/200 0");
}

TEST_F(BrushEffects, BrushColoursCopyEveryUsedEntryOfTheSparePaletteTransparentOnesToo) {
    model::EditingState& s = model::editing();
    s.back_colour = 0;
    // Red runs opposite to the main page's greys, so a copied entry differs from an untouched one:
    // entry 4 turns from 4 into 251.
    for (int i = 0; i < 256; ++i) s.spare_palette[static_cast<std::size_t>(i)] = {255 - i, 1, 2};
    set_brush(3, 1, {0, 4, 4});
    platform::PaletteColours palette = s.main_palette;
    copy_brush_colours(palette);
    EXPECT_EQ(palette[0].r, 255);
    EXPECT_EQ(palette[4].r, 251);
    EXPECT_EQ(palette[5].r, 5);  // unused: unchanged
}

TEST_F(BrushEffects, TheHandlePresetsPutTheHandleOnACornerOrTheCentre) {
    set_brush(5, 4, {});
    struct Case {
        HandlePreset preset;
        int x, y;
    };
    // The far edges are size minus one, 4 and 3. The centre is half the size, so with four rows it
    // is row 2, the lower of the middle two.
    const Case cases[] = {{HandlePreset::top_left, 0, 0},    {HandlePreset::top_right, 4, 0},
                          {HandlePreset::centre, 2, 2},      {HandlePreset::bottom_left, 0, 3},
                          {HandlePreset::bottom_right, 4, 3}};
    for (const Case& c : cases) {
        set_brush_handle(c.preset);
        EXPECT_EQ(brush().handle_x, c.x);
        EXPECT_EQ(brush().handle_y, c.y);
    }
}

TEST_F(BrushEffects, ChangesThatNeedANewBrushKeepBrushAndSmearBufferWhenMemoryIsRefused) {
    set_brush(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Kept only to compare addresses: a buffer replaced by a failed change would show up as a
    // different pointer.
    const std::uint8_t* smear = model::editing().smear_buffer.get();
    session.backend().memory = 0;
    EXPECT_FALSE(rotate_brush_90());
    EXPECT_FALSE(outline_brush());
    EXPECT_FALSE(nibble_brush());
    EXPECT_EQ(brush_text(), "1 2 3/4 5 6/7 8 9");
    EXPECT_EQ(model::editing().smear_buffer.get(), smear);
    // The mirrors and the half turn need no memory.
    rotate_brush_180();
    EXPECT_EQ(brush_text(), "9 8 7/6 5 4/3 2 1");
}

}  // namespace
}  // namespace kelvra::effects
