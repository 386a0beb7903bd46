// What turning and stretching the brush cost on brushes of 512 x 512 and 2000 x 2000 pixels, and
// what their previews cost on the 640 x 480 screen, against a plain copy of the same brush into a
// new array. The program runs on the headless backend.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench_program.h"
#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/screen_driver.h"
#include "drawing/brush_memory.h"
#include "drawing/brush_rotation.h"
#include "drawing/brush_stretch.h"
#include "model/editing_state.h"

namespace {

using namespace kelvra;

constexpr float thirty_degrees = 0.5235988f;

// The program with room for brushes of 2000 x 2000, its cursor and preview hidden.
class RunningProgram {
public:
    RunningProgram() { display::hide_cursor_and_preview(); }

private:
    bench::BenchProgram program_{{.memory = 4ull << 30}};
};

// A square brush of many colours, none of them the back colour 0.
void make_brush(int size) {
    drawing::NewBrush brush = drawing::allocate_brush(size, size);
    if (!brush.ready) std::abort();
    for (int i = 0; i < size * size; ++i) brush.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 251);
    drawing::install_brush(std::move(brush));
}

void report_pixels(benchmark::State& state, int size) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

void BM_CopyBrush(benchmark::State& state) {
    RunningProgram program;
    const int size = static_cast<int>(state.range(0));
    make_brush(size);
    const model::Brush& brush = model::editing().brush;
    const auto bytes = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes]);
        std::memcpy(copy.get(), brush.pixels.get(), bytes);
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    report_pixels(state, size);
}

void BM_RotateBrush(benchmark::State& state) {
    RunningProgram program;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        make_brush(size);
        state.ResumeTiming();
        if (!drawing::rotate_brush(thirty_degrees)) std::abort();
        benchmark::ClobberMemory();
    }
    report_pixels(state, size);
}

// Mirrored to the same size, so that it writes as many pixels as the copy.
void BM_StretchBrush(benchmark::State& state) {
    RunningProgram program;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        make_brush(size);
        state.ResumeTiming();
        if (!drawing::stretch_brush(size - 1, 0, 0, size - 1)) std::abort();
        benchmark::ClobberMemory();
    }
    report_pixels(state, size);
}

// The brush centred on the view, which it covers.
void BM_PreviewRotatedBrush(benchmark::State& state) {
    RunningProgram program;
    make_brush(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        drawing::preview_rotated_brush(thirty_degrees, 320, 218, display::drawing_limits(), display::preview_pixel);
        benchmark::ClobberMemory();
    }
}

void BM_PreviewStretchedBrush(benchmark::State& state) {
    RunningProgram program;
    const int size = static_cast<int>(state.range(0));
    make_brush(size);
    for (auto _ : state) {
        drawing::preview_stretched_brush(0, 0, 2 * size, 2 * size, display::main_view_area(), display::preview_pixel);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_CopyBrush)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateBrush)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchBrush)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRotatedBrush)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewStretchedBrush)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
