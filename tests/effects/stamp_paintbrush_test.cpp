// Stamping each kind of paintbrush, the tests that refuse pixels, Smear, and the drawing limits.
#include <gtest/gtest.h>

#include "display/cursor.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "effects/plot_with_effects.h"
#include "effects/small_picture.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "support/program_fixture.h"

namespace kelvra::effects {
namespace {

using testing::SmallPicture;

// Call it after constructing a SmallPicture, whose constructor resets the editing state.
void use_paintbrush(std::uint8_t kind, int width, int height) {
    model::editing().paintbrush.kind = kind;
    model::set_paintbrush_size(width, height);
}

// The 5 x 5 disc centred on (3, 3) spans columns and rows 1 to 5; only the four corners of that
// square stay 0.
TEST(StampPaintbrush, PaintsTheSetCellsOfADiscAroundItsCentre) {
    SmallPicture picture(7, 6);
    use_paintbrush(model::paintbrush_disc, 5, 5);
    begin_stroke(platform::MouseButton::left);
    stamp_paintbrush(3, 3, 9);
    EXPECT_EQ(picture.text(),
              "0 0 0 0 0 0 0/0 0 9 9 9 0 0/0 9 9 9 9 9 0/0 9 9 9 9 9 0/0 9 9 9 9 9 0/0 0 9 9 9 0 0");
}

TEST(StampPaintbrush, PaintsTheBrushByKindAndStrokeButton) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        platform::MouseButton button;
        const char* painted;
    };
    // The brush 1 0 / 2 3 with its handle at (1, 1); back colour 0 is transparent.
    const Case cases[] = {
        {"colour brush, left", model::paintbrush_colour_brush, platform::MouseButton::left, "4 4 4/4 1 4/4 2 3"},
        {"colour brush, right: a silhouette", model::paintbrush_colour_brush, platform::MouseButton::right, "4 4 4/4 9 4/4 9 9"},
        {"monochrome brush", model::paintbrush_monochrome_brush, platform::MouseButton::left, "4 4 4/4 9 4/4 9 9"},
        {"point", model::paintbrush_point, platform::MouseButton::left, "4 4 4/4 4 4/4 4 4"},
    };
    // A new picture for each case resets the modes and the paintbrush, so no case inherits from
    // the one before.
    for (const Case& c : cases) {
        SmallPicture picture(3, 3, std::vector<int>(9, 4));
        picture.set_brush(2, 2, {1, 0, 2, 3});
        // Has to follow set_brush, which zeroes the handle. Stamped at (2, 2), the brush then has
        // its top left cell at (1, 1), and its 0 falls on (2, 1), where the 4 survives.
        model::editing().brush.handle_x = model::editing().brush.handle_y = 1;
        model::editing().paintbrush.kind = c.kind;
        begin_stroke(c.button);
        stamp_paintbrush(2, 2, 9);
        EXPECT_EQ(picture.text(), c.painted) << c.name;
    }
}

TEST(StampPaintbrush, IsCutToTheDrawingLimitsOnAllFourSides) {
    // A 5 x 5 page whose visible part is the inner 3 x 3; 3 x 3 squares stamped on each corner of
    // it and beyond the page reach no pixel outside.
    SmallPicture picture(5, 5);
    display::View& v = display::view();
    // The limits lie one pixel inside the page, so paint that leaks past them lands in the outer
    // ring and shows up in the text.
    v.limit_left = v.limit_top = 1;
    v.limit_right = v.limit_bottom = 3;
    use_paintbrush(model::paintbrush_square, 3, 3);
    begin_stroke(platform::MouseButton::left);
    // The square at (0, 0) covers -1 to 1 both ways, of which only (1, 1) is within the limits;
    // the other three corners likewise keep one pixel each. The last four squares miss the limits
    // altogether: at (-3, 2) the columns are -4 to -2.
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}, {-3, 2}, {7, 2}, {2, -3}, {2, 7}})
        stamp_paintbrush(x, y, 9);
    EXPECT_EQ(picture.text(), "0 0 0 0 0/0 9 0 9 0/0 0 0 0 0/0 9 0 9 0/0 0 0 0 0");
    // Single pixels obey the same limits: the four just outside, one on each side, are refused,
    // and the 8 in the middle is painted.
    plot_with_effects(0, 2, 9);
    plot_with_effects(4, 2, 9);
    plot_with_effects(2, 0, 9);
    plot_with_effects(2, 4, 9);
    plot_with_effects(2, 2, 8);
    EXPECT_EQ(picture.text(), "0 0 0 0 0/0 9 0 9 0/0 0 8 0 0/0 9 0 9 0/0 0 0 0 0");
}

// The stencil judges the colour a pixel holds now, not the one it had when the stroke began. Pixel
// 0 starts as 1 and takes the 5, which then shields it from the 9; pixel 1 was 5 from the start,
// and pixel 2 is still 1 and gets painted.
TEST(Stencil, ProtectsPixelsPaintedToATaggedColourEarlierInTheStroke) {
    SmallPicture picture(3, 1, {1, 5, 1});
    drawing_modes().stencil_table[5] = 1;
    drawing_modes().stencil_on = true;
    begin_stroke(platform::MouseButton::left);
    plot_with_effects(0, 0, 5);
    for (int x = 0; x < 3; ++x) plot_with_effects(x, 0, 9);
    EXPECT_EQ(picture.text(), "5 5 9");
}

TEST(Mask, ReadsTheSparePageAndNothingBeyondIt) {
    // The spare page is 2 x 1 and entirely tagged: it protects only the two pixels it covers.
    SmallPicture picture(3, 2);
    picture.set_spare(2, 1, {3, 3});
    drawing_modes().mask_table[3] = 1;
    drawing_modes().mask_on = true;
    use_paintbrush(model::paintbrush_square, 3, 2);
    begin_stroke(platform::MouseButton::left);
    // With an even height of 2 the stamp covers rows 0 and 1 here, thus the whole page. The mask
    // keeps (0, 0) and (1, 0); (2, 0) and the lower row have no spare pixel over them and are
    // painted.
    stamp_paintbrush(1, 1, 9);
    EXPECT_EQ(picture.text(), "0 0 9/9 9 9");
}

// The first stamp only picks up the 1 2 3 under columns 0 to 2. The second puts them down on
// columns 1 to 3, which turns 1 2 3 4 into 1 1 2 3.
TEST(Smear, TheFirstStampOfAStrokeChangesNothing) {
    SmallPicture picture(4, 1, {1, 2, 3, 4});
    use_paintbrush(model::paintbrush_horizontal_bar, 3, 1);
    set_colour_effect(ColourMode::smear, true);
    begin_stroke(platform::MouseButton::left);
    stamp_paintbrush(1, 0, 9);
    EXPECT_EQ(picture.text(), "1 2 3 4");
    // Moved one to the right, the bar puts down what lay under it: only the cells that overlap
    // the previous stamp are painted.
    stamp_paintbrush(2, 0, 9);
    EXPECT_EQ(picture.text(), "1 1 2 3");
}

// Here even the first stamp paints, with no colours picked up beforehand. The page starts without
// a 0, so each 0 in the result comes from the stamp.
TEST(Smear, ARightButtonStrokePaintsTheGivenColour) {
    SmallPicture picture(3, 1, {1, 2, 3});
    use_paintbrush(model::paintbrush_horizontal_bar, 3, 1);
    set_colour_effect(ColourMode::smear, true);
    begin_stroke(platform::MouseButton::right);
    stamp_paintbrush(1, 0, 0);
    EXPECT_EQ(picture.text(), "0 0 0");
}

// The first stamp picks up 200 and the second lays it over 100. As palette entry i is the grey i,
// the colour halfway between them is entry 150 itself, and the expected number can be read as a
// brightness.
TEST(Smear, BlendsTheSmearedColourWithTransparencyOn) {
    SmallPicture picture(2, 1, {200, 100});
    set_colour_effect(ColourMode::transparency, true);
    set_colour_effect(ColourMode::smear, true);
    // This test does not call use_paintbrush, so it sets the one mask cell it needs by hand.
    model::editing().paintbrush.mask[0] = 1;
    begin_stroke(platform::MouseButton::left);
    stamp_paintbrush(0, 0, 9);
    stamp_paintbrush(1, 0, 9);
    EXPECT_EQ(picture.text(), "200 150");
}

// Runs the started program, because these tests read pixels back from the screen, which
// SmallPicture does without.
class StampOnScreenTest : public testing::ProgramTest {};

TEST_F(StampOnScreenTest, ShowsWhatItPaintsInTheMainViewAndTheMagnifier) {
    start();
    const model::EditingState& s = model::editing();
    display::View& v = display::view();
    display::hide_cursor_and_preview();
    display::magnifier_on_at(100, 100);
    // Counted from the magnifier's scroll position, so that the stamp falls within the magnified
    // area. The 3 x 3 square reaches px + 1; px + 2 is the first column left alone.
    const int px = v.magnifier_scroll_x + 2, py = v.magnifier_scroll_y + 3;
    use_paintbrush(model::paintbrush_square, 3, 3);
    begin_stroke(platform::MouseButton::left);
    stamp_paintbrush(px, py, 9);
    EXPECT_EQ(s.main_pixels[py * s.main_width + px + 1], 9);
    EXPECT_EQ(screen(px + 1 - v.scroll_x, py - v.scroll_y), 9);
    EXPECT_EQ(screen(px + 2 - v.scroll_x, py - v.scroll_y), 0);
    // The magnifier shows a page pixel as a block of zoom x zoom screen pixels. This is the top
    // left of the block for (px + 1, py + 1), the square's last corner, so adding zoom - 1 stays
    // in the block and adding zoom enters the unpainted one diagonally next to it.
    const int column = v.magnifier_x + (px + 1 - v.magnifier_scroll_x) * v.zoom;
    const int row = (py + 1 - v.magnifier_scroll_y) * v.zoom;
    EXPECT_EQ(screen(column, row), 9);
    EXPECT_EQ(screen(column + v.zoom - 1, row + v.zoom - 1), 9);
    EXPECT_EQ(screen(column + v.zoom, row + v.zoom), 0);
    display::show_cursor();
}

TEST_F(StampOnScreenTest, ALargeDiscAtTheEdgeOfTheViewShowsExactlyThePage) {
    start();
    model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    // The values run from 0 to 6, so a 9 found later can only come from the stamp, and neighbours
    // in a row differ, which exposes a shifted redraw. Writing to the page directly bypasses the
    // screen, hence the redraw below.
    for (int i = 0; i < s.main_width * s.main_height; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i % 7);
    display::redraw_views();
    use_paintbrush(model::paintbrush_sieved_disc, 127, 127);
    begin_stroke(platform::MouseButton::left);
    // The disc reaches 63 pixels each way from its centre, so it is cut at the left and top,
    // leaving columns 0 to 93 and rows 0 to 103.
    stamp_paintbrush(30, 40, 9);
    const display::View& v = display::view();
    int painted = 0;
    for (int y = 0; y <= v.limit_bottom; ++y)
        for (int x = 0; x <= v.limit_right; ++x) {
            const std::uint8_t pixel = s.main_pixels[y * s.main_width + x];
            painted += pixel == 9;
            ASSERT_EQ(screen(x, y), pixel) << x << ", " << y;
        }
    // Every other cell of the disc's part inside the picture.
    EXPECT_GT(painted, 3000);
    // The centre is painted and its right neighbour is not, which shows the gaps of the sieved
    // disc.
    EXPECT_EQ(s.main_pixels[40 * s.main_width + 30], 9);
    EXPECT_NE(s.main_pixels[40 * s.main_width + 31], 9);
    display::show_cursor();
}

}  // namespace
}  // namespace kelvra::effects
