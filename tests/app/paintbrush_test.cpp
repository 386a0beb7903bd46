/*
 * Checks how setting a size rebuilds the paintbrush mask, mostly by turning the mask into text and
 * comparing it with shapes drawn in the source. The paintbrush is part of the shared editing
 * state, so tests reset that state before they set a kind and ask for a size. The kind has to be
 * in place first, because the size call builds the mask from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/editing_state.h"

namespace kelvra::app {
namespace {

// The mask as rows of '#' and '.'.
std::string mask_rows() {
    const model::Paintbrush& p = model::editing().paintbrush;
    std::string rows;
    for (int y = 0; y < p.height; ++y) {
        // Mask rows lie paintbrush_capacity apart whatever the width, so stepping by p.width would
        // read the wrong cells.
        for (int x = 0; x < p.width; ++x) rows += p.mask[static_cast<std::size_t>(y) * model::paintbrush_capacity + x] ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

std::string shape(std::uint8_t kind, int w, int h) {
    model::reset_editing();
    model::editing().paintbrush.kind = kind;
    model::set_paintbrush_size(w, h);
    return mask_rows();
}

// Width 0 is raised to 1 and height 200 cut to 127; the offsets are half of each, rounded down: 0
// and 63.
TEST(PaintbrushSize, IsClampedAndCentred) {
    model::reset_editing();
    model::set_paintbrush_size(0, 200);
    const model::Paintbrush& p = model::editing().paintbrush;
    EXPECT_EQ(p.width, 1);
    EXPECT_EQ(p.height, 127);
    EXPECT_EQ(p.offset_x, 0);
    EXPECT_EQ(p.offset_y, 63);
}

// The sieved shapes keep just the cells of the disc or square where x + y is even.
TEST(PaintbrushSize, RebuildsEachRuleBasedShape) {
    struct Case {
        std::uint8_t kind;
        int w, h;
        const char* rows;
    };
    const Case cases[] = {
        // Distances 0, 1, 2, 4 and 5 from the centre are inside r + 0.414 for r = 2; the corners are not.
        {model::paintbrush_disc, 5, 5, ".###.\n#####\n#####\n#####\n.###.\n"},
        {model::paintbrush_square, 2, 2, "##\n##\n"},
        {model::paintbrush_horizontal_bar, 3, 1, "###\n"},
        {model::paintbrush_vertical_bar, 1, 2, "#\n#\n"},
        {model::paintbrush_slash, 3, 3, "..#\n.#.\n#..\n"},
        {model::paintbrush_backslash, 3, 3, "#..\n.#.\n..#\n"},
        {model::paintbrush_cross, 3, 3, "#.#\n.#.\n#.#\n"},
        // The plus takes r = width / 2 on both axes, so a 5 x 3 plus has its bar on the last row.
        {model::paintbrush_plus, 5, 3, "..#..\n..#..\n#####\n"},
        {model::paintbrush_diamond, 5, 5, "..#..\n.###.\n#####\n.###.\n..#..\n"},
        {model::paintbrush_sieved_disc, 5, 5, "..#..\n.#.#.\n#.#.#\n.#.#.\n..#..\n"},
        {model::paintbrush_sieved_square, 3, 2, "#.#\n.#.\n"},
    };
    // The kind is a byte, which would print as a character without the cast to int.
    for (const Case& c : cases) EXPECT_EQ(shape(c.kind, c.w, c.h), c.rows) << "kind " << int(c.kind);
}

// The second call asks for the same size without a reset, so an unchanged size must still draw a
// new mask. Both strings hold 15 rows of 16 characters, so equal indices mean the same cell.
TEST(PaintbrushSize, TheRandomDiscChangesEachTimeAndStaysInsideTheDisc) {
    const std::string disc = shape(model::paintbrush_disc, 15, 15);
    model::reset_editing();
    model::editing().paintbrush.kind = model::paintbrush_random_disc;
    model::set_paintbrush_size(15, 15);
    const std::string first = mask_rows();
    model::set_paintbrush_size(15, 15);
    const std::string second = mask_rows();
    EXPECT_NE(first, second);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i] != '#' || disc[i] == '#') << i;
}

// One cell is set by hand; asking for 9 x 9 must keep both it and the width of 3.
TEST(PaintbrushSize, FixedShapesAndBrushesAreLeftAlone) {
    model::reset_editing();
    model::Paintbrush& p = model::editing().paintbrush;
    p.kind = model::paintbrush_fixed_shape;
    p.width = p.height = 3;
    p.mask[1] = 1;
    model::set_paintbrush_size(9, 9);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.mask[1], 1);
}

}  // namespace
}  // namespace kelvra::app
