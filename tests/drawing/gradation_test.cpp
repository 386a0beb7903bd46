/*
 * Checks which colour each pixel gets when circles and ellipses are filled with a gradation. The
 * fill tests turn a preset into a Gradation, run the fill with a window and a random source, and
 * read the colours back from a PointRecorder. The colour tests call gradation_colour directly with
 * a squared distance. The settings test changes shared program state and resets it before and
 * after.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "app/program.h"
#include "drawing/gradation.h"
#include "model/editing_state.h"
#include "support/point_recorder.h"

namespace kelvra::drawing {
namespace {

using testing::PointRecorder;

Gradation gradation(int first, int last, int technique, int mix = 0, bool reverse = false) {
    return gradation_from_preset({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last), reverse ? 1 : 0,
                                  mix, technique});
}

constexpr DrawingLimits everywhere{0, 0, 999, 999};

// The colours along the row of the centre, from the centre rightwards.
std::vector<int> row_from_centre(const Gradation& g, int (*random)()) {
    PointRecorder recorder;
    // Radius 12 (range 144), lit from the centre: the jitter of R = 1 is 0 - (144 >> 7) = -1.
    fill_gradation_circle(50, 50, 144, 50, 50, g, everywhere, random, recorder);
    std::vector<int> colours;
    // Keeps the recording order, so the expected lists also require the row to be filled from left
    // to right, each pixel once.
    for (const auto& p : recorder.points)
        if (p.y == 50 && p.x >= 50) colours.push_back(p.colour);
    return colours;
}

int zero() { return 0; }
int large() { return 32767; }

TEST(GradationFill, WithoutMixIsBandedAndFreeOfNoise) {
    // i = (4 d2 - 1) / 144: d2 up to 36 in the first band, 37..72 the second, 73..108 the third.
    const std::vector<int> expected{10, 10, 10, 10, 10, 10, 10, 11, 11, 12, 12, 13, 13};
    // Distance 6 gives 143 / 144 = 0 and distance 7 gives 195 / 144 = 1, hence seven tens; the rim
    // at distance 12 gives 575 / 144 = 3, the last colour.
    EXPECT_EQ(row_from_centre(gradation(10, 13, 0), zero), expected);
    EXPECT_EQ(row_from_centre(gradation(10, 13, 0), large), expected);
    const std::vector<int> inverted{13, 13, 13, 13, 13, 13, 13, 12, 12, 11, 11, 10, 10};
    EXPECT_EQ(row_from_centre(gradation(10, 13, 0, 0, true), zero), inverted);
}

TEST(GradationFill, TakesAReversedPresetAsTheRangeBetweenItsColours) {
    EXPECT_EQ(row_from_centre(gradation(13, 10, 0), zero), row_from_centre(gradation(10, 13, 0), zero));
    const Gradation g = gradation(200, 40, 0);
    EXPECT_EQ(g.first, 40);
    EXPECT_EQ(g.last, 200);
    // Both end colours count: 200 - 40 + 1.
    EXPECT_EQ(g.count, 161);
}

TEST(GradationColour, DithersBandsByTheirQuarterOrEighth) {
    // Sixteen colours, range 128, no mix: h = 16 d2 - 1, so d2 = 17 + k is in band 2 at its
    // eighth k (technique 2) or quarter k / 2 (technique 1).
    struct Case {
        int technique;
        int eighth;
        std::vector<int> steps;  // at (0, 0), (1, 0), (0, 1), (1, 1)
    };
    // At d2 = 18, h = 287 = 2 * 128 + 31, and 31 / 16 = 1 is the eighth. A quarter spans two
    // eighths, so technique 1 is listed at even ones only.
    const std::vector<Case> cases{
        {1, 0, {-1, 0, 0, -1}}, {1, 2, {0, 0, 0, 0}},   {1, 4, {0, 0, 0, 0}},   {1, 6, {0, 1, 1, 0}},
        {2, 0, {-1, 0, 0, -1}}, {2, 1, {-1, 0, 0, 0}},  {2, 2, {-1, 0, 0, 0}},  {2, 3, {0, 0, 0, 0}},
        {2, 4, {0, 0, 0, 0}},   {2, 5, {0, 0, 1, 0}},   {2, 6, {0, 0, 1, 0}},   {2, 7, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        const Gradation g = gradation(0, 15, c.technique);
        std::vector<int> steps;
        // The offsets 6 and 4 are even, so a 2 x 2 pattern must treat these pixels like (0, 0) to
        // (1, 1). Subtracting the band, 2, leaves only the dither step.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}})
            steps.push_back(gradation_colour(g, 128, 17 + c.eighth, x + 6, y + 4, 0) - 2);
        EXPECT_EQ(steps, c.steps) << "technique " << c.technique << ", eighth " << c.eighth;
    }
}

TEST(GradationColour, StaysInsideTheGradation) {
    for (const int technique : {0, 1, 2})
        for (const int mix : {0, 255}) {
            const Gradation g = gradation(30, 45, technique, mix);
            for (const std::int64_t d2 : {0, 1, 500, 1000, 5000})
                for (const int random : {0, 1, 32767}) {
                    const int colour = gradation_colour(g, 1000, d2, 3, 4, random);
                    EXPECT_GE(colour, 30);
                    EXPECT_LE(colour, 45);
                }
        }
}

TEST(GradationFill, OfALargeCircleFarFromTheLightReachesTheEnd) {
    // Squared distances near 2 * 10000^2 times 256 colours do not fit in 32 bits.
    const int cx = 9000, cy = 9000, r = 900;
    const std::int64_t limit = std::int64_t{r} * r;
    for (const int mix : {0, 255}) {
        const Gradation g = gradation(0, 255, 0, mix);
        // Only two small windows of the circle: the side nearest the light and the farthest.
        std::map<int, int> lowest, highest;
        // The corner (8360, 8360) is 640 * sqrt(2) = 905 from the centre and (8364, 8364) is 899,
        // so the window straddles the rim; the other one mirrors it. The whole circle would record
        // about 2.5 million points.
        for (const DrawingLimits window : {DrawingLimits{8360, 8360, 8370, 8370}, DrawingLimits{9630, 9630, 9640, 9640}}) {
            PointRecorder recorder;
            model::seed_random(3);
            fill_gradation_circle(cx, cy, limit, 0, 0, g, window, model::random_number, recorder);
            // Without points low would stay 255 and high 0, and both bounds for the near window
            // would pass untested.
            ASSERT_FALSE(recorder.points.empty());
            int low = 255, high = 0;
            for (const auto& p : recorder.points) {
                low = std::min<int>(low, p.colour);
                high = std::max<int>(high, p.colour);
            }
            lowest[window.left] = low;
            highest[window.left] = high;
        }
        // The light is 12728 from the centre: the near side is at (11828 / 13628)^2 = 0.75 of the range.
        EXPECT_GT(lowest[8360], 150) << "mix " << mix;
        // 0.75 of 256 colours is about 193; the bounds leave room for noise on both sides.
        EXPECT_LT(highest[8360], 240) << "mix " << mix;
        EXPECT_GT(lowest[9630], 230) << "mix " << mix;
        EXPECT_EQ(highest[9630], 255) << "mix " << mix;
    }
}

TEST(GradationFill, OfAnEllipseGrowsAwayFromTheLight) {
    PointRecorder recorder;
    fill_gradation_ellipse(100, 100, 40, 10, 60, 100, gradation(0, 99, 0), everywhere, zero, recorder);
    std::map<int, int> colour_at;
    for (const auto& p : recorder.points)
        if (p.y == 100) colour_at[p.x] = p.colour;
    // One column for each x from 60 to 140. Checked first because operator[] would add a missing
    // column as colour 0.
    ASSERT_EQ(colour_at.size(), 81u);
    EXPECT_EQ(colour_at[60], 0);
    for (int x = 61; x <= 140; ++x) EXPECT_GE(colour_at[x], colour_at[x - 1]) << x;
    EXPECT_GT(colour_at[140], 85);
}

TEST(GradationSettings, TheCurrentGradationFollowsTheSelectedPreset) {
    app::reset_program_state();
    GradationSettings& settings = gradation_settings();
    EXPECT_EQ(settings.current.first, settings.presets[0].first);
    settings.presets[3] = {32, 40, 1, 7, 2};
    settings.current_preset = 3;
    // Derives current from the chosen preset: the count is 40 - 32 + 1 = 9 and the random range 7
    // + 1 = 8.
    select_gradation();
    EXPECT_EQ(settings.current.first, 32);
    EXPECT_EQ(settings.current.last, 40);
    EXPECT_EQ(settings.current.count, 9);
    EXPECT_TRUE(settings.current.inverted);
    EXPECT_EQ(settings.current.random_range, 8);
    EXPECT_EQ(settings.current.technique, 2);
    // Drops the changed preset so that later tests start from the defaults.
    app::reset_program_state();
    EXPECT_EQ(gradation_settings().current_preset, 0);
}

}  // namespace
}  // namespace kelvra::drawing
