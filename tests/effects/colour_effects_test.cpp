// The colour effects at the edges of their rules, one painted pixel at a time.
#include <gtest/gtest.h>

#include <vector>

#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "effects/plot_with_effects.h"
#include "effects/shade_remaps.h"
#include "effects/small_picture.h"
#include "effects/stamp_paintbrush.h"
#include "effects/transparency_tables.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::effects {
namespace {

using testing::SmallPicture;

TEST(ShadeRemaps, FollowTheRangesOfTheTableByMode) {
    struct Case {
        const char* name;
        std::vector<int> cells;  // -1 is a break
        int step;
        std::uint8_t mode;
        std::vector<std::pair<int, int>> forward, backward;
    };
    const Case cases[] = {
        {"normal", {10, 20, 30, -1, 40, 50}, 1, shade_normal,
         {{10, 20}, {20, 30}, {30, 30}, {40, 50}, {50, 50}, {0, 0}, {35, 35}},
         {{10, 10}, {20, 10}, {30, 20}, {40, 40}, {50, 40}, {255, 255}}},
        // 4 mod 3 = 1, and backwards the remainder is taken non-negative.
        {"loop", {10, 20, 30}, 4, shade_loop, {{10, 20}, {20, 30}, {30, 10}}, {{10, 30}, {20, 10}, {30, 20}}},
        {"no sat", {10, 20, 30}, 2, shade_no_saturation, {{10, 30}, {20, 20}, {30, 30}},
         {{30, 10}, {10, 10}, {20, 20}}},
        // A colour in two ranges takes the value written last.
        {"repeated colour", {10, 20, -1, 10, 30}, 1, shade_normal, {{10, 30}, {20, 20}}, {{20, 10}, {30, 10}}},
        // A range that runs up to the last cell of the table.
        {"to the end", {}, 1, shade_normal, {{7, 8}, {8, 8}}, {{8, 7}}},
    };
    for (const Case& c : cases) {
        ShadeTable table;
        table.cells.fill(shade_blank_cell);
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            table.cells[i] = c.cells[i] < 0 ? shade_blank_cell + 1 : c.cells[i];
        if (c.cells.empty()) table.cells[shade_cell_count - 2] = 7, table.cells[shade_cell_count - 1] = 8;
        table.step = static_cast<std::uint8_t>(c.step);
        table.mode = c.mode;
        const ShadeRemaps remaps = shade_remaps_of(table);
        for (auto [from, to] : c.forward) EXPECT_EQ(remaps.forward[from], to) << c.name << " forward " << from;
        for (auto [from, to] : c.backward) EXPECT_EQ(remaps.backward[from], to) << c.name << " backward " << from;
    }
}

TEST(Shade, ShadesForwardWithTheLeftButtonAndBackWithTheRight) {
    SmallPicture picture(2, 1, {20, 20});
    ShadeTable table;
    table.cells.fill(shade_blank_cell);
    table.cells[0] = 10, table.cells[1] = 20, table.cells[2] = 30;
    table.step = 1;
    build_shade_remaps(table);
    set_colour_effect(ColourMode::shade, true);
    begin_stroke(platform::MouseButton::left);
    plot_with_effects(0, 0, 99);
    begin_stroke(platform::MouseButton::right);
    plot_with_effects(1, 0, 99);
    EXPECT_EQ(picture.text(), "30 10");
}

TEST(Shade, LeavesEveryColourAsItIsBeforeAnyTableIsBuilt) {
    SmallPicture picture(3, 1, {0, 77, 255});
    set_colour_effect(ColourMode::shade, true);
    for (int x = 0; x < 3; ++x) plot_with_effects(x, 0, 5);
    EXPECT_EQ(picture.text(), "0 77 255");
}

TEST(QuickShade, MovesAlongTheRangeOfTheTwoColours) {
    struct Case {
        int fore, back, step;
        std::uint8_t mode;
        platform::MouseButtons buttons;       // held now, which never decides
        platform::MouseButton stroke_button;  // the button that began the stroke
        int pixel, result;
    };
    using enum platform::MouseButton;
    const Case cases[] = {
        {15, 0, 3, shade_normal, left, left, 14, 15},
        {15, 0, 3, shade_loop, left, left, 14, 1},
        {15, 0, 3, shade_no_saturation, left, left, 14, 14},
        {15, 0, 3, shade_normal, left, left, 20, 20},  // outside 0..15
        {15, 0, 3, shade_normal, right, right, 14, 11},  // the right button moves towards the back colour
        {15, 0, 3, shade_loop, right, right, 1, 14},
        {0, 15, 3, shade_normal, left, left, 14, 11},  // fore below back: the left button moves down
        {15, 0, 19, shade_normal, left, left, 5, 8},   // the step is taken modulo the range's size
        {7, 7, 3, shade_normal, left, left, 7, 7},     // a range of one colour
        // A shape is painted at the release, or while another button is down: the stroke's
        // button decides.
        {15, 0, 3, shade_normal, none, right, 14, 11},
        {15, 0, 3, shade_normal, none, left, 14, 15},
        {15, 0, 3, shade_normal, left, right, 14, 11},
        {15, 0, 3, shade_normal, right, left, 14, 15},
    };
    for (const Case& c : cases) {
        SmallPicture picture(1, 1, {c.pixel});
        model::editing().fore_colour = static_cast<std::uint8_t>(c.fore);
        model::editing().back_colour = static_cast<std::uint8_t>(c.back);
        drawing_modes().quick_shade_step = static_cast<std::uint8_t>(c.step);
        drawing_modes().quick_shade_mode = c.mode;
        set_colour_effect(ColourMode::quick_shade, true);
        begin_stroke(c.stroke_button);
        platform::input().mouse_buttons = c.buttons;
        plot_with_effects(0, 0, 200);
        EXPECT_EQ(picture.at(0, 0), c.result) << "pixel " << c.pixel << " step " << c.step << " mode " << int(c.mode)
                                              << " buttons " << int(c.buttons.bits());
    }
}

TEST(Transparency, WeighsThePaintedColourByTheOpacity) {
    struct Case {
        int opacity, paint_step, picture_step;
        int painted, under, result;
    };
    const Case cases[] = {
        {50, 128, 128, 200, 100, 150},
        {33, 84, 171, 200, 100, 132},  // (200 * 84 + 100 * 171) >> 8
        {100, 256, 0, 200, 100, 200},  // the painted colour's best match
        {0, 0, 256, 200, 100, 100},    // the picture's
    };
    for (const Case& c : cases) {
        SmallPicture picture(1, 1, {c.under});
        build_transparency_tables(c.opacity);
        EXPECT_EQ(drawing_modes().paint_weight[1], c.paint_step) << c.opacity;
        EXPECT_EQ(drawing_modes().picture_weight[1], c.picture_step) << c.opacity;
        set_colour_effect(ColourMode::transparency, true);
        plot_with_effects(0, 0, static_cast<std::uint8_t>(c.painted));
        EXPECT_EQ(picture.at(0, 0), c.result) << c.opacity;
    }
}

TEST(Transparency, MixesComponentsAndMatchesThemInThePaletteOnScreen) {
    SmallPicture picture(3, 1, {2, 2, 2});
    model::Palette& palette = model::editing().main_palette;
    palette[1] = {200, 0, 0};
    palette[2] = {0, 100, 0};
    palette[3] = {200, 100, 0};  // the additive mix
    palette[4] = {100, 50, 0};   // the half-and-half mix
    const struct {
        std::uint8_t kind;
        int result;
    } cases[] = {{transparency_interpolate, 4}, {transparency_additive, 3}, {transparency_subtractive, 0}};
    int x = 0;
    for (const auto& c : cases) {
        drawing_modes().transparency_kind = c.kind;
        set_colour_effect(ColourMode::transparency, true);
        plot_with_effects(x, 0, 1);
        EXPECT_EQ(picture.at(x, 0), c.result) << int(c.kind);
        ++x;
    }
}

TEST(Smooth, AveragesTheNeighboursInsideThePicture) {
    struct Case {
        const char* name;
        SmoothMatrix weights;
        std::vector<int> pixels;  // 3 x 3
        int x, y;
        int result;
    };
    const Case cases[] = {
        // At column 0 only six weights count: (2 + 4 + 2) * 100 + (1 + 2 + 1) * 40 over 12.
        {"column 0", {1, 2, 1, 2, 4, 2, 1, 2, 1}, {100, 40, 0, 100, 40, 0, 100, 40, 0}, 0, 1, 80},
        // Weight sum 25 is odd: one is added to every average.
        {"odd weight sum", {1, 3, 1, 3, 9, 3, 1, 3, 1}, std::vector<int>(9, 100), 1, 1, 101},
        {"odd sum on white", {1, 3, 1, 3, 9, 3, 1, 3, 1}, std::vector<int>(9, 255), 1, 1, 255},
        {"one colour", {1, 2, 1, 2, 4, 2, 1, 2, 1}, std::vector<int>(9, 60), 1, 1, 60},
        {"no weight", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1, 5},
    };
    for (const Case& c : cases) {
        SmallPicture picture(3, 3, c.pixels);
        drawing_modes().smooth_matrix = c.weights;
        set_colour_effect(ColourMode::smooth, true);
        plot_with_effects(c.x, c.y, 200);
        EXPECT_EQ(picture.at(c.x, c.y), c.result) << c.name;
    }
}

TEST(EffectSource, IsThePageWithFeedbackAndTheBackupWithout) {
    // Weight only on the left neighbour: each pixel takes the colour at its left in the source.
    for (const bool feedback : {true, false}) {
        SmallPicture picture(4, 1, {90, 0, 0, 0});
        picture.set_backup({90, 0, 0, 0});
        settings::settings().fx_feedback = feedback ? 1 : 0;
        drawing_modes().smooth_matrix = {0, 2, 0, 0, 0, 0, 0, 0, 0};
        set_colour_effect(ColourMode::smooth, true);
        for (int x = 1; x < 4; ++x) plot_with_effects(x, 0, 200);
        EXPECT_EQ(picture.text(), feedback ? "90 90 90 90" : "90 90 0 0") << feedback;
    }
}

TEST(Tiling, RepeatsTheBrushFromItsOffsetWhateverTheBrushSize) {
    SmallPicture picture(4, 2);
    picture.set_brush(2, 2, {1, 2, 3, 4});
    // Offsets left over from a larger brush still land inside this one.
    drawing_modes().tiling_offset_x = 5;
    drawing_modes().tiling_offset_y = 3;
    set_colour_effect(ColourMode::tiling, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) plot_with_effects(x, y, 200);
    EXPECT_EQ(picture.text(), "4 3 4 3/2 1 2 1");
}

}  // namespace
}  // namespace kelvra::effects
