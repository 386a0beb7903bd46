/*
 * Clicks the spare page button in a running program and checks what the click exchanges: the two
 * pictures, their undo histories, modified flags, palettes and views. A test prepares one or both
 * pages, clicks, then reads the shared editing state and the screen, because state that is right
 * can still be shown wrongly. The exchange works in place on that shared state, so what must
 * survive a click is copied beforehand. The last test also follows a quit request to the page with
 * unsaved changes.
 */
#include "pages/spare_page.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "colour/menu_colours.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "pages/page_fixture.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::pages {
namespace {

using model::editing;

// The defaulted comparison takes in each field, split_ratio included, so the ratio must come back
// exactly equal and not just close. A new field must also be added to the braced return of
// view_place(), in the same position.
struct ViewPlace {
    bool magnifier_on;
    int zoom, scroll_x, scroll_y, magnifier_scroll_x, magnifier_scroll_y;
    float split_ratio;
    bool operator==(const ViewPlace&) const = default;
};

// Returns a copy, since display::view() refers to the live view, which the next click changes.
ViewPlace view_place() {
    const display::View& v = display::view();
    return {v.magnifier_on, v.zoom, v.scroll_x, v.scroll_y, v.magnifier_scroll_x, v.magnifier_scroll_y, v.split_ratio};
}

using SparePageTest = PageTest;

TEST_F(SparePageTest, ExchangingTwiceRestoresBothPicturesTheirHistoriesAndTheirViews) {
    start();
    // The main page: 1000 x 800 with two changes, scrolled, magnified by 6.
    ASSERT_TRUE(new_main_page(true, 1000, 800));
    // Two changes take the picture from colour 0 to 1 to 2, the steps that the undo walk at the
    // end goes back through.
    paint_all(1);
    paint_all(2);
    display::View& v = display::view();
    v.scroll_x = 200;
    v.scroll_y = 100;
    display::set_zoom(4);
    display::magnifier_on_at(300, 200);
    // Taken after the zoom and magnifier calls, so that it holds what they settled on.
    const ViewPlace main_view = view_place();
    // With the magnifier off, the comparison after the round trip would prove nothing about
    // restoring it.
    ASSERT_TRUE(main_view.magnifier_on);

    // The untouched spare page comes up: 640 wide, colour 0, one page of history. The large
    // picture moves to the spare side with its colour 2 and its modified flag.
    click(spare_page_button, left_click);
    EXPECT_EQ(editing().main_width, 640);
    EXPECT_EQ(editing().main_pages.count, 1);
    EXPECT_EQ(picture_colour(), 0);
    EXPECT_EQ(editing().spare_pixels[0], 2);
    EXPECT_FALSE(editing().main_modified);
    EXPECT_TRUE(editing().spare_modified);
    EXPECT_FALSE(v.magnifier_on);
    EXPECT_EQ(v.scroll_x, 0);
    EXPECT_EQ(screen(600, 100), 0);  // the picture where the magnifier was
    EXPECT_FALSE(model::menu_buttons()[model::magnifier_button].pressed);
    EXPECT_FALSE(model::menu_buttons()[spare_page_button].pressed);
    // Colour 7 tells this page from the large one after the next click, and raises its history
    // from one page to two.
    paint_all(7);

    click(spare_page_button, left_click);
    EXPECT_EQ(editing().main_width, 1000);
    EXPECT_EQ(picture_colour(), 2);
    EXPECT_EQ(view_place(), main_view);
    // v is a reference, so this reads the restored magnifier position; ten columns further right
    // the screen must show the picture's 2.
    EXPECT_EQ(screen(v.magnifier_x + 10, 100), 2);
    EXPECT_TRUE(model::menu_buttons()[model::magnifier_button].pressed);
    EXPECT_EQ(editing().spare_pixels[0], 7);
    EXPECT_EQ(editing().spare_pages.count, 2);
    EXPECT_TRUE(editing().main_modified);
    EXPECT_TRUE(editing().spare_modified);
    std::vector<int> walk;
    // Reading the colour after each undo checks the order of the history and not just its end: 2
    // goes back to 1, then to 0.
    for (int i = 0; i < 2; ++i) {
        click(undo_button, left_click);
        walk.push_back(picture_colour());
    }
    EXPECT_EQ(walk, (std::vector<int>{1, 0}));  // before the two changes: the new 1000 x 800 page
    EXPECT_EQ(editing().main_width, 1000);
}

TEST_F(SparePageTest, TheOtherPageComesWithItsPaletteAndMenuColours) {
    start();
    // A spare page in inverted colours.
    for (int i = 0; i < 256; ++i) {
        // This reverses the order of the entries: main entry 0 lands in spare entry 255, and entry
        // 7 in 248.
        const platform::RgbColour& c = editing().main_palette[static_cast<std::size_t>(i)];
        editing().spare_palette[static_cast<std::size_t>(255 - i)] = c;
    }
    // A copy, because after the click editing().spare_palette belongs to the other page.
    const auto spare_palette = editing().spare_palette;
    click(spare_page_button, left_click);
    for (int i : {0, 7, 255}) {
        const auto& shown = platform::display().hardware_palette[static_cast<std::size_t>(i)];
        const platform::RgbColour& wanted = spare_palette[static_cast<std::size_t>(i)];
        EXPECT_EQ(editing().main_palette[static_cast<std::size_t>(i)].g, wanted.g);
        EXPECT_EQ((std::array<int, 3>{shown.red, shown.green, shown.blue}),
                  (std::array<int, 3>{wanted.r, wanted.g, wanted.b}));
    }
    // The expected menu colours are worked out from the copied palette; result 0 is the black and
    // result 3 the white.
    const auto chosen = colour::choose_menu_colours(spare_palette);
    EXPECT_EQ(colour::menu_colours().menu_white, chosen[3]);
    EXPECT_EQ(colour::menu_colours().menu_black, chosen[0]);
}

// The spare page starts with the default palette, as the main page does: the whole interface
// (menu bar, palette strip, windows) shows in its colours there, and after a stroke on it, the
// quit question that jumps to it can be read and answered.
TEST_F(SparePageTest, TheSparePageStartsWithTheDefaultPalette) {
    start();
    const model::Palette default_palette = editing().default_palette;
    const auto is_default = [&](const model::Palette& palette) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (palette[i].r != default_palette[i].r || palette[i].g != default_palette[i].g ||
                palette[i].b != default_palette[i].b)
                return false;
        return true;
    };
    const auto menu = colour::choose_menu_colours(default_palette);
    // Reads the current state at each call, so the same check serves right after the exchange and
    // while the quit window is open.
    const auto interface_in_default_colours = [&] {
        const colour::MenuColours& c = colour::menu_colours();
        const auto& shown = platform::display().hardware_palette;
        const auto& white = shown[c.menu_white];
        const auto& black = shown[c.menu_black];
        // Matching indices are not enough, as the hardware palette could hold other colours there.
        // The brightness sums, out of 765, make sure that white is light and black is dark.
        return is_default(editing().main_palette) && c.menu_black == menu[0] && c.menu_white == menu[3] &&
               white.red + white.green + white.blue > 600 && black.red + black.green + black.blue < 60;
    };
    EXPECT_TRUE(is_default(editing().spare_palette));
    click(spare_page_button, left_click);
    EXPECT_TRUE(interface_in_default_colours());
    paint_all(7);
    click(spare_page_button, left_click);
    // Only the spare page may count as modified here, or the main page would ask its own question
    // first.
    ASSERT_TRUE(editing().spare_modified);
    ASSERT_FALSE(editing().main_modified);

    // Quit: the main page asks nothing, the spare page is shown and asks (the "Quit ?" window of
    // 160 x 84 at (240, 198)); "Stay" keeps the program.
    bool asked_in_colour = false;
    // The steps play in the order queued, once run() starts: the click opens the window, the check
    // looks at it, and Escape answers it. The flag starts false, so a check that never ran fails
    // the test.
    queue_click(model::quit_button, left_click);
    queue_check([&] {
        asked_in_colour = ui::windows().open && testing::shows_text(240 + 56, 198 + 3, "Quit ?") &&
                          interface_in_default_colours() && picture_colour() == 7;
    });
    queue_key(0x1B);
    run();
    EXPECT_TRUE(asked_in_colour);
    EXPECT_FALSE(editing().quit_requested);
}

}  // namespace
}  // namespace kelvra::pages
