// Snapping to the grid, and the sieve's presets.
#include <gtest/gtest.h>

#include "display/skin.h"
#include "effects/drawing_modes.h"
#include "effects/grid.h"
#include "effects/sieve.h"

namespace kelvra::effects {
namespace {

TEST(Grid, SnapsToTheNearestGridPoint) {
    struct Case {
        int value, step, offset, snapped;
    };
    // A value halfway between two grid points goes up: with step 8, 3 returns to 0, but 4 reaches
    // 8 and 12 reaches 16. Offset 2 puts the points at 2, 10, 18, so 5 is three past a point and
    // falls back, while 6 is four past and moves on.
    const Case cases[] = {
        {3, 8, 0, 0}, {4, 8, 0, 8}, {12, 8, 0, 16}, {0, 8, 0, 0},
        {5, 8, 2, 2}, {6, 8, 2, 10},  // the grid starts at its offset
        {7, 1, 0, 7},  {4, 3, 1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snap_to_grid_axis(c.value, c.step, c.offset), c.snapped)
            << c.value << " step " << c.step << " offset " << c.offset;
}

TEST(Grid, AStepOfZeroIsNeverUsed) {
    reset_drawing_modes();
    // Zero and negative steps are both raised to 1 on the way in, since snapping divides by the
    // step.
    set_grid(0, -4, 0, 0);
    EXPECT_EQ(drawing_modes().grid_step_x, 1);
    EXPECT_EQ(drawing_modes().grid_step_y, 1);
    // Even written directly, a zero step snaps as a step of one.
    drawing_modes().grid_step_x = 0;
    int x = 5, y = 6;
    // Only the x step was overwritten, so x takes the zero path while y uses the 1 left by
    // set_grid.
    snap_to_grid(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    reset_drawing_modes();
}

TEST(Sieve, LoadsAPresetFromTheSkinAndInvertsTheUsedCells) {
    reset_drawing_modes();
    display::reset_skin();
    // Preset 3: column 0 of row 0 and column 15 of row 1.
    display::skin().sieve_patterns[3][0] = 0x8000;
    display::skin().sieve_patterns[3][1] = 0x0001;
    SievePattern& sieve = drawing_modes().sieve;
    // A size other than 16 shows that loading a preset sets the size too.
    sieve.width = sieve.height = 2;
    load_sieve_preset(3);
    EXPECT_EQ(sieve.width, 16);
    EXPECT_EQ(sieve.height, 16);
    EXPECT_EQ(sieve.cells[0 * sieve_size + 0], 1);
    // Cells are stored column by column, at column * sieve_size + row. In a skin row the highest
    // bit is column 0 and the lowest is column 15.
    EXPECT_EQ(sieve.cells[15 * sieve_size + 1], 1);
    EXPECT_EQ(sieve.cells[1 * sieve_size + 0], 0);
    EXPECT_EQ(sieve.cells[0 * sieve_size + 1], 0);
    sieve.width = 2;
    sieve.height = 1;
    invert_sieve();
    EXPECT_EQ(sieve.cells[0 * sieve_size + 0], 0);
    EXPECT_EQ(sieve.cells[1 * sieve_size + 0], 1);
    EXPECT_EQ(sieve.cells[0 * sieve_size + 1], 0) << "row 1 lies outside the used height";
    EXPECT_EQ(sieve.cells[15 * sieve_size + 1], 1);
    display::reset_skin();
    reset_drawing_modes();
}

}  // namespace
}  // namespace kelvra::effects
