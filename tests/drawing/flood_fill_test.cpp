/*
 * Tests flood filling and colour replacement on small pictures held in memory. mark_fill_region
 * only searches: it leaves the 4-connected region of the seed's colour in a FillRegion, and
 * painting is a separate step that reads those marks. The marks are compared with patterns written
 * out by hand and with two searches that work in different ways, a queue of single pixels and
 * repeated passes over rows. Painted points go to a recorder that keeps their order.
 * replace_colour needs no region and changes a colour wherever it occurs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "drawing/flood_fill.h"
#include "pages/replace_colour.h"
#include "support/point_recorder.h"

namespace kelvra::drawing {
namespace {

using testing::PointRecorder;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Picture(int w, int h, std::uint8_t colour = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, colour) {}
    // One digit per pixel.
    explicit Picture(const std::vector<std::string>& rows)
        : Picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) at(x, y) = static_cast<std::uint8_t>(rows[y][x] - '0');
    }
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    DrawingLimits whole() const { return {0, 0, width - 1, height - 1}; }
};

// The marks as rows of '#' (region) and '.', over the whole picture.
std::vector<std::string> marked_rows(const FillRegion& region, const Picture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.emplace_back();
        for (int x = 0; x < picture.width; ++x) rows.back() += region.marked(x, y) ? '#' : '.';
    }
    return rows;
}

// A plain 4-connected search, one pixel at a time.
std::vector<std::string> reference_region(const Picture& picture, const DrawingLimits& limits, int sx, int sy) {
    std::vector<std::string> rows(static_cast<std::size_t>(picture.height), std::string(picture.width, '.'));
    // The seed is marked without a check, so it has to lie within the limits, and the limits
    // within the picture.
    const std::uint8_t seed = picture.at(sx, sy);
    std::queue<std::pair<int, int>> queue;
    queue.emplace(sx, sy);
    rows[sy][sx] = '#';
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        for (const auto& [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
            // The limits are tested first, which keeps the two lookups after them inside the
            // picture. Marking a pixel when it is queued, not when it is taken out, lets it into
            // the queue only once.
            if (!limits.contains(nx, ny) || rows[ny][nx] == '#' || picture.at(nx, ny) != seed) continue;
            rows[ny][nx] = '#';
            queue.emplace(nx, ny);
        }
    }
    return rows;
}

// The search by repeated downward and upward passes over whole rows until nothing changes.
std::vector<std::string> region_by_passes(const Picture& picture, const DrawingLimits& l, int px, int py) {
    // A cell is 0 for another colour or a pixel outside the limits, 1 for the seed's colour not
    // yet reached, and 2 for part of the region. After the seed is set, cells only go from 1 to 2,
    // so the passes must come to an end.
    std::vector<std::vector<int>> m(static_cast<std::size_t>(picture.height), std::vector<int>(picture.width, 0));
    for (int y = l.top; y <= l.bottom; ++y)
        for (int x = l.left; x <= l.right; ++x) m[y][x] = picture.at(x, y) == picture.at(px, py) ? 1 : 0;
    m[py][px] = 2;
    int top = py, bottom = std::min(py + 1, l.bottom);
    bool changed_in_pass = false;
    const auto scan_row = [&](int y, int neighbour) {
        bool changed = false;
        for (int x = l.left; x <= l.right;) {
            if (m[y][x] != 1) {
                ++x;
                continue;
            }
            // Takes the longest run of 1s, from s up to but not including e. The run is one
            // connected piece, so a single 2 touching either end or lying beside it in the
            // neighbouring row fills all of it. A run over columns 2 to 4 looks at columns 1 and 5
            // of its own row and at 2 to 4 of the neighbour.
            const int s = x;
            while (x <= l.right && m[y][x] == 1) ++x;
            const int e = x;
            bool fill = (s > l.left && m[y][s - 1] == 2) || (e <= l.right && m[y][e] == 2);
            for (int i = s; neighbour >= 0 && i < e; ++i) fill = fill || m[neighbour][i] == 2;
            if (!fill) continue;
            for (int i = s; i < e; ++i) m[y][i] = 2;
            changed = changed_in_pass = true;
        }
        return changed;
    };
    do {
        changed_in_pass = false;
        // When the last row of the band changes, bottom moves down while the loop is running, so
        // the same pass goes on into the new row and can follow a shaft downwards to its end.
        for (int y = top; y <= bottom; ++y)
            if (scan_row(y, y > l.top ? y - 1 : -1) && y == bottom && bottom < l.bottom) ++bottom;
        // The downward pass does not widen the band upwards, so the row above is taken in here,
        // before the upward pass.
        if (top > l.top) --top;
        for (int y = bottom; y >= top; --y)
            if (scan_row(y, y < l.bottom ? y + 1 : -1) && y == top && top > l.top) --top;
    } while (changed_in_pass);
    std::vector<std::string> rows(static_cast<std::size_t>(picture.height), std::string(picture.width, '.'));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (m[y][x] == 2) rows[y][x] = '#';
    return rows;
}

TEST(MarkFillRegion, FindsTheFourConnectedRegionWithinTheLimits) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        DrawingLimits limits;  // right = -1: the whole picture
        int x, y;
        std::vector<std::string> expected;
    };
    // The wall case starts in a chamber open only at the bottom, so the fill has to go down before
    // it can climb the outer sides to the top row.
    const std::vector<Case> cases{
        {"diagonal neighbours are not connected",
         {"1000", "0110", "0110", "1001"}, {0, 0, -1, -1}, 1, 1,
         {"....", ".##.", ".##.", "...."}},
        {"the right and bottom edges of the limits belong to the region",
         {"1100", "0100", "0111", "0001"}, {0, 0, -1, -1}, 0, 0,
         {"##..", ".#..", ".###", "...#"}},
        {"the limits cut the region",
         {"00000", "00000", "00000", "00000", "00000"}, {1, 1, 3, 2}, 2, 2,
         {".....", ".###.", ".###.", ".....", "....."}},
        {"around a wall and back up",
         {"0000000", "0111110", "0100010", "0101010", "0001000"}, {0, 0, -1, -1}, 2, 2,
         {"#######", "#.....#", "#.###.#", "#.#.#.#", "###.###"}},
        {"one pixel", {"111", "101", "111"}, {0, 0, -1, -1}, 1, 1, {"...", ".#.", "..."}},
    };
    for (const Case& c : cases) {
        const Picture picture(c.picture);
        const DrawingLimits limits = c.limits.right < 0 ? picture.whole() : c.limits;
        FillRegion region;
        ASSERT_EQ(mark_fill_region(picture.pixels.data(), picture.width, picture.height, limits, c.x, c.y, region),
                  FillSearch::found)
            << c.name;
        EXPECT_EQ(marked_rows(region, picture), c.expected) << c.name;
    }
}

TEST(MarkFillRegion, DoesNothingForASeedOutsideTheLimits) {
    const Picture picture(10, 8);
    const DrawingLimits limits{2, 1, 7, 6};
    // The first four seeds lie one step beyond each edge of the limits but inside the picture, the
    // last two outside the picture itself.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 3}, {8, 3}, {4, 0}, {4, 7}, {-1, -1}, {10, 8}}) {
        FillRegion region;
        EXPECT_EQ(mark_fill_region(picture.pixels.data(), picture.width, picture.height, limits, x, y, region),
                  FillSearch::outside);
    }
    // Limits reaching past the picture are cut to it.
    FillRegion region;
    EXPECT_EQ(mark_fill_region(picture.pixels.data(), 10, 8, {-5, -5, 50, 50}, 9, 7, region), FillSearch::found);
    EXPECT_EQ(region.left, 0);
    EXPECT_EQ(region.bottom, 7);
    EXPECT_EQ(region.right, 9);
}

TEST(MarkFillRegion, AgreesWithPlainSearchesOnRandomPictures) {
    std::mt19937 generator(11);
    // Marks left from an earlier picture of another size must not show up in the next result.
    FillRegion region;  // reused, as the program does
    for (int i = 0; i < 300; ++i) {
        Picture picture(3 + static_cast<int>(generator() % 40), 3 + static_cast<int>(generator() % 25));
        const unsigned colours = 2 + generator() % 2;
        // Three in five pixels are 0 outright and some of the rest by chance, about four in five
        // altogether with two colours, which favours large, ragged regions.
        for (auto& p : picture.pixels) p = static_cast<std::uint8_t>(generator() % 5 < 3 ? 0 : generator() % colours);
        DrawingLimits limits{static_cast<int>(generator() % 3), static_cast<int>(generator() % 3), 0, 0};
        limits.right = picture.width - 1 - static_cast<int>(generator() % 3);
        limits.bottom = picture.height - 1 - static_cast<int>(generator() % 3);
        // A small picture can leave no room: 3 wide, with left 2 and right 3 - 1 - 2 = 0. Skipping
        // it also keeps the divisors below greater than zero.
        if (limits.right < limits.left || limits.bottom < limits.top) continue;
        const int x = limits.left + static_cast<int>(generator() % (limits.right - limits.left + 1));
        const int y = limits.top + static_cast<int>(generator() % (limits.bottom - limits.top + 1));
        ASSERT_EQ(mark_fill_region(picture.pixels.data(), picture.width, picture.height, limits, x, y, region),
                  FillSearch::found);
        const auto marks = marked_rows(region, picture);
        EXPECT_EQ(marks, reference_region(picture, limits, x, y)) << "picture " << i;
        EXPECT_EQ(marks, region_by_passes(picture, limits, x, y)) << "picture " << i;
    }
}

// A corridor one pixel wide winding inwards, colour 0 in walls of colour 1.
Picture spiral(int width, int height) {
    Picture picture(width, height, 1);
    // Each side is drawn and then moved in by 2, which leaves a wall one pixel thick, and the loop
    // ends when a side has crossed the opposite one. A 5 by 5 spiral has the rows 00000, 11110,
    // 00010, 01110, 00000.
    int left = 0, top = 0, right = width - 1, bottom = height - 1, start = 0;
    while (true) {
        for (int x = start; x <= right; ++x) picture.at(x, top) = 0;
        if ((top += 2) > bottom) break;
        for (int y = top - 2; y <= bottom; ++y) picture.at(right, y) = 0;
        if ((right -= 2) < left) break;
        for (int x = right + 2; x >= left; --x) picture.at(x, bottom) = 0;
        if ((bottom -= 2) < top) break;
        for (int y = bottom + 2; y >= top; --y) picture.at(left, y) = 0;
        // The next top row starts at the column just drawn, not at the new left, or a wall pixel
        // between them would cut the corridor.
        start = left;
        if ((left += 2) > right) break;
    }
    return picture;
}

TEST(MarkFillRegion, FollowsALargeSpiralToItsEnd) {
    const Picture picture = spiral(801, 601);
    FillRegion region;
    ASSERT_EQ(mark_fill_region(picture.pixels.data(), picture.width, picture.height, picture.whole(), 0, 0, region),
              FillSearch::found);
    const auto expected = reference_region(picture, picture.whole(), 0, 0);
    EXPECT_EQ(marked_rows(region, picture), expected);
    // Every 0 in the picture belongs to the corridor, so equal counts show that it is unbroken and
    // was followed to its inner end.
    std::size_t corridor = static_cast<std::size_t>(std::count(picture.pixels.begin(), picture.pixels.end(), 0));
    std::size_t marked = 0;
    for (const std::string& row : expected) marked += static_cast<std::size_t>(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(marked, corridor) << "the corridor is one region";
    EXPECT_GT(marked, 801u * 601u / 3);
}

TEST(PaintFillRegion, PaintsEachPixelOfTheRegionOnceRowByRow) {
    const Picture picture({"0000000", "0111110", "0100010", "0101010", "0001000"});
    FillRegion region;
    ASSERT_EQ(mark_fill_region(picture.pixels.data(), 7, 5, picture.whole(), 2, 2, region), FillSearch::found);
    PointRecorder recorder;
    paint_fill_region(region, 9, recorder);
    // Built top to bottom and left to right, so equality covers the order too, and a pixel painted
    // twice would make the recording longer. The 24 points are the 35 pixels less the 11 of the
    // wall.
    std::vector<std::pair<int, int>> expected;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            if (region.marked(x, y)) expected.emplace_back(x, y);
    EXPECT_EQ(recorder.in_order(), expected);
    EXPECT_EQ(expected.size(), 24u);
    for (const auto& p : recorder.points) EXPECT_EQ(p.colour, 9);
}

TEST(FloodFill, PaintsOnlyOnceTheCallerIsReady) {
    Picture picture({"0010", "0010", "1110"});
    struct Case {
        int x;
        bool ready;
        FillSearch result;
        int prepared;
        std::size_t painted;
    };
    // The column of 1s parts the 2 by 2 block at the left, 4 pixels, from the right column. A
    // caller that is not ready still gets the result found, but nothing is painted. A seed at x =
    // 5 is outside the 4 columns, and the caller is not even asked.
    for (const Case& c : {Case{0, true, FillSearch::found, 1, 4}, Case{0, false, FillSearch::found, 1, 0},
                          Case{5, true, FillSearch::outside, 0, 0}}) {
        FillRegion region;
        int prepared = 0;
        PointRecorder recorder;
        const FillSearch result = flood_fill(
            picture.pixels.data(), 4, 3, picture.whole(), c.x, 0, 7, region,
            [&] {
                ++prepared;
                return c.ready;
            },
            [&](int x, int y, std::uint8_t colour) {
                EXPECT_EQ(prepared, 1) << "painted before the caller was ready";
                recorder(x, y, colour);
                picture.at(x, y) = colour;  // painting changes the picture, not the marks
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_EQ(recorder.points.size(), c.painted);
    }
}

TEST(ReplaceColour, ReplacesTheColourUnderThePointInTheWholePicture) {
    const auto nothing_protected = [](std::uint8_t) { return false; };
    struct Case {
        const char* name;
        int x, y;
        std::uint8_t colour;
        bool stencil_on_3;
        bool replaced;
        std::vector<std::string> expected;
    };
    // The 3 at the top left does not touch the others, so the first case tells a replacement from
    // a flood fill. Column 4 and row 2 are the first ones outside the 4 by 2 picture. Where the
    // result is false the pixels must be unchanged.
    const std::vector<Case> cases{
        {"replaced everywhere", 0, 0, 5, false, true, {"5125", "2155"}},
        {"already that colour", 1, 0, 1, false, false, {"3123", "2133"}},
        {"protected by the stencil", 0, 0, 5, true, false, {"3123", "2133"}},
        {"right of the picture", 4, 0, 5, false, false, {"3123", "2133"}},
        {"below the picture", 0, 2, 5, false, false, {"3123", "2133"}},
        {"left of the picture", -1, 0, 5, false, false, {"3123", "2133"}},
    };
    for (const Case& c : cases) {
        Picture picture({"3123", "2133"});
        const auto stencil = [](std::uint8_t colour) { return colour == 3; };
        const bool replaced = c.stencil_on_3 ? pages::replace_colour(picture.pixels.data(), 4, 2, c.x, c.y, c.colour, stencil)
                                             : pages::replace_colour(picture.pixels.data(), 4, 2, c.x, c.y, c.colour,
                                                                     nothing_protected);
        EXPECT_EQ(replaced, c.replaced) << c.name;
        EXPECT_EQ(picture.pixels, Picture(c.expected).pixels) << c.name;
    }
}

}  // namespace
}  // namespace kelvra::drawing
