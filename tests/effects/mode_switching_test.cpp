// Turning colour modes on and off: at most one colour effect, Smear beside Transparency.
#include <gtest/gtest.h>

#include <string>

#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"

namespace kelvra::effects {
namespace {

// The six colour switches as letters (Shade, Quick-shade, Transparency, sMooth, smEar, Tiling),
// '.' for off.
std::string switches(const DrawingModes& m) {
    // The position tells the modes apart, not the letter alone: T at index 2 is transparency, T at
    // index 5 is tiling.
    std::string s = "......";
    if (m.shade_on) s[0] = 'S';
    if (m.quick_shade_on) s[1] = 'Q';
    if (m.transparency_on) s[2] = 'T';
    if (m.smooth_on) s[3] = 'M';
    if (m.smear_on) s[4] = 'E';
    if (m.tiling_on) s[5] = 'T';
    return s;
}

TEST(ModeSwitching, FollowsTheExclusionRules) {
    using M = ColourMode;
    using E = ColourEffect;
    struct Step {
        M mode;
        bool on;
    };
    // The steps are applied in order to one set of modes, so a later step shows what it does to
    // the modes switched on before it.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::uint8_t transparency_kind;
        const char* expected_switches;
        E expected_effect;
    };
    // Smear has a switch but no colour effect of its own, so alone it leaves the effect at none.
    // Beside transparency the effect is the one chosen by the transparency kind, where kind 0
    // means interpolate.
    const Case cases[] = {
        {"shade", {{M::shade, true}}, 0, "S.....", E::shade},
        {"quick-shade replaces shade", {{M::shade, true}, {M::quick_shade, true}}, 0, ".Q....", E::quick_shade},
        {"transparency by kind", {{M::transparency, true}}, transparency_subtractive, "..T...", E::subtractive},
        {"smooth replaces transparency", {{M::transparency, true}, {M::smooth, true}}, 0, "...M..", E::smooth},
        {"tiling replaces smooth", {{M::smooth, true}, {M::tiling, true}}, 0, ".....T", E::tiling},
        {"smear replaces shade", {{M::shade, true}, {M::smear, true}}, 0, "....E.", E::none},
        {"smear keeps transparency", {{M::transparency, true}, {M::smear, true}}, transparency_additive, "..T.E.",
         E::additive},
        {"transparency keeps smear", {{M::smear, true}, {M::transparency, true}}, 0, "..T.E.", E::interpolate},
        {"shade replaces smear", {{M::smear, true}, {M::shade, true}}, 0, "S.....", E::shade},
        {"off clears the effect", {{M::tiling, true}, {M::tiling, false}}, 0, "......", E::none},
        {"smear off keeps transparency", {{M::transparency, true}, {M::smear, true}, {M::smear, false}}, 0,
         "..T...", E::interpolate},
        {"transparency off keeps smear", {{M::smear, true}, {M::transparency, true}, {M::transparency, false}}, 0,
         "....E.", E::none},
    };
    for (const Case& c : cases) {
        // A new local object for each case, so nothing carries over and the program's shared modes
        // stay untouched.
        DrawingModes m;
        // Set before the steps, because switching transparency on picks the effect from the kind.
        m.transparency_kind = c.transparency_kind;
        for (const Step& step : c.steps) set_colour_effect(m, step.mode, step.on);
        EXPECT_EQ(switches(m), c.expected_switches) << c.name;
        // The switches and the effect are compared separately, because they can differ: "....E."
        // goes with none.
        EXPECT_EQ(m.colour_effect, c.expected_effect) << c.name;
    }
}

TEST(ModeSwitching, TheTestsAreIndependentAndAllOffClearsEverything) {
    DrawingModes m;
    // Stencil and grid stand outside the exclusion rules, so switching shade on must leave both as
    // they are.
    m.stencil_on = m.grid_on = true;
    set_colour_effect(m, ColourMode::shade, true);
    EXPECT_TRUE(m.stencil_on && m.grid_on);
    EXPECT_TRUE(any_mode_on(m));
    // Clears the colour modes and the independent ones together, and also the effect, which
    // any_mode_on alone would not show.
    all_modes_off(m);
    EXPECT_FALSE(any_mode_on(m));
    EXPECT_EQ(m.colour_effect, ColourEffect::none);
}

}  // namespace
}  // namespace kelvra::effects
