// Each drawing mode, switched on as the user would, changes a row painted left to right with
// colour 200 as it should.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "effects/shade_remaps.h"
#include "effects/small_picture.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::effects {
namespace {

using testing::SmallPicture;

struct Case {
    const char* mode;
    std::vector<int> row;
    std::function<void(SmallPicture&, DrawingModes&)> setup;
    const char* painted;
};

// A left-button stroke of the 1 x 1 paintbrush through every mouse column of row 0.
void paint_row(int width) {
    model::EditingState& s = model::editing();
    s.paintbrush.mask[0] = 1;
    begin_stroke(platform::MouseButton::left);
    for (int x = 0; x < width; ++x) {
        platform::input().mouse_x = x;
        platform::input().mouse_y = 0;
        display::update_paintbrush_position();
        stamp_paintbrush(s.paintbrush_x, s.paintbrush_y, 200);
    }
}

TEST(DrawingModes, EachModeChangesThePaintedPixels) {
    const Case cases[] = {
        {"none", {10, 20, 30, 40}, [](SmallPicture&, DrawingModes&) {}, "200 200 200 200"},
        {"shade", {10, 20, 30, 40}, [](SmallPicture&, DrawingModes& m) {
             ShadeTable table;
             table.cells.fill(shade_blank_cell);
             table.cells[0] = 10, table.cells[1] = 20, table.cells[2] = 30;
             table.step = 1;
             build_shade_remaps(table);
             set_colour_effect(ColourMode::shade, true);
             (void)m;
         }, "20 30 30 40"},
        // Fore 15, back 0: the left button moves up towards 15 and stops there.
        {"quick-shade", {14, 2, 20, 0}, [](SmallPicture&, DrawingModes& m) {
             m.quick_shade_step = 3;
             set_colour_effect(ColourMode::quick_shade, true);
         }, "15 5 20 3"},
        {"interpolate", {100, 0, 255, 50}, [](SmallPicture&, DrawingModes&) {
             set_colour_effect(ColourMode::transparency, true);
         }, "150 100 227 125"},
        {"additive", {100, 0, 255, 50}, [](SmallPicture&, DrawingModes& m) {
             m.transparency_kind = transparency_additive;
             set_colour_effect(ColourMode::transparency, true);
         }, "200 200 255 200"},
        {"subtractive", {100, 0, 255, 50}, [](SmallPicture&, DrawingModes& m) {
             m.transparency_kind = transparency_subtractive;
             set_colour_effect(ColourMode::transparency, true);
         }, "100 0 200 50"},
        // Weights 2 4 2 along the row; each pixel already smoothed feeds the next one.
        {"smooth", {0, 80, 0, 0}, [](SmallPicture&, DrawingModes& m) {
             m.smooth_matrix = {1, 2, 1, 2, 4, 2, 1, 2, 1};
             set_colour_effect(ColourMode::smooth, true);
         }, "26 46 11 3"},
        // The first stamp only picks up; each later one puts down what lay under the one before.
        {"smear", {50, 0, 0, 0}, [](SmallPicture&, DrawingModes&) {
             set_colour_effect(ColourMode::smear, true);
         }, "50 50 0 0"},
        {"stencil", {5, 1, 5, 1}, [](SmallPicture&, DrawingModes& m) {
             m.stencil_table[5] = 1;
             m.stencil_on = true;
         }, "5 200 5 200"},
        {"mask", {0, 0, 0, 0}, [](SmallPicture& p, DrawingModes& m) {
             p.set_spare(4, 1, {3, 0, 3, 0});
             m.mask_table[3] = 1;
             m.mask_on = true;
         }, "0 200 0 200"},
        {"sieve", {0, 0, 0, 0}, [](SmallPicture&, DrawingModes& m) {
             m.sieve.width = 2;
             m.sieve.height = 1;
             m.sieve.cells[0] = 1;
             m.sieve.cells[sieve_size] = 0;
             m.sieve_on = true;
         }, "200 0 200 0"},
        // Step 3: columns 0 and 1 snap to 0, 2 to 4 to 3, and 5 to 6, outside the picture.
        {"grid", {0, 0, 0, 0, 0, 0}, [](SmallPicture&, DrawingModes& m) {
             m.grid_step_x = 3;
             m.grid_on = true;
         }, "200 0 0 200 0 0"},
        {"tiling", {0, 0, 0, 0}, [](SmallPicture& p, DrawingModes& m) {
             p.set_brush(3, 1, {7, 8, 9});
             m.tiling_offset_x = 1;
             set_colour_effect(ColourMode::tiling, true);
         }, "9 7 8 9"},
    };
    for (const Case& c : cases) {
        const int width = static_cast<int>(c.row.size());
        SmallPicture picture(width, 1, c.row);
        c.setup(picture, drawing_modes());
        paint_row(width);
        EXPECT_EQ(picture.text(), c.painted) << c.mode;
    }
}

}  // namespace
}  // namespace kelvra::effects
