#include "pages/copy_to_spare.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/editing_state.h"
#include "display/view.h"
#include "pages/page_fixture.h"
#include "pages/page_list.h"
#include "pages/page_memory.h"

namespace kelvra::pages {
namespace {

using core::editing;

platform::RgbColour grey(int v) { return {v, v, v}; }

// A 100 x 50 main page of colour 3 in a grey ramp, beside the 640 x 480 spare page of colour 9 in
// a palette of its own.
class CopyToSpareTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        start();
        core::EditingState& s = editing();
        ASSERT_TRUE(new_main_page(true, 100, 50));
        std::memset(s.main_pixels, 3, 100 * 50);
        for (int i = 0; i < 256; ++i) {
            s.main_palette[static_cast<std::size_t>(i)] = grey(i);
            s.spare_palette[static_cast<std::size_t>(i)] = grey(255 - i);
        }
        std::memset(s.spare_pixels, 9, 640 * 480);
    }
    bool spare_palette_is_main() const {
        for (int i = 0; i < 256; ++i)
            if (editing().spare_palette[static_cast<std::size_t>(i)].r != i) return false;
        return true;
    }
};

TEST_F(CopyToSpareTest, PixelsAndPaletteMakeANewSparePageLikeTheMainPage) {
    display::set_zoom(5);
    ASSERT_TRUE(copy_to_spare(SpareCopy::pixels_and_palette));
    const core::EditingState& s = editing();
    EXPECT_EQ(s.spare_width, 100);
    EXPECT_EQ(s.spare_height, 50);
    EXPECT_EQ(s.spare_pixels[100 * 50 - 1], 3);
    EXPECT_TRUE(spare_palette_is_main());
    EXPECT_TRUE(s.spare_modified);
    EXPECT_EQ(display::spare_view().zoom, display::view().zoom);
    // The spare page it replaced stays in the spare page's history.
    ASSERT_EQ(s.spare_pages.count, 2);
    EXPECT_EQ(s.spare_pages.pages[1].pixels[0], 9);
}

TEST_F(CopyToSpareTest, PixelsOnlyGiveTheMainPagesSizeAndKeepTheSparePalette) {
    ASSERT_TRUE(copy_to_spare(SpareCopy::pixels_only));
    EXPECT_EQ(editing().spare_width, 100);
    EXPECT_EQ(editing().spare_pixels[0], 3);
    EXPECT_EQ(editing().spare_palette[0].r, 255);
    EXPECT_TRUE(editing().spare_modified);
}

TEST_F(CopyToSpareTest, PaletteOnlyLeavesTheSparePixels) {
    ASSERT_TRUE(copy_to_spare(SpareCopy::palette_only));
    EXPECT_TRUE(spare_palette_is_main());
    EXPECT_EQ(editing().spare_width, 640);
    EXPECT_EQ(editing().spare_pixels[0], 9);
    EXPECT_EQ(editing().spare_pages.count, 1);
}

TEST_F(CopyToSpareTest, SomeColoursCopyOnlyTheTaggedOnes) {
    TagTable& tags = copy_to_spare_state().colours_to_copy;
    tags.fill(0);
    tags[4] = tags[250] = 1;
    ASSERT_TRUE(copy_to_spare(SpareCopy::some_colours));
    const auto& palette = editing().spare_palette;
    EXPECT_EQ(palette[4].r, 4);
    EXPECT_EQ(palette[250].r, 250);
    EXPECT_EQ(palette[5].r, 250);
    EXPECT_EQ(editing().spare_pixels[0], 9);
}

TEST_F(CopyToSpareTest, PaletteAndRemapTranslatesEachPixelOnce) {
    core::EditingState& s = editing();
    for (int i = 0; i < 256; ++i) s.spare_palette[static_cast<std::size_t>(i)] = grey(i);
    s.spare_palette[3] = grey(5);  // 3 -> 5
    s.spare_palette[5] = grey(7);  // 5 -> 7, which must not catch the 3s
    s.spare_pixels[0] = 3;
    s.spare_pixels[1] = 5;
    s.spare_pixels[2] = 7;
    ASSERT_TRUE(copy_to_spare(SpareCopy::palette_and_remap));
    EXPECT_EQ(s.spare_pixels[0], 5);
    EXPECT_EQ(s.spare_pixels[1], 7);
    EXPECT_EQ(s.spare_pixels[2], 7);
    EXPECT_EQ(s.spare_pixels[3], 9);
    EXPECT_TRUE(spare_palette_is_main());
    EXPECT_TRUE(s.spare_modified);
}

TEST_F(CopyToSpareTest, ARefusedSparePageLeavesTheSparePageAsItWas) {
    backend().memory = memory_reserve + 1000;
    for (SpareCopy what : {SpareCopy::pixels_and_palette, SpareCopy::pixels_only}) {
        EXPECT_FALSE(copy_to_spare(what));
        EXPECT_EQ(editing().spare_width, 640);
        EXPECT_EQ(editing().spare_pixels[0], 9);
        EXPECT_EQ(editing().spare_palette[0].r, 255);
        EXPECT_FALSE(editing().spare_modified);
        EXPECT_EQ(display::spare_view().zoom, 4);
    }
}

}  // namespace
}  // namespace kelvra::pages
