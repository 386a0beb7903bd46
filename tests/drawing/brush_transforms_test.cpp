// Stretching and turning the brush by any angle, on brushes built in code.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/brush_rotation.h"
#include "drawing/brush_stretch.h"
#include "effects/small_picture.h"
#include "model/editing_state.h"
#include "platform/headless_backend.h"
#include "support/brush_fixture.h"

namespace kelvra::drawing {
namespace {

using testing::brush_text;
using testing::set_brush;

// Angles are in radians. As floats they are not exact, so the turns below also check that a tiny
// error adds no extra row or column.
constexpr float quarter_turn = 1.5707964f;
constexpr float half_turn = 3.1415927f;

// A brush of its own with memory to grow in; no screen.
class BrushTransforms : public ::testing::Test {
protected:
    kelvra::testing::SmallPicture picture{4, 4};
    platform::HeadlessSession session;
};

TEST_F(BrushTransforms, StretchSamplesTheBrushBetweenTheCornersAndMirrorsTowardsTheAnchor) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        const char* stretched;
    };
    // The brush 1 2 3 / 4 5 6.
    const Case cases[] = {
        {"same size", 10, 10, 12, 11, "1 2 3/4 5 6"},
        {"twice as wide", 10, 10, 15, 11, "1 1 2 2 3 3/4 4 5 5 6 6"},
        {"one row, one column", 10, 10, 10, 10, "6"},
        {"left of and above the anchor", 10, 10, 8, 9, "6 5 4/3 2 1"},
        // A corner level with the anchor counts as above it: the one row taken is the last.
        {"narrower, one row", 10, 10, 11, 10, "4 5"},
    };
    // Both corners are included, so 10 to 15 makes 6 columns. Taken from 3 columns that is a step
    // of half a column, which samples columns 0 0 1 1 2 2. The anchor is (x0, y0), and a second
    // corner left of or above it reads the brush backwards on that axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_brush(3, 2, {1, 2, 3, 4, 5, 6});
        ASSERT_TRUE(stretch_brush(c.x0, c.y0, c.x1, c.y1));
        EXPECT_EQ(brush_text(), c.stretched);
        const model::Brush& b = model::editing().brush;
        EXPECT_EQ(b.handle_x, b.width / 2);
        EXPECT_EQ(b.handle_y, b.height / 2);
        EXPECT_GE(model::editing().smear_width, b.width);
        EXPECT_GE(model::editing().smear_height, b.height);
    }
}

TEST_F(BrushTransforms, StretchOfAWideBrushKeepsItsFixedPointInRange) {
    // 40000 columns of 65536 steps each pass what 32 bits hold.
    constexpr int width = 40000;
    std::vector<int> pixels(width);
    for (int i = 0; i < width; ++i) pixels[static_cast<std::size_t>(i)] = i % 251;
    set_brush(width, 1, pixels);
    // Half the width means a step of two columns, so column i shows old column 2 * i. From i =
    // 16384 on, 2 * i * 65536 reaches 2^31 and no longer fits a signed 32-bit number. The steps of
    // 997 below include columns past that point, such as 16949.
    ASSERT_TRUE(stretch_brush(0, 0, width / 2 - 1, 0));
    const model::Brush& b = model::editing().brush;
    ASSERT_EQ(b.width, width / 2);
    for (int i = 0; i < b.width; i += 997) EXPECT_EQ(b.pixels[static_cast<std::size_t>(i)], (2 * i) % 251) << i;
    // The second corner is left of the anchor, so the brush is mirrored while it doubles back to
    // 40000 columns. Column 0 then shows the last one, 19999, which held the value for 2 * 19999 =
    // width - 2.
    ASSERT_TRUE(stretch_brush(width - 1, 0, 0, 0));
    EXPECT_EQ(b.pixels[0], (width - 2) % 251);
}

TEST_F(BrushTransforms, RefusedMemoryLeavesTheBrushAsItWas) {
    set_brush(3, 1, {1, 2, 3});
    session.backend().memory = 0;
    EXPECT_FALSE(stretch_brush(0, 0, 5, 5));
    EXPECT_FALSE(rotate_brush(quarter_turn));
    EXPECT_EQ(brush_text(), "1 2 3");
}

TEST_F(BrushTransforms, TurningByAnyAngleGivesTheBoundingBoxOfTheTurnedBrush) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<int> pixels;
        float angle;
        const char* turned;
    };
    const Case cases[] = {
        {"no turn", 3, 2, {1, 2, 3, 4, 5, 6}, 0.0f, "1 2 3/4 5 6"},
        {"a quarter turn anticlockwise", 3, 1, {1, 2, 3}, quarter_turn, "3/2/1"},
        {"a half turn", 3, 2, {1, 2, 3, 4, 5, 6}, half_turn, "6 5 4/3 2 1"},
        {"three quarters", 2, 2, {1, 2, 3, 4}, 3 * quarter_turn, "3 1/4 2"},
        // Every edge of a single pixel has no length.
        {"a single pixel", 1, 1, {7}, 0.7f, "7"},
    };
    // In a quarter turn the right end of the row goes up, so 1 2 3 reads 3, 2, 1 from the top.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_brush(c.width, c.height, c.pixels);
        ASSERT_TRUE(rotate_brush(c.angle));
        EXPECT_EQ(brush_text(), c.turned);
        const model::Brush& b = model::editing().brush;
        EXPECT_EQ(b.handle_x, b.width / 2);
        EXPECT_EQ(b.handle_y, b.height / 2);
    }
}

TEST_F(BrushTransforms, TurningAWideBrushByAnEighthKeepsItsAreaAndLeavesTheCornersTransparent) {
    std::vector<int> pixels(40 * 20, 9);
    set_brush(40, 20, pixels);
    ASSERT_TRUE(rotate_brush(0.7853982f));
    const model::Brush& b = model::editing().brush;
    // The turned corners lie about (40 + 20) / sqrt 2 = 42 apart each way.
    EXPECT_NEAR(b.width, 42, 1);
    EXPECT_NEAR(b.height, 42, 1);
    int opaque = 0;
    for (int i = 0; i < b.width * b.height; ++i) opaque += b.pixels[static_cast<std::size_t>(i)] == 9;
    // Resampling may gain or lose pixels along the edges, so 5 percent, 40 of the 800, is allowed.
    EXPECT_NEAR(opaque, 40 * 20, 40 * 20 / 20);
    EXPECT_EQ(b.pixels[0], 0);
    EXPECT_EQ(b.pixels[static_cast<std::size_t>(b.width * b.height - 1)], 0);
}

TEST(RotationAngle, CountsAnticlockwiseOnScreenFromTheRight) {
    struct Case {
        int x, y;
        float angle;
    };
    // Screen y grows downwards, so (10, 5) lies above the centre (10, 10) and is a quarter turn.
    // Directions below the centre go on past a half turn instead of becoming negative, and the
    // centre itself, which has no direction, gives 0.
    const Case cases[] = {
        {15, 10, 0.0f}, {10, 5, 1.5707964f}, {5, 10, 3.1415927f}, {10, 15, 4.712389f}, {10, 10, 0.0f}, {13, 7, 0.7853982f},
    };
    for (const Case& c : cases) EXPECT_NEAR(rotation_angle(c.x, c.y, 10, 10), c.angle, 1e-5f) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace kelvra::drawing
