/*
 * Compares the menu area at the foot of the screen, pixel by pixel, with values worked out in the
 * tests: the bitmap, the colour box, the palette strip, the coordinates and the file name. The
 * screen tests call start() first, set the shared program state through accessors such as
 * menu_bar() and model::editing(), run the drawing code and then read the frame buffer back.
 * Expected positions are offsets from menu_top and status_row, so they hold in video modes of
 * different size. The number formatting test needs no running program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/menu_actions.h"
#include "colour/menu_colours.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/number_text.h"
#include "display/skin.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "tools/operation_engine.h"

namespace kelvra::display {
namespace {

using testing::ProgramTest;
using testing::screen_rect;
using testing::shows_text;
using Bitmap = std::array<std::uint8_t, menu_bitmap_width * menu_bitmap_height>;

// The colour box and the status text are drawn over the bitmap; they are checked apart.
bool drawn_over_bitmap(int x, int y) {
    // Both ranges are in bitmap coordinates, not screen ones. The status text has 24 characters of
    // 8 pixels, so it covers x 18 to 209, and from row 36 down those columns are left out of the
    // comparison.
    const bool colour_box = x >= 237 && x <= 252 && y >= 1 && y <= 7;
    const bool status_text = x >= 18 && x < 18 + 8 * 24 && y >= 36;
    return colour_box || status_text;
}

::testing::AssertionResult menu_shows_bitmap(const Bitmap& bitmap) {
    const int top = menu_bar().menu_top;
    for (int y = 0; y < menu_bitmap_height; ++y) {
        for (int x = 0; x < menu_bitmap_width; ++x) {
            if (drawn_over_bitmap(x, y)) continue;
            const int got = platform::frame_buffer_row(top + y)[x];
            const int wanted = bitmap[static_cast<std::size_t>(y) * menu_bitmap_width + x];
            // The values were widened to int above, so a failure prints colour numbers rather than
            // characters. It stops at the first wrong pixel.
            if (got != wanted)
                return ::testing::AssertionFailure()
                       << "menu pixel " << x << ", " << y << " is " << got << " instead of " << wanted;
        }
    }
    return ::testing::AssertionSuccess();
}

// True for an empty vector as well, which the file name test meets when a name fills its whole
// box.
bool all_are(const std::vector<std::uint8_t>& bytes, std::uint8_t colour) {
    return std::all_of(bytes.begin(), bytes.end(), [colour](std::uint8_t b) { return b == colour; });
}

TEST_F(ProgramTest, StartUpDrawsTheMenuBitmapTheColourBoxAndTheStatusLine) {
    start();
    const int top = menu_bar().menu_top, row = menu_bar().status_row;
    const auto& c = colour::menu_colours();
    // Dark is 25 and light is 7 here; the test of new menu colours starts from these values and
    // exchanges them.
    ASSERT_EQ((std::array<int, 4>{c.menu_black, c.menu_dark, c.menu_light, c.menu_white}),
              (std::array<int, 4>{0, 25, 7, 15}));
    EXPECT_TRUE(menu_shows_bitmap(skin().menu_bitmap));
    // Back colour 0 around the fore colour 15.
    for (int y = 1; y <= 7; ++y) {
        for (int x = 237; x <= 252; ++x) {
            // The fore colour covers x 241 to 248 and y 2 to 6, which leaves a frame of the back
            // colour four pixels wide at the sides and one pixel high above and below.
            const bool inner = x >= 241 && x <= 248 && y >= 2 && y <= 6;
            EXPECT_EQ(screen(x, top + y), inner ? 15 : 0) << x << ", " << y;
        }
    }
    // The mouse is over the picture at (320, 240).
    EXPECT_TRUE(shows_text(18, row, "X: 320   Y: 240         "));
    EXPECT_TRUE(all_are(screen_rect(254, row - 1, 640 - 254, 1), c.menu_light));
    // The blank part ends at 544 because the 12 characters of "Untitled.png" take 96 of the 640
    // columns.
    EXPECT_TRUE(all_are(screen_rect(254, row, 544 - 254, 8), c.menu_light));
    EXPECT_TRUE(shows_text(544, row, "Untitled.png"));
}

TEST_F(ProgramTest, NewMenuColoursAreTranslatedInTheMenuBitmapWithoutMergingAny) {
    start();
    const platform::RgbColour black{0, 0, 0}, dark{108, 108, 108}, light{168, 168, 168}, white{255, 255, 255};
    model::Palette exchanged;  // dark and light change places
    exchanged.fill({200, 0, 0});
    exchanged[0] = black;
    exchanged[7] = dark;
    exchanged[25] = light;
    exchanged[15] = white;
    model::Palette elsewhere;
    elsewhere.fill({200, 0, 200});
    elsewhere[40] = black;
    elsewhere[41] = dark;
    elsewhere[42] = light;
    elsewhere[43] = white;
    struct Step {
        const char* name;
        model::Palette palette;
        std::array<std::uint8_t, 5> colours;  // black, dark, light, white, fifth
    };
    // The fifth value in these steps is the lowest index that none of the other four uses: 1 while
    // black sits at 0, and 0 once the four have moved to 40 to 43.
    const Step steps[] = {
        {"dark and light exchanged", exchanged, {0, 7, 25, 15, 1}},
        {"all elsewhere", elsewhere, {40, 41, 42, 43, 0}},
        {"back to the skin's palette", model::editing().default_palette, {0, 25, 7, 15, 1}},
    };
    const Bitmap at_start = skin().menu_bitmap;
    // Both colours must occur in the bitmap, or exchanging them would prove nothing.
    ASSERT_GT(std::count(at_start.begin(), at_start.end(), 7), 0);
    ASSERT_GT(std::count(at_start.begin(), at_start.end(), 25), 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        colour::MenuColours& m = colour::menu_colours();
        // A copy, because m is a reference and shows the new colours once select_menu_colours has
        // run.
        const std::array<std::uint8_t, 5> old{m.menu_black, m.menu_dark, m.menu_light, m.menu_white,
                                              m.menu_transparent};
        // The table starts as the identity, so pixels of other colours keep their value.
        // Translating through it changes both colours at once: 25 becomes 7 and 7 becomes 25.
        // Replacing 25 by 7 first and then 7 by 25 would leave both as 25.
        std::array<std::uint8_t, 256> translate{};
        for (int i = 0; i < 256; ++i) translate[i] = static_cast<std::uint8_t>(i);
        for (std::size_t k = 0; k < 5; ++k) translate[old[k]] = step.colours[k];
        // Taken before the colours change. A step starts from the bitmap as the previous step left
        // it, which is why the table is keyed by the old colours and not by those at start-up.
        Bitmap expected = skin().menu_bitmap;
        for (std::uint8_t& p : expected) p = translate[p];

        model::editing().main_palette = step.palette;
        EXPECT_TRUE(select_menu_colours(step.palette));
        EXPECT_EQ((std::array<std::uint8_t, 5>{m.menu_black, m.menu_dark, m.menu_light, m.menu_white,
                                               m.menu_transparent}),
                  step.colours);
        draw_menu();
        EXPECT_TRUE(menu_shows_bitmap(expected));
        EXPECT_TRUE(shows_text(18, menu_bar().status_row, "X: 320   Y: 240         "));
        EXPECT_EQ(screen(254, menu_bar().menu_top), m.menu_black);
    }
    // Two colours merged in an earlier step could not be told apart again, so the return to the
    // first palette would show the loss here.
    EXPECT_TRUE(skin().menu_bitmap == at_start) << "a round trip of the menu colours changed the bitmap";
}

TEST_F(ProgramTest, WhileTheMenuBarIsHiddenItsDrawingChangesNothingOnScreen) {
    start();
    app::toggle_menu_bar();
    ASSERT_FALSE(menu_bar().menu_visible);
    ASSERT_EQ(menu_bar().menu_top, 480);
    // Taken after the toggle, so what the toggle itself redraws does not count as a change.
    const std::vector<std::uint8_t> before = screen_rect(0, 0, 640, 480);
    draw_menu();
    draw_palette();
    draw_colour_box();
    draw_palette_marker(colour::menu_colours().menu_black);
    show_file_name();
    show_coordinates();
    draw_button_sprite(model::freehand_button, 1);
    draw_paintbrush_icon();
    // Counted from a menu_top of 480, a y of -5 would be row 475, inside the compared area.
    // Clipping at the bottom of the screen would therefore not be enough to keep this pixel away.
    put_menu_pixel(3, -5, 99);
    EXPECT_TRUE(screen_rect(0, 0, 640, 480) == before);
    // The picture fills the whole screen now.
    EXPECT_EQ(view().limit_bottom, 479);
}

struct StripCase {
    const char* name;
    int mode;
    // When true, cells are 7 by 3 with a black gap of one pixel between them; when false, they are
    // 8 by 4 and touch.
    bool separate_colours;
    int fore;
    int right_scrolls;  // clicks on "Scroll pal. right" after the strip follows the fore colour
    int offset;         // the first colour shown
    int cells;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StripCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

// ProgramTest already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class PaletteStripTest : public ProgramTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(PaletteStripTest, ShowsItsCellsAndMarksTheForeColour) {
    const StripCase& c = GetParam();
    start();
    settings::settings().separate_colors = c.separate_colours;
    model::editing().fore_colour = static_cast<std::uint8_t>(c.fore);
    if (c.mode != default_video_mode) {
        ASSERT_TRUE(switch_video_mode(c.mode));
    }
    scroll_palette_to_fore();
    draw_menu();
    // No draw_menu follows, so the pixel comparison also requires the scrolling to redraw the
    // strip. One click moves it by a column of 8 colours, and with 64 cells the offset stops at
    // 256 - 64 = 192.
    for (int i = 0; i < c.right_scrolls; ++i) app::scroll_palette_right();
    ASSERT_EQ(menu_bar().palette_offset, c.offset);
    ASSERT_EQ(menu_bar().palette_cells, c.cells);

    const int width = platform::display().screen_width, top = menu_bar().menu_top;
    const auto& m = colour::menu_colours();
    // The strip as it should be: black, the cells, then the marker.
    const int strip_width = width - 254;
    std::vector<std::uint8_t> wanted(static_cast<std::size_t>(strip_width) * 35, m.menu_black);
    // Takes screen coordinates and stores them row by row, with (254, top) as element 0.
    const auto put = [&](int x, int y, std::uint8_t colour) {
        wanted[static_cast<std::size_t>(y - top) * strip_width + (x - 254)] = colour;
    };
    const int cell_width = c.separate_colours ? 7 : 8, cell_height = c.separate_colours ? 3 : 4;
    // Colours run down columns of eight. With offset 0, colour 100 is in column 12, row 4, so its
    // cell starts at x 255 + 96 = 351 and y top + 2 + 16 = top + 18.
    for (int i = 0; i < c.cells; ++i)
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < cell_width; ++x)
                put(255 + 8 * (i / 8) + x, top + 2 + 4 * (i % 8) + y, static_cast<std::uint8_t>(c.offset + i));
    const int k = c.fore - c.offset;
    // A fore colour outside the shown range gets no marker: 3 with offset 8 gives k = -5. Colour
    // 200 with offset 144 gives k = 56, the top cell of the last of eight columns.
    if (k >= 0 && k < c.cells) {
        const int left = 254 + 8 * (k / 8), upper = top + 1 + 4 * (k % 8);
        for (int x = left; x <= left + 8; ++x)
            for (int y = upper; y <= upper + 4; ++y) {
                // With gaps, this 9 by 5 outline runs just outside the 7 by 3 cell, so the colour
                // stays fully visible.
                const bool ring = x == left || x == left + 8 || y == upper || y == upper + 4;
                if (c.separate_colours && ring) put(x, y, m.menu_white);
                // Without gaps there is no room around the cell, so the marker covers the cell's
                // own edge and leaves 6 by 2 pixels of colour. White and black alternate: for
                // colour 3 at offset 0 the corner (255, top + 14) sums to 269, which is odd and so
                // white.
                const bool inner_ring = x > left && y > upper && (x == left + 1 || x == left + 8 || y == upper + 1 ||
                                                                  y == upper + 4);
                if (!c.separate_colours && inner_ring)
                    put(x, y, (x + y - top) % 2 != 0 ? m.menu_white : m.menu_black);
            }
    }
    const std::vector<std::uint8_t> shown = screen_rect(254, top, strip_width, 35);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        ASSERT_EQ(int{shown[i]}, int{wanted[i]})
            << "strip pixel " << 254 + static_cast<int>(i) % strip_width << ", " << static_cast<int>(i) / strip_width;
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Menu, PaletteStripTest,
    ::testing::Values(StripCase{"AllColoursAt640", default_video_mode, true, 15, 0, 0, 256},
                      StripCase{"AllColoursAt640WithoutGaps", default_video_mode, false, 100, 0, 0, 256},
                      StripCase{"SixtyFourAt320AroundAHighForeColour", 0, true, 200, 0, 144, 64},
                      StripCase{"SixtyFourAt320WithoutGaps", 0, false, 3, 0, 0, 64},
                      StripCase{"ForeColourScrolledOutOfView", 0, true, 3, 1, 8, 64},
                      StripCase{"AtTheLastColoursScrollingRightStops", 0, false, 255, 2, 192, 64}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(StatusNumbers, AreRightAlignedAndKeepTheirLowestDigits) {
    struct Case {
        int value, width;
        const char* text;
    };
    // A number too long for its width loses its leading digits, so 12345 in four places reads 2345
    // and the text keeps its length.
    const Case cases[] = {{5, 4, "   5"},     {1234, 4, "1234"}, {0, 4, "   0"},
                          {12345, 4, "2345"}, {7, 3, "  7"},     {100, 3, "100"}};
    for (const Case& c : cases) EXPECT_EQ(right_aligned(c.value, c.width), c.text) << c.value;
}

TEST_F(ProgramTest, TheStatusLineShowsThePictureCoordinatesUnderTheMouse) {
    start();
    ASSERT_TRUE(pages::new_main_page(true, 1600, 1200));
    view().scroll_x = 900;
    compute_limits();
    redraw_views();
    // The page is 1600 pixels wide, and screen column 334 plus the scroll of 900 is picture column
    // 1234, so this is the pixel under the mouse at (334, 5).
    model::editing().main_pixels[5 * 1600 + 1234] = 77;
    const int top = menu_bar().menu_top, row = menu_bar().status_row;
    backend().move_mouse(70, top + 3);  // over "Empty rectangles"
    backend().end_batch();
    backend().move_mouse(334, 5);
    backend().end_batch();
    run_until_script_ends();
    EXPECT_TRUE(testing::status_area_shows("X:1234   Y:   5"));

    // The pipette also shows the colour there, and a swatch of it.
    model::editing().quit_requested = false;
    tools::start_operation(16);
    // The mouse still stands at (334, 5) from the first run; going over the menu makes the return
    // to that point a real movement.
    backend().move_mouse(70, top + 3);
    backend().end_batch();
    backend().move_mouse(334, 5);
    backend().end_batch();
    run_until_script_ends();
    EXPECT_TRUE(shows_text(18, row, "X:1234   Y:   5   ("));
    // The 19 characters up to the bracket end at 18 + 19 * 8 = 170. The swatch takes the place of
    // one character there, and the colour number, three places wide, follows at 178.
    EXPECT_TRUE(all_are(screen_rect(170, row, 8, 8), 77));
    EXPECT_TRUE(shows_text(178, row, " 77)"));
}

TEST_F(ProgramTest, TheFileNameEndsAtTheRightEdgeAndALongOneKeepsItsEnd) {
    struct Case {
        int mode;
        const char* name;
        const char* shown;
        int box_left;
    };
    // At 640 pixels the name has room for 22 characters, at 320 for 12; a longer one loses its
    // beginning, which keeps the extension in view.
    const Case cases[] = {
        {default_video_mode, "Untitled.png", "Untitled.png", 458},
        {default_video_mode, "a_very_long_picture_name_indeed.png", "icture_name_indeed.png", 458},
        {default_video_mode, "exactly_twenty_two.png", "exactly_twenty_two.png", 458},
        {0, "Untitled.png", "Untitled.png", 224},
        {0, "longer_than_twelve.png", "n_twelve.png", 224},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode != video_modes().current_video_mode) {
            ASSERT_TRUE(switch_video_mode(c.mode));
            draw_menu();
        }
        model::editing().main_file_name = c.name;
        show_file_name();
        const int width = platform::display().screen_width, row = menu_bar().status_row;
        const int x = width - 8 * static_cast<int>(std::string(c.shown).size());
        EXPECT_TRUE(shows_text(x, row, c.shown));
        // The box is cleared in front of the name. A 22 character name starts at 640 - 176 = 464,
        // six pixels after the left edge at 458; at 320 a 12 character name starts at 224, exactly
        // on the edge, and nothing is left to check.
        EXPECT_TRUE(all_are(screen_rect(c.box_left, row, x - c.box_left, 8), colour::menu_colours().menu_light));
    }
}

}  // namespace
}  // namespace kelvra::display
