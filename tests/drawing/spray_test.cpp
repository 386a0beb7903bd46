/*
 * Checks where the spray stamps, in which colours, and how many random values it uses up. Scripted
 * values make single stamps predictable, while the seeded generator shows that a spray can be
 * repeated exactly. The spray sends its stamps to a PointRecorder, whose points keep their order
 * and duplicates.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "drawing/spray.h"
#include "model/editing_state.h"
#include "support/point_recorder.h"

namespace kelvra::drawing {
namespace {

using testing::PointRecorder;
using testing::RecordedPoint;

// Hands out a fixed sequence of generator values and tells how many were taken.
struct ScriptedRandom {
    std::vector<int> values;
    std::size_t taken = 0;
    int operator()() {
        // Taken stops at the end of the script, so the count checks in the tests catch only a
        // spray that asks for too little; asking for too much fails here.
        if (taken >= values.size()) {
            ADD_FAILURE() << "the spray asked for more random values than expected";
            return 0;
        }
        return values[taken++];
    }
};

TEST(Spray, MonoStampsTheRandomPointsInsideTheDisc) {
    SpraySettings settings;
    settings.size = 5;  // r = 2
    settings.mono_flow = 4;
    // (dx, dy) = (0, 1) in; (-2, -2) out; (2, 0) in, on the rim; (2, 1) out.
    for (const platform::MouseButton button : {platform::MouseButton::left, platform::MouseButton::right}) {
        // Each try takes a pair, x before y, and an offset is the value mod 5 minus 2: 7 and 8
        // give (0, 1), 9 and 12 give (2, 0). A try outside the disc still uses its pair, so four
        // tries take eight values.
        ScriptedRandom random{{7, 8, 0, 5, 9, 12, 4, 3}};
        PointRecorder recorder;
        spray(settings, button, 100, 50, 15, 3, recorder, random);
        const std::uint8_t colour = button == platform::MouseButton::left ? 15 : 3;
        EXPECT_EQ(recorder.points, (std::vector<RecordedPoint>{{100, 51, colour}, {102, 50, colour}}));
        EXPECT_EQ(random.taken, 8u);
    }
}

TEST(Spray, OfSizeOneAlwaysStampsAtThePaintbrush) {
    SpraySettings settings;
    settings.size = 1;
    settings.mono_flow = 3;
    PointRecorder recorder;
    // With size 1 the only possible offset is 0, so the generator needs no seed here.
    spray(settings, platform::MouseButton::left, 7, 9, 15, 0, recorder, model::random_number);
    EXPECT_EQ(recorder.points, (std::vector<RecordedPoint>{{7, 9, 15}, {7, 9, 15}, {7, 9, 15}}));
}

TEST(Spray, MultiWalksThroughTheColoursFromARandomOne) {
    SpraySettings settings;
    settings.mono = false;
    settings.size = 1;  // every point at the paintbrush
    // Three stamps in all, so a run takes 2 + 3 * 2 = 8 values. In the second case 258 wraps to
    // colour 2, which has no flow; the walk goes down to 1 for two stamps, then through 0 and 255
    // to 254.
    settings.flow[254] = 1;
    settings.flow[1] = 2;
    struct Case {
        platform::MouseButton button;
        std::vector<int> values;  // direction, first colour, then two per stamp
        std::vector<std::uint8_t> colours;
    };
    const std::vector<Case> cases{
        {platform::MouseButton::left, {1, 254, 0, 0, 0, 0, 0, 0}, {254, 1, 1}},      // odd: upwards, through 255 and 0
        {platform::MouseButton::left, {6, 2 + 256, 0, 0, 0, 0, 0, 0}, {1, 1, 254}},  // even: downwards
        {platform::MouseButton::right, {1, 254, 0, 0, 0, 0, 0, 0}, {3, 3, 3}},        // the right button sprays the back colour
    };
    for (const Case& c : cases) {
        ScriptedRandom random{c.values};
        PointRecorder recorder;
        spray(settings, c.button, 5, 5, 15, 3, recorder, random);
        std::vector<std::uint8_t> colours;
        for (const auto& p : recorder.points) colours.push_back(p.colour);
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(random.taken, c.values.size());
    }
}

TEST(Spray, LandsTheSameOnTheSameSeedInBothModes) {
    SpraySettings mono;
    SpraySettings multi;
    multi.mono = false;
    for (int k = 0; k < 256; k += 5) multi.flow[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k % 7);
    for (const SpraySettings& settings : {mono, multi}) {
        PointRecorder first, second;
        model::seed_random(12345);
        spray(settings, platform::MouseButton::left, 200, 100, 15, 0, first, model::random_number);
        // Seeding again restarts the sequence; otherwise the second spray would carry on where the
        // first stopped.
        model::seed_random(12345);
        spray(settings, platform::MouseButton::left, 200, 100, 15, 0, second, model::random_number);
        // Two empty sprays would compare equal and prove nothing.
        ASSERT_FALSE(first.points.empty());
        EXPECT_EQ(first.points, second.points);
        for (const auto& p : first.points)
            EXPECT_LE((p.x - 200) * (p.x - 200) + (p.y - 100) * (p.y - 100), 15 * 15);
    }
}

}  // namespace
}  // namespace kelvra::drawing
