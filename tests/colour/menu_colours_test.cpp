/*
 * Checks how a colour is looked up in a palette and how the five menu colours are chosen from it.
 * Each test fills a palette with one colour and sets a few entries, so that the expected indices
 * can be worked out by hand. The exclusion table, the menu colours and the settings are shared
 * state, which the fixture resets before and after each test. The choice uses targets that
 * copy_menu_colour_targets() has to refresh after the settings change.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "colour/colour_matching.h"
#include "colour/menu_colours.h"
#include "display/interface_colours.h"
#include "settings/settings.h"

namespace kelvra::colour {
namespace {

using Choice = std::array<std::uint8_t, 5>;  // black, dark, light, white, fifth

Palette filled(platform::RgbColour colour) {
    Palette p;
    p.fill(colour);
    return p;
}

class ColourMatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_colour_matching();
        reset_menu_colours();
        settings::reset_settings();
    }
    void TearDown() override {
        reset_colour_matching();
        reset_menu_colours();
        settings::reset_settings();
    }
};

TEST_F(ColourMatchingTest, NearestColourTakesTheLowestIndexOnTiesAndSkipsExcludedColours) {
    Palette p = filled({255, 0, 0});
    p[10] = {90, 100, 100};
    p[20] = {110, 100, 100};  // as far from (100, 100, 100) as entry 10
    p[30] = {100, 100, 100};
    EXPECT_EQ(find_best_match(p, 100, 100, 100), 30);
    EXPECT_EQ(find_best_match(p, 100, 100, 99), 30);
    auto& excluded = colour_matching().exclusion_table;
    excluded[30] = 1;
    EXPECT_EQ(find_best_match(p, 100, 100, 100), 10);
    excluded[10] = 1;
    EXPECT_EQ(find_best_match(p, 100, 100, 100), 20);
    EXPECT_EQ(find_best_match_any(p, 100, 100, 100), 30);
    excluded.fill(1);
    EXPECT_EQ(find_best_match(p, 100, 100, 100), 30);  // nothing left: the nearest of all
    // find_four_nearest() takes no notice of the exclusion table, in which everything is marked
    // here. The fourth place goes to index 0, the lowest of the equal fill entries.
    EXPECT_EQ((find_four_nearest(100, 100, 100, p)), (std::array<int, 4>{30, 10, 20, 0}));
}

TEST_F(ColourMatchingTest, TheDistanceWeighsGreenMostAndBlueLeast) {
    Palette p = filled({255, 255, 255});
    p[1] = {10, 0, 0};
    p[2] = {0, 10, 0};
    p[3] = {0, 0, 10};
    EXPECT_EQ((find_four_nearest(0, 0, 0, p)), (std::array<int, 4>{3, 1, 2, 0}));
    // The difference is squared and then weighted: 10 x 10 x 236 for green.
    EXPECT_EQ(colour_distance(p[2], 0, 0, 0), 23600);
}

TEST_F(ColourMatchingTest, MenuColoursForCraftedPalettes) {
    struct Case {
        const char* name;
        Palette palette;
        Choice expected;
    };
    const platform::RgbColour black{0, 0, 0}, white{255, 255, 255}, dark{108, 108, 108}, light{168, 168, 168};
    // With all entries equal the result shows the order of choosing: black takes 0, white 1, light
    // 2 and dark 3, each skipping what is taken, and the fifth gets 4, the lowest index left.
    Palette identical = filled({50, 60, 70});
    Palette spread = filled({200, 0, 200});
    spread[40] = black;
    spread[41] = dark;
    spread[42] = light;
    spread[43] = white;
    // The grey nearest to the light target (100) is darker than the one left for dark (240).
    Palette inverted = filled(white);
    // Light is chosen before dark and takes entry 2, as 100 is 68 away from 168 and 240 is 72
    // away. Dark is left with entry 3. Light would then be the darker one, so the two are
    // exchanged.
    inverted[0] = black;
    inverted[2] = {100, 100, 100};
    inverted[3] = {240, 240, 240};
    // Two entries at the same distance from each target: the lower index is chosen.
    Palette ties = filled({0, 0, 255});
    ties[9] = {0, 0, 0};
    ties[5] = {0, 0, 0};
    ties[12] = {255, 255, 255};
    ties[8] = {255, 255, 255};
    ties[70] = {100, 108, 108};
    ties[60] = {116, 108, 108};
    ties[90] = {168, 160, 168};
    ties[80] = {168, 176, 168};
    // The skin's own colours.
    Palette skin = filled({0, 0, 170});
    skin[0] = black;
    skin[25] = dark;
    skin[7] = light;
    skin[15] = white;
    const Case cases[] = {
        {"256 identical entries", identical, {0, 3, 2, 1, 4}},
        {"exact matches elsewhere", spread, {40, 41, 42, 43, 0}},
        {"light darker than dark", inverted, {0, 2, 3, 1, 4}},
        {"ties", ties, {5, 60, 80, 8, 0}},
        {"skin colours", skin, {0, 25, 7, 15, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_menu_colours(c.palette), c.expected) << c.name;
        // Puts the default choice back, so that previous holds 0, 25, 7, 15, 1 in every case and
        // not the colours of the case before.
        reset_menu_colours();
        display::select_menu_colours(c.palette);
        const MenuColours& m = menu_colours();
        EXPECT_EQ((Choice{m.menu_black, m.menu_dark, m.menu_light, m.menu_white, m.menu_transparent}), c.expected)
            << c.name;
        EXPECT_EQ(m.previous, (Choice{0, 25, 7, 15, 1})) << c.name;
    }
}

TEST_F(ColourMatchingTest, TheMenuColoursFollowTheTargetsFromTheSettings) {
    Palette p = filled({255, 0, 0});
    p[0] = {0, 0, 0};
    p[1] = {255, 255, 255};
    p[2] = {108, 108, 108};
    p[3] = {168, 168, 168};
    p[4] = {40, 40, 160};
    p[5] = {200, 200, 100};
    EXPECT_EQ(choose_menu_colours(p), (Choice{0, 2, 3, 1, 4}));
    settings::Settings& prefs = settings::settings();
    prefs.dark_r = prefs.dark_g = 40;
    prefs.dark_b = 160;
    prefs.light_r = prefs.light_g = 200;
    prefs.light_b = 100;
    copy_menu_colour_targets();
    EXPECT_EQ(choose_menu_colours(p), (Choice{0, 4, 5, 1, 2}));
}

}  // namespace
}  // namespace kelvra::colour
