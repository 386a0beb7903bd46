#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "files/colour_reduction.h"

namespace kelvra::files {
namespace {

using Colour = std::array<int, 3>;
constexpr std::size_t plenty = std::size_t{1} << 30;

TrueColourBuffer buffer_of(int width, int height, const std::vector<Colour>& pixels) {
    TrueColourBuffer buffer;
    EXPECT_TRUE(buffer.allocate(width, height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c) buffer.rgb[3 * i + c] = static_cast<std::uint8_t>(pixels[i][c]);
    return buffer;
}

// A palette whose entries are all (1, 2, 3), to see which entries the reduction leaves alone.
platform::PaletteColours marked_palette() {
    platform::PaletteColours palette;
    palette.fill({1, 2, 3});
    return palette;
}

Colour colour_at(const platform::PaletteColours& palette, std::uint8_t index) {
    return {palette[index].r, palette[index].g, palette[index].b};
}

TEST(ColourReduction, APictureOfAtMost256ColoursKeepsThemExactly) {
    // Close colours that share a histogram cell stay apart too.
    const std::vector<Colour> colours = {{0, 0, 0},   {1, 1, 1},     {255, 255, 255}, {254, 255, 255}, {7, 130, 201},
                                         {8, 130, 201}, {200, 10, 10}, {10, 200, 10},    {10, 10, 200},   {99, 98, 97}};
    std::vector<Colour> pixels;
    for (int i = 0; i < 7 * 5; ++i) pixels.push_back(colours[static_cast<std::size_t>((i * 3 + i / 7) % 10)]);
    TrueColourBuffer buffer = buffer_of(7, 5, pixels);
    std::vector<std::uint8_t> indices(pixels.size());
    platform::PaletteColours palette = marked_palette();
    ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, plenty));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_LT(indices[i], 10);
        EXPECT_EQ(colour_at(palette, indices[i]), pixels[i]) << i;
    }
    for (int i = 10; i < 256; ++i) EXPECT_EQ(palette[static_cast<std::size_t>(i)].b, 3) << i;
}

TEST(ColourReduction, ThePaletteRunsByHueThenLightnessWithGreysAmongTheReds) {
    struct Case {
        const char* name;
        std::vector<Colour> colours;  // by decreasing pixel count
        std::vector<Colour> palette;
    };
    const Case cases[] = {
        {"greys have hue 0",
         {{200, 0, 0}, {0, 0, 200}, {150, 150, 150}, {0, 200, 0}, {50, 50, 50}},
         {{50, 50, 50}, {200, 0, 0}, {150, 150, 150}, {0, 200, 0}, {0, 0, 200}}},
        // Hue bytes 0 and 12 fall in one group and sort by lightness; 22, 16 from its mean, does not.
        {"near hues share a group",
         {{250, 0, 0}, {100, 30, 0}, {100, 52, 0}},
         {{100, 30, 0}, {250, 0, 0}, {100, 52, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Colour> pixels;
        for (std::size_t i = 0; i < c.colours.size(); ++i)
            pixels.insert(pixels.end(), c.colours.size() - i, c.colours[i]);
        TrueColourBuffer buffer = buffer_of(static_cast<int>(pixels.size()), 1, pixels);
        std::vector<std::uint8_t> indices(pixels.size());
        platform::PaletteColours palette = marked_palette();
        ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, plenty));
        for (std::size_t j = 0; j < c.palette.size(); ++j) EXPECT_EQ(colour_at(palette, static_cast<std::uint8_t>(j)), c.palette[j]) << c.name << " " << j;
    }
}

// Every colour of a 64 x 32 x 16 grid over the cube, far more than a palette holds.
std::vector<Colour> colour_cube(int width, int height) {
    std::vector<Colour> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back({x * 255 / (width - 1), y * 255 / (height - 1), (x * 5 + y * 3) % 256});
    return pixels;
}

TEST(ColourReduction, DiffusionKeepsTheAverageColourOfEveryArea) {
    // A smooth picture of 65536 colours: each palette colour stands for a wide patch of them, and
    // only the diffusion keeps the average of a small area. The border, where the colours reach
    // the edges of the colour cube and errors are clamped away, is left out.
    const int side = 256, block = 8;
    std::vector<Colour> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.push_back({x, y, (x + y) / 2});
    TrueColourBuffer buffer = buffer_of(side, side, pixels);
    std::vector<std::uint8_t> indices(pixels.size());
    platform::PaletteColours palette = marked_palette();
    ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, plenty));
    double worst = 0;
    for (int by = block; by < side - block; by += block)
        for (int bx = block; bx < side - block; bx += block)
            for (std::size_t c = 0; c < 3; ++c) {
                double difference = 0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x) {
                        const std::size_t i = static_cast<std::size_t>(y * side + x);
                        difference += colour_at(palette, indices[i])[c] - pixels[i][c];
                    }
                worst = std::max(worst, std::abs(difference) / (block * block));
            }
    EXPECT_LT(worst, 2.0);
}

TEST(ColourReduction, PicturesOnePixelWideOrHighHandOnOnlyTheSharesInside) {
    for (const auto& [width, height] : {std::pair{1, 600}, std::pair{600, 1}}) {
        std::vector<Colour> pixels;
        for (int i = 0; i < 600; ++i) pixels.push_back({i * 255 / 599, (i * 7) % 256, 255 - i * 255 / 599});
        TrueColourBuffer buffer = buffer_of(width, height, pixels);
        std::vector<std::uint8_t> indices(pixels.size(), 255);
        platform::PaletteColours palette = marked_palette();
        ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, plenty));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Colour got = colour_at(palette, indices[i]);
            for (std::size_t c = 0; c < 3; ++c) ASSERT_LE(std::abs(got[c] - pixels[i][c]), 24) << width << "x" << height << " " << i;
        }
    }
}

TEST(ColourReduction, CountsAndSumsHoldAPictureOfSixteenMillionPixels) {
    // 4000 x 4000 of one colour, and a first row of 600 others so that the histogram is used:
    // 16 million times 255 does not fit in a signed 32-bit sum.
    const int width = 4000, height = 4000;
    TrueColourBuffer buffer;
    ASSERT_TRUE(buffer.allocate(width, height));
    for (std::size_t i = 0; i < buffer.pixel_count(); ++i) {
        buffer.rgb[3 * i] = 255;
        buffer.rgb[3 * i + 1] = 250;
        buffer.rgb[3 * i + 2] = 245;
    }
    for (int x = 0; x < 600; ++x) {
        std::uint8_t* p = buffer.row(0) + 3 * x;
        p[0] = static_cast<std::uint8_t>(x % 100);
        p[1] = static_cast<std::uint8_t>(x / 100 * 20);
        p[2] = static_cast<std::uint8_t>(x % 7 * 10);
    }
    std::vector<std::uint8_t> indices(buffer.pixel_count());
    platform::PaletteColours palette = marked_palette();
    ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, plenty));
    // The error the first row hands down dies out within a few rows.
    const std::uint8_t base = indices[static_cast<std::size_t>(width) * (height - 1)];
    EXPECT_EQ(colour_at(palette, base), (Colour{255, 250, 245}));
    std::size_t others = 0;
    for (std::size_t i = static_cast<std::size_t>(width) * 16; i < indices.size(); ++i) others += indices[i] != base;
    EXPECT_EQ(others, 0u);
}

TEST(ColourReduction, EveryOccupiedCellGetsItsOwnEntryWhenTheyAreFewerThanTheSlots) {
    // 1024 colours in 64 histogram cells side by side along red. Blue sits at the low or the high
    // end of one blue cell, in turns, so that once a cluster holds a few cells its blue means
    // differ more than its red ones although all of them lie in one blue slice.
    std::vector<Colour> pixels;
    std::vector<Colour> means;
    for (int cell = 0; cell < 64; ++cell) {
        const int blue = cell % 2 == 0 ? 0 : 7;
        for (int k = 0; k < 16; ++k) pixels.push_back({4 * cell + k % 4, k / 4, blue});
        means.push_back({4 * cell + 2, 2, blue});
    }
    TrueColourBuffer buffer = buffer_of(32, 32, pixels);
    std::vector<std::uint8_t> indices(pixels.size());
    platform::PaletteColours palette = marked_palette();
    ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, plenty));
    std::vector<Colour> made;
    for (std::size_t j = 0; j < means.size(); ++j) made.push_back(colour_at(palette, static_cast<std::uint8_t>(j)));
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, means);
}

TEST(ColourReduction, ShortOfMemoryItTakesACoarserHistogramOrNone) {
    for (std::size_t k = 0; k < histogram_depths.size(); ++k) {
        const std::size_t bytes = reduction_bytes(histogram_depths[k]);
        EXPECT_EQ(histogram_depth_for(bytes), &histogram_depths[k]);
        EXPECT_EQ(histogram_depth_for(bytes - 1), k + 1 < histogram_depths.size() ? &histogram_depths[k + 1] : nullptr);
        if (k > 0) {
            EXPECT_LT(bytes, reduction_bytes(histogram_depths[k - 1]));
        }
    }
    const std::vector<Colour> pixels = colour_cube(40, 20);
    std::vector<std::uint8_t> indices(pixels.size(), 7);
    platform::PaletteColours palette = marked_palette();
    const std::size_t smallest = reduction_bytes(histogram_depths.back());
    TrueColourBuffer buffer = buffer_of(40, 20, pixels);
    EXPECT_FALSE(reduce_true_colour(indices.data(), buffer, palette, smallest - 1));
    EXPECT_EQ(indices, std::vector<std::uint8_t>(pixels.size(), 7)) << "nothing changes";
    for (const platform::RgbColour& entry : palette) ASSERT_EQ(entry.b, 3);
    ASSERT_TRUE(reduce_true_colour(indices.data(), buffer, palette, smallest));
    // A few colours need no histogram at all.
    TrueColourBuffer few = buffer_of(2, 1, {{9, 9, 9}, {200, 0, 0}});
    EXPECT_TRUE(reduce_true_colour(indices.data(), few, palette, 0));
}

}  // namespace
}  // namespace kelvra::files
