// What the area fills cost on a 1280 x 1024 picture: the flood fill of an open area and of a
// spiral corridor, a full-screen gradation sphere and a filled 1024-vertex star, each writing
// plainly into the picture; a memset of the same area is the baseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "drawing/flood_fill.h"
#include "drawing/gradation.h"
#include "drawing/polygon.h"
#include "model/editing_state.h"

namespace {

using namespace kelvra;

constexpr int width = 1280;
constexpr int height = 1024;
// Both corners are inclusive, so the last column is 1279 and the last row 1023.
constexpr drawing::DrawingLimits screen{0, 0, width - 1, height - 1};

// Row-major pixels that double as the plot function handed to the fills. Writes are not
// bounds-checked, so callers must keep x and y within the picture.
struct Picture {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0);
    void operator()(int x, int y, std::uint8_t colour) { pixels[static_cast<std::size_t>(y) * width + x] = colour; }
};

// A corridor one pixel wide winding inwards, colour 0 in walls of colour 1.
Picture spiral() {
    // Each side is carved, then its bound moves in by two, which leaves one line of wall between
    // turns. The first turn carves row 0, column 1279, row 1023, then column 0 up to row 2 only,
    // so row 1 stays wall.
    Picture picture;
    std::memset(picture.pixels.data(), 1, picture.pixels.size());
    int left = 0, top = 0, right = width - 1, bottom = height - 1, start = 0;
    while (true) {
        for (int x = start; x <= right; ++x) picture(x, top, 0);
        if ((top += 2) > bottom) break;
        for (int y = top - 2; y <= bottom; ++y) picture(right, y, 0);
        if ((right -= 2) < left) break;
        for (int x = right + 2; x >= left; --x) picture(x, bottom, 0);
        if ((bottom -= 2) < top) break;
        for (int y = bottom + 2; y >= top; --y) picture(left, y, 0);
        // Taken before left moves, so that the next top row starts in the column just carved and
        // the corridor stays connected: row 2 begins at x = 0, not 2.
        start = left;
        if ((left += 2) > right) break;
    }
    return picture;
}

void BM_MemsetBaseline(benchmark::State& state) {
    Picture picture;
    std::uint8_t colour = 0;
    for (auto _ : state) {
        std::memset(picture.pixels.data(), ++colour, picture.pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_MemsetBaseline)->Unit(benchmark::kMillisecond);

// Fills the region of the seed with the next colour each time, so that every iteration fills the
// same region again.
void flood_fill_benchmark(benchmark::State& state, Picture picture, bool paint) {
    drawing::FillRegion region;
    std::uint8_t colour = picture.pixels[0];
    std::int64_t filled = 0;
    for (auto _ : state) {
        if (drawing::mark_fill_region(picture.pixels.data(), width, height, screen, 0, 0, region) !=
            drawing::FillSearch::found)
            state.SkipWithError("no region");
        // Colour 1 is skipped because the spiral's walls have it, and painting the corridor in it
        // would merge the two. The sequence is 2, 3 and so on to 255, then the cast wraps 256 to
        // 0, and 2 follows again.
        colour = static_cast<std::uint8_t>(colour == 0 ? 2 : colour + 1);
        if (paint) drawing::paint_fill_region(region, colour, picture);
        benchmark::ClobberMemory();
    }
    // Counted after the timed loop from the marks of the last search, which stand for every
    // iteration as the region stays the same.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) filled += region.marked(x, y);
    state.SetItemsProcessed(state.iterations() * filled);
    state.counters["filled_pixels"] = static_cast<double>(filled);
    state.counters["runs"] = region.runs;
}

// The Search variants leave out the painting, so the difference from their partners is the cost of
// writing the pixels.
void BM_FloodFillOpenSearch(benchmark::State& state) { flood_fill_benchmark(state, Picture{}, false); }
void BM_FloodFillOpen(benchmark::State& state) { flood_fill_benchmark(state, Picture{}, true); }
void BM_FloodFillSpiralSearch(benchmark::State& state) { flood_fill_benchmark(state, spiral(), false); }
void BM_FloodFillSpiral(benchmark::State& state) { flood_fill_benchmark(state, spiral(), true); }
BENCHMARK(BM_FloodFillOpenSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillSpiralSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillSpiral)->Unit(benchmark::kMillisecond);

void BM_GradationSphere(benchmark::State& state) {
    Picture picture;
    const drawing::Gradation gradation = drawing::gradation_from_preset({0, 255, 0, static_cast<int>(state.range(0)),
                                                                          static_cast<int>(state.range(1))});
    // A fixed seed makes each run start from the same random sequence.
    model::seed_random(1);
    // The circle through the screen's corners, lit from the upper left.
    const std::int64_t limit = std::int64_t{640} * 640 + std::int64_t{512} * 512;
    for (auto _ : state) {
        drawing::fill_gradation_circle(640, 512, limit, 300, 250, gradation, screen, model::random_number, picture);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_GradationSphere)->ArgNames({"mix", "technique"})->Args({0, 0})->Args({40, 1})->Args({40, 2})
    ->Unit(benchmark::kMillisecond);

void BM_FillStarPolygon(benchmark::State& state) {
    Picture picture;
    std::vector<drawing::Vertex> star;
    // Even vertices lie on radius 500 and odd ones on 150, giving 512 points. Vertex 0 is (1140,
    // 512) and vertex 1 is (789, 512); rows stay within 12 to 1012, so nothing is clipped.
    for (int i = 0; i < 1024; ++i) {
        const double radius = i % 2 == 0 ? 500.0 : 150.0;
        const double angle = 2.0 * 3.14159265358979 * i / 1024.0;
        star.push_back({640 + static_cast<int>(radius * std::cos(angle)), 512 + static_cast<int>(radius * std::sin(angle))});
    }
    std::int64_t pixels = 0;
    for (auto _ : state) {
        // Restarted for each fill, so the total after the loop is that of one star and can be
        // multiplied by the iterations.
        pixels = 0;
        drawing::fill_polygon(star, 7, screen, [&](int x, int y, std::uint8_t colour) {
            picture(x, y, colour);
            ++pixels;
        });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["filled_pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_FillStarPolygon)->Unit(benchmark::kMillisecond);

}  // namespace
