#include "pages/copy_to_spare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "display/view.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "pages/page_fixture.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/refused_arrays.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::pages {
namespace {

using model::editing;

platform::RgbColour grey(int v) { return {v, v, v}; }

// A 100 x 50 main page of colour 3 in a grey ramp, beside the 640 x 480 spare page of colour 9 in
// a palette of its own.
class CopyToSpareTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        start();
        model::EditingState& s = editing();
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
    const model::EditingState& s = editing();
    EXPECT_EQ(s.spare_width, 100);
    EXPECT_EQ(s.spare_height, 50);
    EXPECT_EQ(s.spare_pixels[100 * 50 - 1], 3);
    EXPECT_TRUE(spare_palette_is_main());
    EXPECT_TRUE(s.spare_modified);
    EXPECT_EQ(display::spare_view().zoom, display::view().zoom);
    // The spare page it replaced stays in the spare page's history.
    ASSERT_EQ(s.spare_pages.count, 2);
    EXPECT_EQ(model::page_pixels_at(s.spare_pages, 1).at(0), 9);
}

TEST_F(CopyToSpareTest, PixelsOnlyGiveTheMainPagesSizeAndKeepTheSparePalette) {
    ASSERT_TRUE(copy_to_spare(SpareCopy::pixels_only));
    EXPECT_EQ(editing().spare_width, 100);
    EXPECT_EQ(editing().spare_pixels[0], 3);
    // 255 is the reversed ramp's colour 0; the main palette would have put 0 here.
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
    // Colour 4 goes from 251 to 4 and colour 250 from 5 to 250. Colour 5 is not tagged and keeps
    // 255 - 5 = 250.
    tags[4] = tags[250] = 1;
    ASSERT_TRUE(copy_to_spare(SpareCopy::some_colours));
    const auto& palette = editing().spare_palette;
    EXPECT_EQ(palette[4].r, 4);
    EXPECT_EQ(palette[250].r, 250);
    EXPECT_EQ(palette[5].r, 250);
    EXPECT_EQ(editing().spare_pixels[0], 9);
}

TEST_F(CopyToSpareTest, PaletteAndRemapTranslatesEachPixelOnce) {
    model::EditingState& s = editing();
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
    // The system refuses the page's block whatever the figure says: the main page's older page,
    // which giving up would not help then, stays as well.
    testing::RefusedArrays refused(100 * 50, 100 * 50);
    for (SpareCopy what : {SpareCopy::pixels_and_palette, SpareCopy::pixels_only}) {
        EXPECT_FALSE(copy_to_spare(what));
        EXPECT_EQ(editing().spare_width, 640);
        EXPECT_EQ(editing().spare_pixels[0], 9);
        EXPECT_EQ(editing().spare_palette[0].r, 255);
        EXPECT_FALSE(editing().spare_modified);
        EXPECT_EQ(display::spare_view().zoom, 4);
        EXPECT_EQ(editing().main_pages.count, 2);
    }
}

// The window, 168 x 137, sits at (236, 171) on the 640 x 480 screen; the colour tag window,
// 176 x 150, at (232, 165).
class CopyToSpareWindowTest : public CopyToSpareTest {
protected:
    void click_at(int x, int y, platform::MouseButton button = left_click) { testing::click_at(backend(), {x, y}, button); }
    // Opens the window with a right click on button 24, then answers with `script`.
    void copy_with(const std::function<void()>& script) {
        queue_click(spare_page_button, right_click);
        script();
        run();
        EXPECT_FALSE(ui::windows().open);
        EXPECT_FALSE(model::menu_buttons()[spare_page_button].pressed);
    }
    // Colour 4's square in the tag window's grid.
    void click_colour_4(platform::MouseButton button) { click_at(232 + 6 + 6 + 2, 165 + 38 + 3 + 5 * 4 + 2, button); }
};

// One answer to the window and the spare page it should leave. Width 100 and pixel 3 mean that the
// pixels were copied, red 0 that the palette was; 640, 9 and 255 together mean that nothing was.
struct ChoiceCase {
    const char* name;
    int key;   // the key that answers, or 0 for a click at (x, y)
    int x, y;
    int spare_width;
    std::uint8_t spare_pixel;
    int spare_red_0;  // red of the spare palette's colour 0
};

class CopyChoiceTest : public CopyToSpareWindowTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CopyChoiceTest, CopiesWhatTheChoiceSays) {
    const ChoiceCase& c = GetParam();
    bool shown = false;
    copy_with([&] {
        queue_check([&] { shown = testing::shows_text(236 + 12, 171 + 3, "Copy to spare page"); });
        if (c.key != 0) queue_key(c.key);
        else click_at(c.x, c.y);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(editing().spare_width, c.spare_width);
    EXPECT_EQ(editing().spare_pixels[0], c.spare_pixel);
    EXPECT_EQ(editing().spare_palette[0].r, c.spare_red_0);
}

// The names become part of the test names, where gtest accepts letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Choices, CopyChoiceTest,
                         ::testing::Values(ChoiceCase{"ReturnPixelsAndPalette", platform::vk_return, 0, 0, 100, 3, 0},
                                           ChoiceCase{"XPixelsOnly", 'X', 0, 0, 100, 3, 255},
                                           ChoiceCase{"PaletteOnlyClicked", 0, 236 + 20, 171 + 60, 640, 9, 0},
                                           ChoiceCase{"Escape", static_cast<int>(ui::vk_escape), 0, 0, 640, 9, 255},
                                           ChoiceCase{"CancelClicked", 0, 236 + 20, 171 + 118, 640, 9, 255}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(CopyToSpareWindowTest, AModifiedSparePageIsReplacedOnlyWhenTheUserAgrees) {
    editing().spare_modified = true;
    bool asked = false;
    copy_with([&] {
        queue_key('X');
        // "Spare page was modified. Proceed?": 33 characters, a box 284 wide at (178, 210).
        queue_check([&] { asked = testing::shows_text(178 + 10, 210 + 20, "Spare page was modified. Proceed?"); });
        queue_key('N');
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(editing().spare_width, 640);
    EXPECT_EQ(editing().spare_pixels[0], 9);
    // The refusal left the spare page marked as modified, so the same question comes again and
    // needs its Y.
    copy_with([&] {
        queue_key('X');
        queue_key('Y');
    });
    EXPECT_EQ(editing().spare_width, 100);
    EXPECT_EQ(editing().spare_pixels[0], 3);
}

TEST_F(CopyToSpareWindowTest, SomeColoursCopyTheColoursTaggedInItsWindowOnlyWhenConfirmed) {
    bool shown = false;
    copy_with([&] {
        // The first C picks the choice in the copy window; the second is read by the tag window
        // that it opens.
        queue_key('C');
        queue_check([&] { shown = testing::shows_text(232 + 16, 165 + 3, "Tag colors to copy"); });
        queue_key('C');  // untag all
        click_colour_4(left_click);
        queue_key(ui::vk_escape);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(editing().spare_palette[4].r, 251);  // nothing copied
    // Escape drops the edits made in the tag window, so colour 0, untagged there by C, is tagged
    // again.
    EXPECT_EQ(copy_to_spare_state().colours_to_copy[0], 1);  // the tags as they were
    copy_with([&] {
        queue_key('C');
        queue_key('C');
        click_colour_4(left_click);
        queue_key(platform::vk_return);
    });
    EXPECT_EQ(editing().spare_palette[4].r, 4);
    EXPECT_EQ(editing().spare_palette[5].r, 250);
    EXPECT_EQ(copy_to_spare_state().colours_to_copy[4], 1);
    EXPECT_EQ(copy_to_spare_state().colours_to_copy[5], 0);
    // The right button untags; the spare page now holds a change, so the copy asks first.
    copy_with([&] {
        // No second C to untag this time: the tag set in the last round still stands, and the
        // right click removes it.
        queue_key('C');
        click_colour_4(right_click);
        queue_key(platform::vk_return);
        queue_key('Y');
    });
    EXPECT_EQ(copy_to_spare_state().colours_to_copy[4], 0);
}

TEST_F(CopyToSpareWindowTest, WithoutMemoryForTheSparePageTheUserIsToldAndNothingChanges) {
    // The system refuses the spare page's 100 x 50 pixels: the main page's older page, which
    // giving up would not help then, stays too.
    testing::RefusedArrays refused(100 * 50, 100 * 50);
    bool told = false;
    copy_with([&] {
        queue_key(platform::vk_return);
        queue_check([&] { told = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
        queue_key(platform::vk_return);
    });
    EXPECT_TRUE(told);
    EXPECT_EQ(editing().main_pages.count, 2);
    EXPECT_EQ(editing().spare_width, 640);
    EXPECT_EQ(editing().spare_pixels[0], 9);
    EXPECT_EQ(editing().spare_palette[0].r, 255);
    EXPECT_FALSE(editing().spare_modified);
}

}  // namespace
}  // namespace kelvra::pages
