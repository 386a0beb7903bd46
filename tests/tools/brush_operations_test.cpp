// Grabbing the brush with a rectangle or a lasso, stretching it and turning it by any angle, as the
// user does it: the buttons pressed and the picture dragged.
#include <gtest/gtest.h>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/page_list.h"
#include "settings/settings.h"
#include "support/brush_fixture.h"
#include "support/screen_reading.h"
#include "tools/vertex_array.h"

namespace kelvra::tools {
namespace {

using testing::brush_text;
using testing::click_at;
using testing::click_menu_button;
using testing::drag;
using testing::set_brush;

// Drives grabbing, stretching and turning the brush from the user's side: a test queues mouse and
// key input on the backend, run() plays it through the program, and the checks compare the brush,
// the picture, the screen and the editing state. What exists only during a drag is read by a
// queue_call placed between two inputs, whose lambda writes to a local that must live until run().
// A finished grab leaves freehand drawing with the brush as its paintbrush, so a test that grabs
// again presses the button again first.
constexpr int brush_grab_button = 16;
constexpr int lasso_button = 17;
constexpr int undo_button = 30;

class BrushGrabTest : public testing::BrushProgramTest {
protected:
    // The brush is the paintbrush of freehand drawing, and the grab button is let go.
    void expect_brush_painting() {
        // Operation 0 is what a grab ends in by default. With auto_discontinuous set it ends in
        // operation 1, so this helper does not fit a test that turns that setting on.
        const model::EditingState& s = model::editing();
        EXPECT_EQ(s.current_operation, 0);
        EXPECT_EQ(s.paintbrush.kind, model::paintbrush_colour_brush);
        EXPECT_FALSE(model::menu_buttons()[brush_grab_button].pressed);
        EXPECT_FALSE(model::menu_buttons()[lasso_button].pressed);
        EXPECT_TRUE(model::menu_buttons()[model::freehand_button].pressed);
    }
};

TEST_F(BrushGrabTest, ARightButtonGrabCutsTheAreaToTheBackColourAndUndoBringsItBack) {
    paint_pattern();
    // The text is taken before the grab, because the right button clears these pixels and the
    // picture could no longer say what the brush should hold.
    const std::string area = picture_text(10, 10, 10, 5);
    // The back colour is set before the grab because the cut area takes it; the row of zeros below
    // depends on it.
    model::editing().back_colour = 0;
    click_menu_button(backend(), brush_grab_button);
    backend().move_mouse(10, 10);
    backend().end_batch();
    backend().press_button(platform::MouseButton::right);
    backend().end_batch();
    backend().move_mouse(19, 14);
    backend().end_batch();
    bool size_shown = false;
    // Queued between the last move and the release, so the status row is read while the rectangle
    // is still being dragged. Both corners count: 19 - 10 + 1 = 10 wide and 14 - 10 + 1 = 5 high.
    backend().queue_call([&] {
        const int row = display::menu_bar().status_row;
        size_shown = testing::shows_text(18, row, "\x1D:  10   \x12:   5");
    });
    backend().release_button(platform::MouseButton::right);
    backend().end_batch();
    run();
    EXPECT_TRUE(size_shown);
    EXPECT_EQ(brush_text(), area);
    // The handle is the middle by integer division: 10 / 2 = 5 across and 5 / 2 = 2 down.
    EXPECT_EQ(model::editing().brush.handle_x, 5);
    EXPECT_EQ(model::editing().brush.handle_y, 2);
    const std::string cleared = "0 0 0 0 0 0 0 0 0 0";
    EXPECT_EQ(picture_text(10, 10, 10, 5), cleared + "/" + cleared + "/" + cleared + "/" + cleared + "/" + cleared);
    display::hide_cursor_and_preview();  // it shows the new brush under it
    EXPECT_EQ(screen_text(10, 12, 10, 1), cleared);
    display::show_cursor();
    // Column 9 lies just left of the area, so a cut one pixel too wide would show here.
    EXPECT_EQ(picture_text(9, 10, 1, 1), std::to_string(pattern(9, 10)));
    expect_brush_painting();

    // Undo concerns the picture alone: the cut pixels return, while the grabbed brush stays as it
    // is.
    click_menu_button(backend(), undo_button);
    run();
    EXPECT_EQ(picture_text(10, 10, 10, 5), area);
    EXPECT_EQ(brush_text(), area);
}

TEST_F(BrushGrabTest, AGrabIsTheRectangleOfItsCornersInAnyOrderCutToThePicture) {
    paint_pattern();
    struct Case {
        const char* name;
        testing::Point from, to;
        int x, y, width, height;
    };
    // Each case gives the drag's two ends and the rectangle they should make, both ends included.
    // From (24, 33) to (21, 30) the left top is (21, 30) and the size 24 - 21 + 1 = 4 by 33 - 30 +
    // 1 = 4.
    const Case cases[] = {
        {"one pixel", {30, 40}, {30, 40}, 30, 40, 1, 1},
        {"dragged up and left", {24, 33}, {21, 30}, 21, 30, 4, 4},
        {"at the picture's top left corner", {3, 2}, {0, 0}, 0, 0, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is pressed again for each case, since the grab before it has already gone
        // back to freehand drawing.
        click_menu_button(backend(), brush_grab_button);
        drag(backend(), {c.from, c.to});
        run();
        // The picture can serve as the expected value even after the grab, because the left button
        // does not clear what it takes.
        EXPECT_EQ(brush_text(), picture_text(c.x, c.y, c.width, c.height));
        EXPECT_EQ(model::editing().brush.handle_x, c.width / 2);
        EXPECT_EQ(model::editing().brush.handle_y, c.height / 2);
        expect_brush_painting();
    }
    // The left button copies: the picture is as it was.
    EXPECT_EQ(pixel(22, 31), pattern(22, 31));
}

TEST_F(BrushGrabTest, AGrabPastThePictureIsCutToItAndOneWhollyBeyondKeepsTheBrush) {
    // The new picture must exist before the view is reset to it and the pattern is painted into
    // it; the test stops here if it cannot be made.
    ASSERT_TRUE(pages::new_main_page(true, 100, 80));
    display::reset_view_for_new_picture();
    paint_pattern();
    click_menu_button(backend(), brush_grab_button);
    // The picture's last pixel is (99, 79), so of a rectangle reaching to (110, 90) columns 95 to
    // 99 and rows 75 to 79 remain, a brush of 5 x 5.
    drag(backend(), {{95, 75}, {110, 90}});
    run();
    EXPECT_EQ(brush_text(), picture_text(95, 75, 5, 5));
    click_menu_button(backend(), brush_grab_button);
    // This rectangle shares no pixel with the picture. There is nothing to take, and the brush of
    // the first grab must survive.
    drag(backend(), {{150, 150}, {160, 160}});
    run();
    EXPECT_EQ(brush_text(), picture_text(95, 75, 5, 5));
}

TEST_F(BrushGrabTest, AGrabThatFindsNoMemoryLeavesAOnePixelBrushOfTheForeColour) {
    paint_pattern();
    // The old brush differs from the expected result in size and colours, so a grab that merely
    // kept it would not pass.
    set_brush(3, 1, {1, 2, 3});
    model::editing().fore_colour = 12;
    backend().memory = 0;
    click_menu_button(backend(), brush_grab_button);
    drag(backend(), {{10, 10}, {40, 40}});
    bool told = false;
    // The box is looked at before the Return key that follows is played, while it is still open.
    // The size it names is that of the refused brush: 40 - 10 + 1 = 31 each way.
    backend().queue_call([&] { told = testing::error_box_shows("There is not enough memory for a brush of 31 x 31 pixels"); });
    backend().type_key(platform::vk_return);
    run();
    EXPECT_TRUE(told);
    EXPECT_EQ(take_errors().size(), 1u);
    EXPECT_EQ(brush_text(), "12");
    EXPECT_EQ(model::editing().brush.handle_x, 0);
    EXPECT_EQ(model::editing().brush.handle_y, 0);
    // The brush has shrunk to one pixel, but smear_width must not shrink with it: it has to stay
    // at least paintbrush_capacity.
    EXPECT_GE(model::editing().smear_width, model::paintbrush_capacity);
    expect_brush_painting();
}

TEST_F(BrushGrabTest, WithAutoDiscontinuousTheGrabEndsInDiscontinuousFreehand) {
    settings::settings().auto_discontinuous = 1;
    click_menu_button(backend(), brush_grab_button);
    click_at(backend(), {10, 10});
    run();
    // Operation 1 takes the place of the 0 that the other grabs end in; the brush still becomes
    // the paintbrush.
    EXPECT_EQ(model::editing().current_operation, 1);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_colour_brush);
}

TEST_F(BrushGrabTest, OnTheGridTheFarGridLineIsLeftOutAndTheHandleSitsOnTheGrid) {
    paint_pattern();
    struct Case {
        int adjust_brush_pick;
        int size, handle;
    };
    // From grid point 0 to grid point 8, both included, there are 9 pixels, with the handle at 9 /
    // 2 = 4. With adjust_brush_pick the line at 8 is dropped, which leaves 8 pixels, and the
    // handle is the corner at 0 instead of the middle at 4.
    for (const Case& c : {Case{1, 8, 0}, Case{0, 9, 4}}) {
        SCOPED_TRACE(c.adjust_brush_pick);
        settings::settings().adjust_brush_pick = c.adjust_brush_pick;
        effects::drawing_modes().grid_on = true;
        click_menu_button(backend(), brush_grab_button);
        // (1, 1) and (9, 7) snap to the grid points (0, 0) and (8, 8).
        drag(backend(), {{1, 1}, {9, 7}});
        run();
        const model::Brush& brush = model::editing().brush;
        EXPECT_EQ(brush.width, c.size);
        EXPECT_EQ(brush.height, c.size);
        EXPECT_EQ(brush.handle_x, c.handle);
        EXPECT_EQ(brush.handle_y, c.handle);
        // The area starts at the snapped point (0, 0), not at (1, 1) where the button went down.
        EXPECT_EQ(brush_text(), picture_text(0, 0, c.size, c.size));
    }
}

TEST_F(BrushGrabTest, TheGrabbedBrushPaintsCentredOnTheClickAndLeavesItsBackColourOut) {
    // The zeros in the area below are the back colour, which is what makes them see-through when
    // the brush is painted.
    model::editing().back_colour = 0;
    const int area[9] = {1, 0, 2, 0, 3, 0, 4, 0, 5};
    // Colour 6 occurs nowhere in the brush, so wherever a transparent pixel falls the background
    // can be told from brush pixels.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixel(x, y) = 6;
    // Index i runs row by row through the 3 x 3 area: i = 5 gives column 5 % 3 = 2 and row 5 / 3 =
    // 1, that is pixel (22, 21).
    for (int i = 0; i < 9; ++i) pixel(20 + i % 3, 20 + i / 3) = static_cast<std::uint8_t>(area[i]);
    click_menu_button(backend(), brush_grab_button);
    drag(backend(), {{20, 20}, {22, 22}});
    click_at(backend(), {100, 100});
    run();
    // The handle of a 3 x 3 brush is (1, 1), so a click at (100, 100) covers 99 to 101 both ways.
    // The brush's middle row 0 3 0 appears as 6 3 6.
    EXPECT_EQ(picture_text(99, 99, 3, 3), "1 6 2/6 3 6/4 6 5");
    display::hide_cursor_and_preview();
    EXPECT_EQ(screen_text(99, 99, 3, 3), "1 6 2/6 3 6/4 6 5");
    EXPECT_EQ(picture_text(98, 98, 1, 1), "6");
}

TEST_F(BrushGrabTest, ALassoTakesTheInsideOfItsOutlineAndLeavesTheRestTransparent) {
    paint_pattern();
    click_menu_button(backend(), lasso_button);
    // Held down, every move adds a vertex; released, the rubber band follows; the other button grabs.
    drag(backend(), {{10, 10}, {20, 10}, {10, 20}});
    backend().move_mouse(12, 12);
    backend().end_batch();
    // The closing click adds no vertex. One at (12, 12) would dent the left side of the triangle
    // and lose pixels such as (10, 15), which the loop below expects in the brush.
    click_at(backend(), {12, 12}, platform::MouseButton::right);
    run();
    const model::Brush& brush = model::editing().brush;
    ASSERT_EQ(brush.width, 11);
    ASSERT_EQ(brush.height, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) {
            // The outline belongs to the inside. Row y of the triangle has 11 - y pixels: row 0
            // has all eleven, row 3 has x from 0 to 7, and row 10 has just x = 0. The rest holds
            // 0.
            const int expected = x <= 10 - y ? pattern(10 + x, 10 + y) : 0;
            ASSERT_EQ(brush.pixels[static_cast<std::size_t>(y * 11 + x)], expected) << x << ", " << y;
        }
    EXPECT_EQ(brush.handle_x, 5);
    expect_brush_painting();
    // Nothing was cut, and the edges shown while the lasso was drawn are gone.
    EXPECT_EQ(pixel(12, 12), pattern(12, 12));
    display::hide_cursor_and_preview();
    // The row follows the outline's top edge. The column at x = 15 crosses that edge at (15, 10)
    // and the slanted one at (15, 15), so both edges are checked for leftovers.
    EXPECT_EQ(screen_text(10, 10, 11, 1), picture_text(10, 10, 11, 1));
    EXPECT_EQ(screen_text(15, 10, 1, 11), picture_text(15, 10, 1, 11));
}

TEST_F(BrushGrabTest, ARightButtonLassoCutsAndALassoOutsideThePictureKeepsTheBrush) {
    paint_pattern();
    model::editing().back_colour = 0;
    click_menu_button(backend(), lasso_button);
    // The button that draws the outline decides between copying and cutting, not the one that
    // closes it: here the right button draws, the left one closes, and the area is cut.
    drag(backend(), {{30, 30}, {34, 30}, {34, 34}, {30, 34}}, platform::MouseButton::right);
    click_at(backend(), {31, 31}, platform::MouseButton::left);
    run();
    EXPECT_EQ(model::editing().brush.width, 5);
    EXPECT_EQ(picture_text(30, 30, 5, 1), "0 0 0 0 0");
    // Column 35 is the first one right of the outline, so the cut must not reach it.
    EXPECT_EQ(pixel(35, 30), pattern(35, 30));
    click_menu_button(backend(), undo_button);
    run();
    EXPECT_EQ(pixel(32, 32), pattern(32, 32));

    // A picture smaller than the view: the lasso lies wholly beyond it.
    set_brush(2, 1, {7, 8});
    ASSERT_TRUE(pages::new_main_page(true, 100, 80));
    display::reset_view_for_new_picture();
    click_menu_button(backend(), lasso_button);
    drag(backend(), {{200, 200}, {220, 200}, {200, 220}});
    click_at(backend(), {201, 201}, platform::MouseButton::right);
    run();
    EXPECT_EQ(brush_text(), "7 8");
}

class BrushTransformTest : public testing::BrushProgramTest {
protected:
    // "Brush effects" and one of its buttons by its key.
    void choose_effect(int key) {
        // The click is queued before the key, so that the key finds the effects already on offer.
        click_menu_button(backend(), 18);
        backend().type_key(key);
    }
};

constexpr int stretch_key = 'T';

TEST_F(BrushTransformTest, StretchingLeftOfTheAnchorMirrorsTheBrushAndShowsItWhileDragging) {
    set_brush(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    choose_effect(stretch_key);
    backend().move_mouse(100, 100);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    // From 100 to 97 is 4 pixels and from 100 to 102 is 3, exactly the brush's own size. Nothing
    // is scaled, so the result shows the mirroring alone.
    backend().move_mouse(97, 102);
    backend().end_batch();
    // The lines through both corners cover the preview's edges; its inside shows the new brush.
    std::string preview;
    // Read before the release. The preview spans columns 97 to 100 and rows 100 to 102; its middle
    // row is 8 7 6 5, so columns 98 and 99 hold 7 and 6.
    backend().queue_call([&] { preview = screen_text(98, 101, 2, 1); });
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    click_at(backend(), {97, 102}, platform::MouseButton::right);
    run();
    EXPECT_EQ(preview, "7 6");
    EXPECT_EQ(brush_text(), "4 3 2 1/8 7 6 5/12 11 10 9");
    EXPECT_EQ(model::editing().current_operation, 0);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_colour_brush);
}

TEST_F(BrushTransformTest, StretchingUpAndToTwiceTheSizeRepeatsEveryCellTurnedUpsideDown) {
    set_brush(2, 2, {1, 2, 3, 4});
    choose_effect(stretch_key);
    // Columns 50 to 53 and rows 47 to 50 make 4 x 4, twice the brush each way. Dragging upwards
    // puts the lower row 3 4 on top, and each cell becomes a 2 x 2 block.
    drag(backend(), {{50, 50}, {53, 47}});
    click_at(backend(), {53, 47}, platform::MouseButton::right);
    run();
    EXPECT_EQ(brush_text(), "3 3 4 4/3 3 4 4/1 1 2 2/1 1 2 2");
}

TEST_F(BrushTransformTest, TheRightButtonAtTheStartOfAStretchOrARotationCancelsIt) {
    set_brush(2, 1, {1, 2});
    // The 0 is not a key: it selects the rotation, which is started by a click on its button
    // instead.
    for (int key : {stretch_key, 0}) {
        SCOPED_TRACE(key);
        if (key) choose_effect(key);
        else {
            click_menu_button(backend(), 18);
            click_at(backend(), {165 + 58 + 10, 159 + 61 + 5});  // "any angle"
        }
        // The right button comes before any left press, so no anchor or centre has been set yet
        // and the brush must remain as it was.
        click_at(backend(), {60, 60}, platform::MouseButton::right);
        run();
        EXPECT_EQ(model::editing().current_operation, 0);
        EXPECT_FALSE(model::editing().rotation_in_progress);
        EXPECT_EQ(brush_text(), "1 2");
    }
}

TEST_F(BrushTransformTest, TurningA3By1BrushByDraggingStraightUpGivesA1By3Brush) {
    set_brush(3, 1, {1, 2, 3});
    click_menu_button(backend(), 18);
    click_at(backend(), {165 + 58 + 10, 159 + 61 + 5});  // "any angle"
    // The brush turns about its first column: the press at (100, 100) puts the centre at (98, 100).
    backend().move_mouse(100, 100);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    // From the centre (98, 100) to (98, 80) is straight up, a quarter turn. The first column stays
    // at the centre and the others rise above it, so 1 2 3 reads 3, 2, 1 from the top.
    backend().move_mouse(98, 80);
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    // Let go, the angle is rounded to the nearest degree (while dragging it is cut, and this
    // angle shows as 89).
    bool angle_shown = false;
    // Queued after the release and before the next move, because the status row shows the rounded
    // angle at that point.
    backend().queue_call(
        [&] { angle_shown = testing::shows_text(18, display::menu_bar().status_row, "Angle:  90\xF8"); });
    backend().end_batch();
    // Away from the button, the preview keeps the angle of the drag.
    backend().move_mouse(110, 90);
    backend().end_batch();
    std::string preview;
    backend().queue_call([&] { preview = screen_text(99, 98, 1, 3); });
    backend().end_batch();
    click_at(backend(), {110, 90}, platform::MouseButton::right);
    run();
    EXPECT_EQ(preview, "3/2/1");
    EXPECT_TRUE(angle_shown);
    EXPECT_EQ(brush_text(), "3/2/1");
    // The handle is worked out anew for the turned size of 1 x 3: 1 / 2 = 0 and 3 / 2 = 1.
    EXPECT_EQ(model::editing().brush.handle_x, 0);
    EXPECT_EQ(model::editing().brush.handle_y, 1);
    EXPECT_FALSE(model::editing().rotation_in_progress);
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_colour_brush);
}

class BrushAsPaintbrushTest : public testing::BrushProgramTest {
protected:
    // A picture of colour 3 and the brush 5 . / . 6 (the dots transparent) with its handle on the
    // 6, restored as the paintbrush of freehand drawing.
    void prepare() {
        model::EditingState& s = model::editing();
        s.back_colour = 0;
        s.fore_colour = 9;
        // An earlier case may have left the stencil on, so each preparation starts with it off.
        effects::drawing_modes().stencil_on = false;
        // The loop writes straight into the picture, which does not change the screen. The cursor
        // and preview are therefore taken away first, the views redrawn, and the cursor shown
        // again on the new background.
        display::hide_cursor_and_preview();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixel(x, y) = 3;
        display::redraw_views();
        display::show_cursor();
        set_brush(2, 2, {5, 0, 0, 6});
        s.brush.handle_x = s.brush.handle_y = 1;
        click_menu_button(backend(), model::freehand_button);
        // The right click takes the existing brush as the paintbrush without grabbing a new one.
        // It comes last so that nothing after it selects another paintbrush.
        click_menu_button(backend(), brush_grab_button, platform::MouseButton::right);
        run();
    }
};

TEST_F(BrushAsPaintbrushTest, TheToolsAndTheModesPaintWithTheBrush) {
    constexpr int lines_button = 4, paintbrush_button = 0;
    struct Case {
        const char* name;
        int tool_button;  // -1: freehand
        platform::MouseButton tool_click, mouse_button;
        bool stencil_on_3;
        const char* painted;  // the picture from (99, 99), 4 x 2
    };
    using enum platform::MouseButton;
    // With the handle on the 6, a click at (100, 100) puts the 6 there and the 5 at (99, 99). The
    // line stamps the brush at 100, 101 and 102, which gives 5s at 99 to 101 and, one row lower,
    // 6s at 100 to 102.
    const Case cases[] = {
        {"freehand, its own colours", -1, left, left, false, "5 3 3 3/3 6 3 3"},
        {"freehand, right button: a silhouette in the back colour", -1, left, right, false, "0 3 3 3/3 0 3 3"},
        {"a line from (100, 100) to (102, 100)", lines_button, left, left, false, "5 5 5 3/3 6 6 6"},
        {"the monochrome brush in the fore colour", paintbrush_button, right, left, false, "9 3 3 3/3 9 3 3"},
        {"the stencil protects colour 3", -1, left, left, true, "3 3 3 3/3 3 3 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        if (c.tool_button >= 0) click_menu_button(backend(), c.tool_button, c.tool_click);
        // The paintbrush button was used to pick the monochrome brush; freehand is then chosen for
        // the click that paints.
        if (c.tool_button == paintbrush_button) click_menu_button(backend(), model::freehand_button);
        // Colour 3 is marked in every case, but the mark has an effect only while stencil_on is
        // set, as in the last case.
        effects::drawing_modes().stencil_table[3] = 1;
        effects::drawing_modes().stencil_on = c.stencil_on_3;
        if (c.tool_button == lines_button) drag(backend(), {{100, 100}, {102, 100}}, c.mouse_button);
        else click_at(backend(), {100, 100}, c.mouse_button);
        run();
        EXPECT_EQ(picture_text(99, 99, 4, 2), c.painted);
    }
}

TEST_F(BrushGrabTest, LeavingTheLassoForAnotherToolGivesBackItsPaintbrushAndClearsItsEdges) {
    constexpr int empty_rectangles_button = 9;
    paint_pattern();
    model::editing().paintbrush.kind = model::paintbrush_square;
    click_menu_button(backend(), lasso_button);
    drag(backend(), {{10, 10}, {30, 10}, {30, 30}});
    // With the button up, the rubber band now runs from the last vertex (30, 30) to (10, 30). That
    // is why row 30 is among the lines checked at the end.
    backend().move_mouse(10, 30);
    backend().end_batch();
    // The mouse cannot leave the picture while the lasso is under way: the tool comes by its key.
    model::menu_buttons()[empty_rectangles_button].left_shortcut = 0x71;  // F2
    backend().type_key(0x71);
    run();
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_square);
    EXPECT_FALSE(model::editing().hide_paintbrush_preview);
    EXPECT_NE(model::editing().current_operation, 15);
    // The vertices of the abandoned outline must go too, not just its edges on the screen.
    EXPECT_EQ(vertex_array().count, 0);
    display::hide_cursor_and_preview();
    EXPECT_EQ(screen_text(10, 10, 21, 1), picture_text(10, 10, 21, 1));
    EXPECT_EQ(screen_text(30, 10, 1, 21), picture_text(30, 10, 1, 21));
    EXPECT_EQ(screen_text(10, 30, 21, 1), picture_text(10, 30, 21, 1));
}

TEST_F(BrushGrabTest, TheRightClickOfEitherBrushButtonMakesTheBrushThePaintbrush) {
    for (int button : {lasso_button, brush_grab_button}) {
        SCOPED_TRACE(button);
        // Reset on each pass; otherwise the colour brush left by the first button would satisfy
        // the check for the second.
        model::editing().paintbrush.kind = model::paintbrush_square;
        click_menu_button(backend(), button, platform::MouseButton::right);
        run();
        EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_colour_brush);
        EXPECT_EQ(model::editing().current_operation, 0);
        EXPECT_FALSE(model::menu_buttons()[button].pressed);
    }
    // From the lasso, which leaves first and gives its paintbrush back.
    model::editing().paintbrush.kind = model::paintbrush_square;
    click_menu_button(backend(), lasso_button);
    // The order inside the program matters here: leaving the lasso restores the square paintbrush,
    // so the brush has to be made the paintbrush after that, or the square would win.
    click_menu_button(backend(), brush_grab_button, platform::MouseButton::right);
    run();
    EXPECT_EQ(model::editing().paintbrush.kind, model::paintbrush_colour_brush);
    EXPECT_EQ(model::editing().current_operation, 0);
}

}  // namespace
}  // namespace kelvra::tools
