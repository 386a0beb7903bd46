// Flood fill and replace colour through their button and a click on the picture.
#include <gtest/gtest.h>

#include "display/view.h"
#include "drawing/drawing_limits.h"
#include "effects/colour_effects.h"
#include "effects/drawing_modes.h"
#include "tool_fixture.h"

namespace kelvra::tools {
namespace {

using testing::ExpectedPicture;

// Runs flood fill and colour replacement as the user does: pixels are set up directly, the tool is
// chosen by button or shortcut, and a click sets it off. The results are compared with a picture
// built by hand and with the number of history pages, since a fill may change nothing and still
// make a backup. Flood fill stops at the limits of the view, while replacing a colour reaches the
// whole picture.
constexpr int fill_button = 6;
constexpr int empty_rectangles = 9;
constexpr int undo = 30;

class FillOperationsTest : public testing::ToolTest {
protected:
    // Writes to the picture's memory only, at row y times the width plus x. The coordinates must
    // lie inside the picture, and the screen is not updated, so the tests call redraw() after
    // their last set().
    void set(int x, int y, std::uint8_t colour) {
        model::EditingState& s = model::editing();
        s.main_pixels[static_cast<std::size_t>(y * s.main_width + x)] = colour;
    }
    // An outline of colour 9 around (left, top) .. (right, bottom).
    void outline(int left, int top, int right, int bottom) {
        for (int x = left; x <= right; ++x) set(x, top, 9), set(x, bottom, 9);
        for (int y = top; y <= bottom; ++y) set(left, y, 9), set(right, y, 9);
    }
};

TEST_F(FillOperationsTest, FillsTheInsideOfAnOutlineWithoutPassingDiagonally) {
    start();
    outline(50, 40, 90, 70);
    set(50, 40, 0);  // the inside touches the outside only corner to corner there
    redraw();
    const auto before = page_pixels();
    choose(fill_button);
    run();
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_point);
    click(70, 55);
    run();
    ExpectedPicture want = expected();
    want.pixels = before;
    // Just the inside turns to 15, columns 51 to 89 and rows 41 to 69. A fill that stepped
    // diagonally would go from (51, 41) through the gap at (50, 40) and flood the outside.
    for (int y = 41; y <= 69; ++y)
        for (int x = 51; x <= 89; ++x) want(x, y, 15);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
    EXPECT_TRUE(model::editing().main_modified);
    choose(undo);
    run();
    EXPECT_EQ(page_pixels(), before);
    choose(empty_rectangles);
    run();
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_disc) << "leaving the fill gives the paintbrush back";
}

TEST_F(FillOperationsTest, ARegionReachingTheEdgesOfTheViewFillsThemAndStopsThere) {
    start();
    const display::View& v = display::view();
    // Without picture rows below the view's limit there would be no row limit_bottom + 1 to show
    // that the fill stopped.
    ASSERT_LT(v.limit_bottom, model::editing().main_height - 1) << "the menu bar hides the last rows";
    choose(fill_button);
    click(600, 400);
    run();
    for (const auto& [x, y, colour] : {std::tuple{v.limit_right, v.limit_bottom, 15}, std::tuple{0, 0, 15},
                                       std::tuple{v.limit_right, v.limit_bottom + 1, 0}}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(page(x, y), colour);
    }
}

TEST_F(FillOperationsTest, AStencilledSeedColourChangesNothingButMakesABackup) {
    start();
    effects::DrawingModes& modes = effects::drawing_modes();
    modes.stencil_on = true;
    // Colour 0 is the colour under the click, so protecting it shields the region the fill finds.
    modes.stencil_table[0] = 1;
    const auto before = page_pixels();
    const int pages = history_pages();
    choose(fill_button);
    click(100, 100);
    run();
    EXPECT_EQ(page_pixels(), before);
    EXPECT_EQ(history_pages(), pages + 1);
}

TEST_F(FillOperationsTest, ASeedOutsideTheVisibleAreaDoesNothing) {
    start();
    // The magnifier shows rows that the menu bar hides in the main view.
    display::View& v = display::view();
    display::hide_cursor_and_preview();
    display::magnifier_on_at(100, 400);
    // Scrolls the magnifier to the picture's last rows. The limits are computed afterwards because
    // they are to match the view as it now stands.
    v.magnifier_scroll_y = model::editing().main_height - v.magnifier_height;
    display::compute_limits();
    redraw();
    // Ten rows below the limit, yet visible in the magnifier: a pixel that can be clicked but lies
    // outside the area a fill may touch.
    const int px = v.magnifier_scroll_x + 5, py = v.limit_bottom + 10;
    ASSERT_GT(py, v.limit_bottom);
    const auto before = page_pixels();
    const int pages = history_pages();
    choose(fill_button);
    // Turns the picture position back into a screen position. Each picture pixel takes zoom screen
    // pixels, so px, 5 past the scroll, lies 5 * zoom right of magnifier_x.
    click(v.magnifier_x + (px - v.magnifier_scroll_x) * v.zoom, (py - v.magnifier_scroll_y) * v.zoom);
    run();
    // Proves that the click reached the intended pixel, so the unchanged picture is not due to a
    // missed click.
    EXPECT_EQ(model::editing().paintbrush_y, py);
    EXPECT_EQ(page_pixels(), before);
    // No backup this time, unlike a fill held back by the stencil.
    EXPECT_EQ(history_pages(), pages);
}

// The fill smooths every pixel from the picture as it was, not from the pixels it has just
// painted, with or without pages of history to read it from.
void expect_fill_reads_the_picture_before_it(const std::vector<std::uint8_t>& before) {
    effects::EffectContext context = effects::current_effect_context();
    // The expected colours are computed from the saved picture, whatever the fill itself has read.
    context.source = before.data();
    for (int y = 31; y <= 39; ++y)
        for (int x = 31; x <= 49; ++x) {
            const std::uint8_t unpainted = before[static_cast<std::size_t>(y * context.width + x)];
            // The outline and the dots of colour 12 were not part of the filled region, so they
            // are passed over.
            if (unpainted != 0) continue;
            ASSERT_EQ(model::editing().main_pixels[static_cast<std::size_t>(y * context.width + x)],
                      effects::effect_colour(context, x, y, 15))
                << x << ", " << y;
        }
}

class FillEffectSourceTest : public FillOperationsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FillEffectSourceTest, ColourEffectsReadThePictureAsItWasBeforeTheFill) {
    // The settings must be written before start() for the program to begin with this number of
    // undo pages.
    testing::write_settings(program_folder(),
                            std::string("[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n") + GetParam());
    start();
    outline(30, 30, 50, 40);
    // Dots at x = 33, 37, 41, 45 and 49 give the smoothing unequal neighbours, without cutting the
    // region apart.
    for (int x = 33; x < 50; x += 4) set(x, 35, 12);
    redraw();
    effects::DrawingModes& modes = effects::drawing_modes();
    modes.smooth_on = true;
    modes.colour_effect = effects::ColourEffect::smooth;
    // Equal weights make all nine pixels of the neighbourhood count, so reading one that is
    // already filled would alter the result.
    modes.smooth_matrix = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const auto before = page_pixels();
    choose(fill_button);
    click(31, 31);
    run();
    expect_fill_reads_the_picture_before_it(before);
}

INSTANTIATE_TEST_SUITE_P(History, FillEffectSourceTest, ::testing::Values("Undo_pages=8\n", "Undo_pages=0\n"));

TEST_F(FillOperationsTest, ItsShortcutOverThePictureLeavesNoTraceOfTheLargerPaintbrush) {
    // The button is shown pressed with the freehand paintbrush previewed under the cursor; the
    // fill then takes the point paintbrush, and the preview must still go whole.
    start();
    // Larger than the fill's point paintbrush: a preview erased at the size of a point would leave
    // pixels behind.
    model::set_paintbrush_size(7, 7);
    model::menu_buttons()[fill_button].left_shortcut = 'F';
    move(100, 100);
    backend().type_key('F');
    run();
    EXPECT_EQ(model::editing().current_operation, 12);
    EXPECT_TRUE(screen_shows_page());
}

TEST_F(FillOperationsTest, ReplaceColourChangesTheColourUnderThePaintbrushEverywhere) {
    start();
    const int bottom = display::view().limit_bottom;
    // The third pixel lies below the view's limit, where a flood fill would stop; the replacement
    // must reach it as well.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{300, 200}, std::pair{5, bottom + 20}}) set(x, y, 5);
    redraw();
    const auto before = page_pixels();
    choose(fill_button, testing::right_button);
    run();
    EXPECT_EQ(model::editing().current_operation, 13);
    click(300, 200);
    run();
    ExpectedPicture want = expected();
    want.pixels = before;
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{300, 200}, std::pair{5, bottom + 20}}) want(x, y, 15);
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_TRUE(screen_shows_page());
    // The fore colour on itself changes nothing, but still makes a backup.
    const int pages = history_pages();
    // Pixel (10, 10) is already 15 by now, so 15 is replaced with 15.
    click(10, 10);
    run();
    EXPECT_EQ(page_pixels(), want.pixels);
    EXPECT_EQ(history_pages(), pages + 1);
    // Two undos for two backups: the first takes back the click that changed nothing, the second
    // the real replacement.
    choose(undo);
    choose(undo);
    run();
    EXPECT_EQ(page_pixels(), before);
}

}  // namespace
}  // namespace kelvra::tools
