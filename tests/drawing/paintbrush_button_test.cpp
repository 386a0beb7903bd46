// The paintbrush button's right click: the brush becomes a one-colour paintbrush.
#include <gtest/gtest.h>

#include <memory>

#include "core/editing_state.h"
#include "core/menu_buttons.h"
#include "core/operation_engine.h"
#include "core/operation_numbers.h"
#include "drawing/operation_fixture.h"

namespace kelvra::drawing {
namespace {

using core::paintbrush_button;

using PaintbrushButtonTest = OperationTest;

TEST_F(PaintbrushButtonTest, ARightClickPaintsWithTheBrushShapeInTheButtonsColour) {
    start();
    core::Brush& b = core::editing().brush;
    b.pixels = std::make_unique<std::uint8_t[]>(3);
    b.pixels[0] = 7;
    b.pixels[1] = 0;  // the back colour: transparent
    b.pixels[2] = 8;
    b.width = 3;
    b.height = 1;
    // The handle is the middle pixel, so a stamp at x 100 covers columns 99 to 101, and column 100
    // stays bare because that pixel is 0.
    b.handle_x = 1;
    b.handle_y = 0;
    click_button(paintbrush_button, right_click);
    EXPECT_EQ(core::editing().paintbrush.kind, core::paintbrush_monochrome_brush);
    EXPECT_EQ(core::menu_buttons()[paintbrush_button].pressed, 0);
    // Both points are the same, so the button goes down and up on one spot and a single stamp
    // position is expected.
    drag({{100, 100}, {100, 100}}, left_click);
    EXPECT_EQ(painted(), (PointSet{{99, 100}, {101, 100}}));
    // The brush held 7 and 8 here, yet both pixels come out as 15: the monochrome kind keeps the
    // shape of the brush and drops its colours.
    EXPECT_EQ(pixel(99, 100), 15);
    EXPECT_EQ(pixel(101, 100), 15);
}

TEST_F(PaintbrushButtonTest, WhileFloodFillOrReplaceColourHoldsThePointPaintbrushTheChoiceWaitsInItsSlot) {
    start();
    for (const int operation : {core::flood_fill_operation, core::replace_colour_operation}) {
        SCOPED_TRACE(operation);
        core::EditingState& s = core::editing();
        // Both kinds are set again on each pass. Otherwise the second pass would start with
        // fill_paintbrush_kind already at the monochrome brush, and the last check would hold even
        // if the click did nothing.
        s.paintbrush.kind = core::paintbrush_point;
        s.fill_paintbrush_kind = core::paintbrush_disc;
        core::start_operation(operation);
        click_button(paintbrush_button, right_click);
        EXPECT_EQ(s.paintbrush.kind, core::paintbrush_point);
        EXPECT_EQ(s.fill_paintbrush_kind, core::paintbrush_monochrome_brush);
    }
}

// The paintbrush button pops the pipette out first: the pipette gives the kind back, and the
// choice then goes to the paintbrush itself.
TEST_F(PaintbrushButtonTest, ARightClickDuringThePipetteLeavesItAndChangesThePaintbrush) {
    start();
    core::EditingState& s = core::editing();
    s.paintbrush.kind = core::paintbrush_disc;
    click_button(core::pipette_button, left_click);
    ASSERT_EQ(s.current_operation, core::pipette_operation);
    // The pipette has to have swapped the disc for the point by now, or the rest would not show
    // that its own kind is given up before the new choice is stored.
    ASSERT_EQ(s.paintbrush.kind, core::paintbrush_point);
    click_button(paintbrush_button, right_click);
    EXPECT_NE(s.current_operation, core::pipette_operation);
    EXPECT_EQ(core::menu_buttons()[core::pipette_button].pressed, 0);
    // Neither the disc that the pipette gives back nor its own point may remain. If the choice
    // were stored before the pipette left, the returning disc would overwrite it.
    EXPECT_EQ(s.paintbrush.kind, core::paintbrush_monochrome_brush);
}

}  // namespace
}  // namespace kelvra::drawing
