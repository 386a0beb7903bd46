/*
 * Checks the whole-buffer pixel operations on pictures of a few pixels, small enough for the
 * complete result to be written out. The recolouring operations share one picture, one tag table
 * and one colour map, and run through a common function signature in a table of cases. Counting
 * and block copying have tests of their own. Whole buffers are compared where pixels are written,
 * so a pixel that changes by mistake fails the test too.
 */
#include "pages/whole_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvra::pages {
namespace {

using Pixels = std::vector<std::uint8_t>;

TEST(WholePageTest, ColourReplacementsTouchOnlyTheirColours) {
    TagTable tags{};
    tags[3] = tags[200] = 1;
    std::array<std::uint8_t, 256> chain{};
    // Start from the identity map, so 0, 200 and 255 come out as they went in and the two entries
    // changed below account for all differences.
    for (int i = 0; i < 256; ++i) chain[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    chain[3] = 5;
    chain[5] = 7;  // a 3 must become 5, not 7
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer, and their
        // auto parameters take their types from it.
        void (*apply)(std::span<std::uint8_t>, const TagTable&, const std::array<std::uint8_t, 256>&);
        Pixels expected;
    };
    const Pixels picture{0, 3, 5, 200, 255, 3};
    const Case cases[] = {
        {"fill", [](auto p, auto&, auto&) { fill_page(p, 9); }, {9, 9, 9, 9, 9, 9}},
        {"tagged", [](auto p, auto& t, auto&) { replace_tagged_colours(p, 1, t); }, {0, 1, 5, 1, 255, 1}},
        {"everywhere", [](auto p, auto&, auto&) { replace_colour_everywhere(p, 3, 4); }, {0, 4, 5, 200, 255, 4}},
        {"remap once", [](auto p, auto&, auto& m) { remap_pixels(p, m); }, {0, 5, 7, 200, 255, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels pixels = picture;
        c.apply(pixels, tags, chain);
        EXPECT_EQ(pixels, c.expected);
    }
}

TEST(WholePageTest, CountsEveryPixelOfEveryColour) {
    const Pixels pixels{0, 3, 3, 255, 3};
    ColourCounts counts;
    // Stale counts must be cleared by the call: colour 1 is absent from the picture, so its 99 has
    // to become 0.
    counts.fill(99);
    EXPECT_EQ(count_used_colours(pixels, counts), 3);
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(counts[255], 1);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(count_used_colours({}, counts), 0);
}

TEST(WholePageTest, ABlockGoesBetweenBuffersOfDifferentStrides) {
    // A 4 x 3 source with the values 0..11, a 5 x 4 destination of 99s.
    Pixels source(12);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i);
    Pixels destination(20, 99);
    // Source offsets are 1*4+1 = 5, then 9 a row later; destination offsets are 2*5+3 = 13, then
    // 18. Using one stride for both buffers would misplace the second row.
    const Block block{.source_x = 1, .source_y = 1, .destination_x = 3, .destination_y = 2, .width = 2, .height = 2};
    copy_block(source.data(), 4, destination.data(), 5, block);
    const Pixels expected{99, 99, 99, 99, 99,  //
                          99, 99, 99, 99, 99,  //
                          99, 99, 99, 5,  6,   //
                          99, 99, 99, 9,  10};
    EXPECT_EQ(destination, expected);
}

}  // namespace
}  // namespace kelvra::pages
