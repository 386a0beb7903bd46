// The paintbrush button's right click: the brush becomes a one-colour paintbrush.
#include <gtest/gtest.h>

#include <memory>

#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "tools/operation_engine.h"
#include "tools/operation_fixture.h"

namespace kelvra::tools {
namespace {

using model::paintbrush_button;

using PaintbrushButtonTest = OperationTest;

TEST_F(PaintbrushButtonTest, ARightClickPaintsWithTheBrushShapeInTheButtonsColour) {
    start();
    model::Brush& b = model::editing().brush;
    // Three bytes for a brush of 3 by 1 pixels; the array must match the width and height set
    // below.
    b.pixels = std::make_unique<std::uint8_t[]>(3);
    b.pixels[0] = 7;
    b.pixels[1] = 0;  // the back colour: transparent
    b.pixels[2] = 8;
    b.width = 3;
    b.height = 1;
    // The handle is the brush pixel that lands on the mouse position, here the transparent middle
    // one.
    b.handle_x = 1;
    b.handle_y = 0;
    click_button(paintbrush_button, right_click);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_monochrome_brush);
    EXPECT_EQ(model::menu_buttons()[paintbrush_button].pressed, 0);
    drag({{100, 100}, {100, 100}}, left_click);
    // With the handle at x 1 the stamp at (100, 100) covers x 99 to 101, and the transparent
    // middle leaves (100, 100) unpainted.
    EXPECT_EQ(painted(), (PointSet{{99, 100}, {101, 100}}));
    // Both pixels are 15 although the brush holds 7 and 8: the paintbrush keeps the shape and
    // drops the colours.
    EXPECT_EQ(pixel(99, 100), 15);
    EXPECT_EQ(pixel(101, 100), 15);
}

TEST_F(PaintbrushButtonTest, WhileFloodFillOrReplaceColourHoldsThePointPaintbrushTheChoiceWaitsInItsSlot) {
    start();
    for (const int operation : {model::flood_fill_operation, model::replace_colour_operation}) {
        SCOPED_TRACE(operation);
        model::EditingState& s = model::editing();
        // Both kinds are set again in each round. The first round leaves the monochrome kind in
        // the slot, and without the reset the second would pass even if the click did nothing.
        s.paintbrush.kind = model::paintbrush_point;
        s.fill_paintbrush_kind = model::paintbrush_disc;
        start_operation(operation);
        click_button(paintbrush_button, right_click);
        EXPECT_EQ(s.paintbrush.kind, model::paintbrush_point);
        EXPECT_EQ(s.fill_paintbrush_kind, model::paintbrush_monochrome_brush);
    }
}

// The paintbrush button pops the pipette out first: the pipette gives the kind back, and the
// choice then goes to the paintbrush itself.
TEST_F(PaintbrushButtonTest, ARightClickDuringThePipetteLeavesItAndChangesThePaintbrush) {
    start();
    model::EditingState& s = model::editing();
    s.paintbrush.kind = model::paintbrush_disc;
    click_button(model::pipette_button, left_click);
    // Asserted so that the checks after the right click cannot pass merely because the pipette was
    // never taken.
    ASSERT_EQ(s.current_operation, model::pipette_operation);
    ASSERT_EQ(s.paintbrush.kind, model::paintbrush_point);
    click_button(paintbrush_button, right_click);
    EXPECT_NE(s.current_operation, model::pipette_operation);
    EXPECT_EQ(model::menu_buttons()[model::pipette_button].pressed, 0);
    EXPECT_EQ(s.paintbrush.kind, model::paintbrush_monochrome_brush);
}

}  // namespace
}  // namespace kelvra::tools
