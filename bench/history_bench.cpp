// What the history costs on pictures of 1024², 2048², 4096² and 8192² pixels: a click that changes
// a 16 x 16 square (its backup and what the step keeps), an undo and redo of it, and a flood fill
// of the whole picture run by run; and a click of the fill tool on a 1280 x 1024 screen and picture,
// with its step and its showing on screen. Each benchmark times a memcpy or memset of the whole picture in
// the same run, and reports its own time against it as "x_baseline", with the bytes a step keeps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_program.h"
#include "display/cursor.h"
#include "display/video_modes.h"
#include "drawing/flood_fill.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "tools/fill_operations.h"

namespace {

using namespace kelvra;

// Seconds a memcpy (or memset) of n bytes takes, the best of a few.
double baseline_seconds(std::size_t n, bool copy) {
    std::vector<std::uint8_t> from(n, 1), to(n, 2);
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (copy) std::memcpy(to.data(), from.data(), n);
        else std::memset(to.data(), i, n);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Reports the mean time of an iteration against the baseline; the iteration loop is timed by hand
// so that the baseline's own time stays out of it.
void report(benchmark::State& state, double seconds, double baseline) {
    const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["baseline_ms"] = baseline * 1e3;
    state.counters["x_baseline"] = each / baseline;
}

// The program with 64 undo pages and a picture of size x size.
class BigPicture {
public:
    explicit BigPicture(int size) {
        display::hide_cursor_and_preview();
        if (!pages::resize_page_lists(64) || !pages::new_main_page(true, size, size, true)) std::abort();
    }

private:
    bench::BenchProgram program_{{.memory = 12ull << 30}};
};

// A click as a tool makes it: the step's backup, then a 16 x 16 square of a new colour.
void click(int step) {
    model::EditingState& s = model::editing();
    if (!pages::backup_page()) std::abort();
    const int x = (step * 37) % (s.main_width - 16), y = (step * 53) % 400;
    for (int row = 0; row < 16; ++row)
        std::memset(s.main_pixels + static_cast<std::size_t>(y + row) * s.main_width + x,
                    static_cast<std::uint8_t>(step), 16);
}

void BM_ClickStep(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    BigPicture picture(size);
    const double baseline = baseline_seconds(static_cast<std::size_t>(size) * size, true);
    // What twelve clicks keep, beside the backup: the memory a step costs.
    click(0);
    const std::int64_t kept_at_first = model::history_bytes(model::editing().main_pages);
    for (int i = 1; i <= 12; ++i) click(i);
    const double kept_per_click = static_cast<double>(model::history_bytes(model::editing().main_pages) - kept_at_first) / 12;
    for (int i = 13; i < 70; ++i) click(i);  // then a full ring of history
    int step = 70;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        click(step++);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds, baseline);
    state.counters["history_MB"] = static_cast<double>(model::history_bytes(model::editing().main_pages)) / 1e6;
    state.counters["kept_per_click_KB"] = kept_per_click / 1e3;
}
BENCHMARK(BM_ClickStep)->RangeMultiplier(2)->Range(1024, 8192)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoRedo(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    BigPicture picture(size);
    const double baseline = baseline_seconds(static_cast<std::size_t>(size) * size, true);
    for (int i = 0; i < 12; ++i) click(i);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pages::undo();
        pages::redo();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds, baseline);
}
BENCHMARK(BM_UndoRedo)->RangeMultiplier(2)->Range(1024, 8192)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search and the painting of a fill of the whole picture, colour after colour.
void BM_FloodFillWholePicture(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const std::size_t n = static_cast<std::size_t>(size) * size;
    const double baseline = baseline_seconds(n, false);
    std::vector<std::uint8_t> pixels(n, 0);
    const drawing::DrawingLimits limits{0, 0, size - 1, size - 1};
    drawing::FillRegion region;
    std::uint8_t colour = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (drawing::mark_fill_region(pixels.data(), size, size, limits, 0, 0, region) != drawing::FillSearch::found)
            state.SkipWithError("no region");
        drawing::fill_region_runs(region, ++colour, pixels.data(), size);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, seconds, baseline);
}
BENCHMARK(BM_FloodFillWholePicture)->RangeMultiplier(2)->Range(1024, 8192)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fill tool's click over an open picture the size of the screen, colour after colour.
void BM_FloodFillClick(benchmark::State& state) {
    bench::BenchProgram program{{.memory = 4ull << 30}};
    if (!display::switch_video_mode(61) || !pages::new_main_page(true, 1280, 1024, true)) std::abort();
    display::hide_cursor_and_preview();
    model::EditingState& s = model::editing();
    s.paintbrush_x = 10;
    s.paintbrush_y = 10;
    const double baseline = baseline_seconds(std::size_t{1280} * 1024, false);
    std::uint8_t colour = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tools::flood_fill_at_paintbrush(++colour);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (s.main_pixels[1280 * 100 + 1200] != colour) state.SkipWithError("the fill did not spread");
    report(state, seconds, baseline);
}
BENCHMARK(BM_FloodFillClick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
