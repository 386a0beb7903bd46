// The paintbrush button's right click: the brush becomes a one-colour paintbrush.
#include <gtest/gtest.h>

#include <memory>

#include "core/editing_state.h"
#include "core/menu_buttons.h"
#include "core/operation_engine.h"
#include "drawing/operation_fixture.h"

namespace kelvra::drawing {
namespace {

constexpr int paintbrush_button = 0;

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
    b.handle_x = 1;
    b.handle_y = 0;
    click_button(paintbrush_button, right_click);
    EXPECT_EQ(core::editing().paintbrush.kind, core::paintbrush_monochrome_brush);
    EXPECT_EQ(core::menu_buttons()[paintbrush_button].pressed, 0);
    drag({{100, 100}, {100, 100}}, left_click);
    EXPECT_EQ(painted(), (PointSet{{99, 100}, {101, 100}}));
    EXPECT_EQ(pixel(99, 100), 15);
    EXPECT_EQ(pixel(101, 100), 15);
}

TEST_F(PaintbrushButtonTest, WhileFloodFillReplaceColourOrThePipetteHoldsThePointPaintbrushTheChoiceWaitsInItsSlot) {
    start();
    struct Case {
        int operation;
        std::uint8_t core::EditingState::*slot;
    };
    for (const Case& c : {Case{12, &core::EditingState::fill_paintbrush_kind},
                          Case{13, &core::EditingState::fill_paintbrush_kind},
                          Case{16, &core::EditingState::pipette_paintbrush_kind}}) {
        SCOPED_TRACE(c.operation);
        core::EditingState& s = core::editing();
        s.paintbrush.kind = core::paintbrush_point;
        s.*c.slot = core::paintbrush_disc;
        core::start_operation(c.operation);
        click_button(paintbrush_button, right_click);
        EXPECT_EQ(s.paintbrush.kind, core::paintbrush_point);
        EXPECT_EQ(s.*c.slot, core::paintbrush_monochrome_brush);
    }
}

}  // namespace
}  // namespace kelvra::drawing
