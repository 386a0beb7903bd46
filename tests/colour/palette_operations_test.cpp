/*
 * Checks the palette arithmetic behind the editor on plain arrays, without a window or a running
 * program. Most tests start from a palette whose red component equals its index, so that after an
 * operation the red value tells where a colour came from. Operations that move or merge colours
 * also return a map from old to new index, and the tests hold the map and the pixel counts against
 * the palette, since a picture remapped with a wrong map would change its look.
 */
#include "colour/palette_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvra::colour {
namespace {

using platform::RgbColour;

// Colour i is (i, 255 - i, i / 2): every entry differs from every other.
Palette numbered() {
    // Red alone identifies an entry, which old_indices() relies on; green and blue only keep
    // neighbouring entries a small, known distance apart.
    Palette p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = {i, 255 - i, i / 2};
    return p;
}

::testing::AssertionResult is(const RgbColour& c, int r, int g, int b) {
    if (c.r == r && c.g == g && c.b == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") instead of (" << r << ", "
                                         << g << ", " << b << ")";
}

// The old index found at each of the positions first..last.
std::vector<int> old_indices(const Palette& p, int first, int last) {
    std::vector<int> result;
    for (int i = first; i <= last; ++i) result.push_back(p[static_cast<std::size_t>(i)].r);
    return result;
}

TEST(PaletteOperations, SpreadRampsTheColoursBetweenTheEndsAndLeavesAdjacentEndsAlone) {
    Palette p{};
    p[4] = {255, 100, 0};
    spread_colours(p, 0, 4);
    // A quarter of the way from 0 to 255 is 63.75, cut to 63; halfway is 127.5, cut to 127.
    EXPECT_TRUE(is(p[1], 63, 25, 0));
    EXPECT_TRUE(is(p[2], 127, 50, 0));
    EXPECT_TRUE(is(p[3], 191, 75, 0));
    EXPECT_TRUE(is(p[4], 255, 100, 0));

    p[10] = {200, 0, 0};  // a falling ramp truncates towards zero
    p[13] = {0, 0, 0};
    spread_colours(p, 10, 13);
    // The step is -200 / 3 = -66.67, cut to -66, which leaves 134. Rounding down to -67 would give
    // 133.
    EXPECT_TRUE(is(p[11], 134, 0, 0));
    EXPECT_TRUE(is(p[12], 67, 0, 0));

    Palette q = numbered();
    spread_colours(q, 20, 21);
    // Adjacent ends have nothing between them, and a spread must not change the ends themselves.
    EXPECT_TRUE(is(q[20], 20, 235, 10));
    EXPECT_TRUE(is(q[21], 21, 234, 10));
}

TEST(PaletteOperations, SwapExchangesOrRotatesAndTheMapFollowsEveryColour) {
    struct Case {
        const char* name;
        int first, last, destination;
        int shown_first, shown_last;  // the positions to look at
        std::vector<int> expected;    // old indices found there
    };
    // When the ranges overlap, the block lands whole and the colours it pushes out fill the gap:
    // 8, 9 and 10..14 become 10..14, 8, 9. At the palette's end the block is shortened first, so
    // 250..255 sent to 252 moves only 250..253.
    const Case cases[] = {
        {"overlapping forwards", 10, 14, 12, 10, 16, {15, 16, 10, 11, 12, 13, 14}},
        {"overlapping backwards", 10, 14, 8, 8, 14, {10, 11, 12, 13, 14, 8, 9}},
        {"apart", 10, 12, 40, 10, 12, {40, 41, 42}},
        {"apart, the other side", 10, 12, 40, 40, 42, {10, 11, 12}},
        {"cut at the palette's end", 0, 7, 252, 252, 255, {0, 1, 2, 3}},
        {"cut and overlapping", 250, 255, 252, 250, 255, {254, 255, 250, 251, 252, 253}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Palette p = numbered();
        const ColourMap map = swap_colours(p, c.first, c.last, c.destination);
        EXPECT_EQ(old_indices(p, c.shown_first, c.shown_last), c.expected);
        // Checking all 256 entries also proves that no two old colours share a new index. The
        // assertion stops at the first mismatch, so a broken map does not print hundreds of
        // failures.
        for (int old = 0; old < 256; ++old)  // the map sends each colour to where it went
            ASSERT_EQ(p[map[static_cast<std::size_t>(old)]].r, old) << "colour " << old;
    }
    // From 252 there is room for 256 - 252 = 4 colours of the eight; from 248 all eight just fit.
    EXPECT_EQ(moved_length(0, 7, 252), 4);
    EXPECT_EQ(moved_length(0, 7, 248), 8);
}

TEST(PaletteOperations, CopyAtTheEndOfThePaletteCopiesWhatFits) {
    const Palette source = numbered();
    Palette p = numbered();
    copy_colours(p, source, 8, 15, 252);
    EXPECT_EQ(old_indices(p, 248, 255), (std::vector<int>{248, 249, 250, 251, 8, 9, 10, 11}));
    // Overlapping ranges copy the colours as they were before.
    copy_colours(p, source, 8, 15, 10);
    EXPECT_EQ(old_indices(p, 8, 17), (std::vector<int>{8, 9, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(PaletteOperations, GreyNegativeAndInvertChangeOnlyTheBlock) {
    Palette p{};
    p[1] = {255, 255, 255};
    p[2] = {100, 0, 0};
    p[3] = {0, 0, 100};
    grey_colours(p, 1, 2);
    // White stays 255, so the three weights add up to the whole; red alone counts for 30 percent.
    EXPECT_TRUE(is(p[1], 255, 255, 255));
    EXPECT_TRUE(is(p[2], 30, 30, 30));
    EXPECT_TRUE(is(p[3], 0, 0, 100));

    negative_colours(p, 2, 3);
    // Each component becomes 255 minus itself: 30 turns into 225 and 100 into 155.
    EXPECT_TRUE(is(p[2], 225, 225, 225));
    EXPECT_TRUE(is(p[3], 255, 255, 155));
    EXPECT_TRUE(is(p[1], 255, 255, 255));

    Palette q = numbered();
    const ColourMap map = invert_colours(q, 5, 9);
    // The block 5..9 is reversed, so index i goes to 14 - i; the middle one, 7, keeps its place
    // and 4 and 10 lie outside.
    EXPECT_EQ(old_indices(q, 4, 10), (std::vector<int>{4, 9, 8, 7, 6, 5, 10}));
    EXPECT_EQ(map[5], 9);
    EXPECT_EQ(map[7], 7);
    EXPECT_EQ(map[9], 5);
}

TEST(PaletteOperations, ZapUnusedFillsTheUnusedColoursFromTheBlockInTurn) {
    const Palette source = numbered();
    Palette p = numbered();
    ColourCounts counts{};
    counts[0] = 5;
    counts[3] = 1;
    zap_unused_colours(p, source, counts, 10, 12);
    // The position selects the colour: an unused entry i takes 10 + i % 3, so 4 gets 11 and 6 gets
    // 10. Entries 0 and 3 have pixels and are kept, yet the cycle still counts past them.
    EXPECT_EQ(old_indices(p, 0, 6), (std::vector<int>{0, 11, 12, 3, 11, 12, 10}));
    zap_unused_colours(p, source, counts, 40, 40);
    EXPECT_EQ(old_indices(p, 0, 4), (std::vector<int>{0, 40, 40, 3, 40}));
}

TEST(PaletteOperations, ReduceWithRoomToSpareOnlyPacksTheUsedColours) {
    Palette p = numbered();
    ColourCounts counts{};
    counts[7] = 3;
    counts[100] = 1;
    counts[200] = 9;
    const Reduction r = reduce_colours(p, counts, 256);
    EXPECT_EQ(r.used, 3);
    // Used colours keep their order and close up from 0. The counts are moved along with them, so
    // they describe the packed palette afterwards.
    EXPECT_EQ(old_indices(p, 0, 2), (std::vector<int>{7, 100, 200}));
    for (int i = 3; i < 256; ++i) ASSERT_TRUE(is(p[static_cast<std::size_t>(i)], 0, 0, 0)) << i;
    EXPECT_EQ(r.map[7], 0);
    EXPECT_EQ(r.map[100], 1);
    EXPECT_EQ(r.map[200], 2);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[2], 9);
    EXPECT_EQ(counts[3], 0);
}

TEST(PaletteOperations, ReduceMergesTheClosestColoursByTheirCounts) {
    Palette p{};
    p[3] = {0, 0, 0};
    p[9] = {255, 255, 255};
    ColourCounts counts{};
    counts[3] = 1;
    counts[9] = 2;
    // A target of one forces even the two most distant colours to merge.
    Reduction r = reduce_colours(p, counts, 1);
    EXPECT_EQ(r.used, 1);
    EXPECT_TRUE(is(p[0], 171, 171, 171)) << "510 / 3 = 170, plus 1 for the odd count 3";
    EXPECT_TRUE(is(p[1], 0, 0, 0));
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(r.map[3], 0);
    EXPECT_EQ(r.map[9], 0);

    // Two pairs at the same distance: the one with fewer pixels merges; the colours above the
    // merged one move down, and so do the indices that pointed at them.
    Palette q{};
    q[0] = {10, 0, 0};
    q[1] = {20, 0, 0};
    q[2] = {100, 0, 0};
    q[3] = {110, 0, 0};
    ColourCounts many{};
    many[0] = 50;
    many[1] = 50;
    many[2] = 1;
    many[3] = 1;
    r = reduce_colours(q, many, 3);
    EXPECT_EQ(r.used, 3);
    EXPECT_TRUE(is(q[0], 10, 0, 0));
    EXPECT_TRUE(is(q[1], 20, 0, 0));
    // Both candidate pairs are 10 apart, but entries 2 and 3 hold 2 pixels together against 100.
    // Their even count adds nothing to (100 + 110) / 2 = 105.
    EXPECT_TRUE(is(q[2], 105, 0, 0));
    EXPECT_TRUE(is(q[3], 0, 0, 0));
    EXPECT_EQ(r.map[3], 2);
}

TEST(PaletteOperations, ReduceWeighsTheCountsOfABigPictureWithoutOverflow) {
    Palette p{};
    p[0] = {255, 255, 255};
    p[1] = {250, 250, 250};
    p[2] = {0, 0, 0};
    ColourCounts counts{};
    counts[0] = 10'000'000;  // 10000000 x 255 does not fit in 32 bits
    counts[1] = 10'000'001;
    counts[2] = 1;
    // The weighted sum is 5,050,000,250, beyond even an unsigned 32-bit integer, so the products
    // and their sum need a wider type.
    reduce_colours(p, counts, 2);
    // (10000000 x 255 + 10000001 x 250) / 20000001 = 252, plus 1 for the odd count.
    EXPECT_TRUE(is(p[0], 253, 253, 253));
    EXPECT_EQ(counts[0], 20'000'001);
}

TEST(PaletteOperations, SafetyColoursTakeTheLeastUsedSlotsHighestFirstAndRemapWhatUsedThem) {
    ColourCounts counts{};
    counts.fill(5);
    // Equal counts are settled in favour of the higher index, and the slots come back in ascending
    // order.
    EXPECT_EQ(safety_slots(counts), (std::array<int, 4>{252, 253, 254, 255}));
    counts[255] = 9;
    counts[10] = 1;
    counts[20] = 1;
    // Entries 10 and 20 are used least; the other two come from the ties at 5, where 255 no longer
    // takes part with its count of 9.
    EXPECT_EQ(safety_slots(counts), (std::array<int, 4>{10, 20, 253, 254}));

    Palette p = numbered();
    const std::array<RgbColour, 4> targets{RgbColour{0, 0, 0}, {108, 108, 108}, {168, 168, 168}, {255, 255, 255}};
    // Targets go to the slots in ascending order, so the first one lands on the lowest index.
    // Colours whose slot was taken are mapped to their nearest remaining match.
    const ColourMap map = apply_safety_colours(p, counts, targets);
    EXPECT_TRUE(is(p[10], 0, 0, 0));
    EXPECT_TRUE(is(p[20], 108, 108, 108));
    EXPECT_TRUE(is(p[253], 168, 168, 168));
    EXPECT_TRUE(is(p[254], 255, 255, 255));
    // Colour 10 was (10, 245, 5): its nearest in the changed palette is colour 11, (11, 244, 5).
    EXPECT_EQ(map[10], 11);
    EXPECT_EQ(map[20], 21);
    EXPECT_EQ(map[30], 30);
}

TEST(PaletteOperations, CountsMoveWithTheirColours) {
    ColourCounts counts{};
    counts[1] = 4;
    counts[2] = 6;
    ColourMap map = identity_map();
    map[1] = 2;
    map[2] = 1;
    // Entries 1 and 2 trade places, so neither count may be overwritten before it has been read.
    move_counts(counts, map);
    EXPECT_EQ(counts[1], 6);
    EXPECT_EQ(counts[2], 4);
    map[2] = 2;  // a merge adds up
    move_counts(counts, map);
    // Both 1 and 2 now point at 2, so 6 + 4 = 10 and entry 1 is left without pixels.
    EXPECT_EQ(counts[2], 10);
    EXPECT_EQ(used_colours(counts), 1);
}

TEST(PaletteOperations, BlockScrollersShowTheirShiftSignedBelowOneHundred) {
    // The shift is 255 - position, so 255 is rest, 250 gives +5 and 256 gives -1. The text has
    // three characters, so from 100 on the sign gives way to the third digit and 155 and 355 read
    // the same.
    const struct {
        int position;
        const char* text;
    } cases[] = {{255, "000"}, {250, "+ 5"}, {205, "+50"}, {155, "100"}, {0, "255"},
                 {256, "- 1"}, {354, "-99"}, {355, "100"}, {510, "255"}};
    for (const auto& c : cases) EXPECT_EQ(block_shift_text(c.position), c.text) << c.position;
    EXPECT_EQ(shifted_component(100, 250), 105);
    // 250 + 255 = 505 is held at 255, and 10 - 255 = -245 at 0.
    EXPECT_EQ(shifted_component(250, 0), 255);
    EXPECT_EQ(shifted_component(10, 510), 0);
}

}  // namespace
}  // namespace kelvra::colour
