// The primitives handed the drawing pipeline itself: the per-pixel rule and the paintbrush stamp,
// and the flood fill the Fill tool runs.
#include <gtest/gtest.h>

#include "display/drawing_limits.h"
#include "drawing/drawing_limits.h"
#include "drawing/flood_fill.h"
#include "drawing/lines.h"
#include "drawing/shapes.h"
#include "effects/drawing_modes.h"
#include "effects/plot_with_effects.h"
#include "effects/small_picture.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"

namespace kelvra::tools {
namespace {

// Hands the drawing primitives the program's own per-pixel functions and compares a tiny picture,
// written as rows of colours, with the result. The fill starts at (0, 0) and spreads sideways and
// up or down through colour 1, so the right-hand column, cut off by the 2s, keeps its 1s. With
// colour 1 stencilled the region is still found and backed up, but no pixel changes.
TEST(FillPipeline, AFloodFillOfAStencilledColourLeavesThePictureAlone) {
    for (const bool stencil : {true, false}) {
        testing::SmallPicture picture(4, 3, {1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 2, 1});
        effects::DrawingModes& modes = effects::drawing_modes();
        modes.stencil_on = stencil;
        modes.stencil_table[1] = 1;
        drawing::FillRegion region;
        int backups = 0;
        const model::EditingState& s = model::editing();
        EXPECT_EQ(drawing::flood_fill(
                      s.main_pixels, s.main_width, s.main_height, display::drawing_limits(), 0, 0, 7, region,
                      [&] { return ++backups > 0; }, effects::plot_with_effects),
                  drawing::FillSearch::found);
        EXPECT_EQ(backups, 1) << "the backup is made either way";
        EXPECT_EQ(picture.text(), stencil ? "1 1 2 1/1 2 2 1/1 1 2 1" : "7 7 2 1/7 2 2 1/7 7 2 1");
    }
}

TEST(FillPipeline, ShapesPaintThroughTheRuleAndTheStamp) {
    testing::SmallPicture picture(5, 3);
    effects::drawing_modes().stencil_on = true;
    effects::drawing_modes().stencil_table[4] = 1;
    picture.at(2, 1) = 4;
    // The rectangle covers the whole picture, yet the stencilled 4 in the middle survives, because
    // each pixel goes through plot_with_effects.
    drawing::fill_rectangle(0, 0, 4, 2, 3, display::drawing_limits(), effects::plot_with_effects);
    EXPECT_EQ(picture.text(), "3 3 3 3 3/3 3 4 3 3/3 3 3 3 3");
    effects::drawing_modes().stencil_on = false;
    model::editing().paintbrush.mask[0] = 1;  // a single pixel
    // The line stamps x = 1 to 4 and leaves (0, 1) at 3. With the stencil now off, the 4 is
    // painted over.
    drawing::draw_line(0, 1, 4, 1, 9, effects::stamp_paintbrush);  // the start point is the caller's
    EXPECT_EQ(picture.text(), "3 3 3 3 3/3 9 9 9 9/3 3 3 3 3");
}

}  // namespace
}  // namespace kelvra::tools
