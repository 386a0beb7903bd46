// What stamping a 127 x 127 disc along a line costs per painted pixel, with no drawing mode and
// with each colour effect, against a memset of the same pixels: the program runs at 1280 x 1024
// on the headless backend, with a picture of many colours and the views shown as they are painted.
// A colour brush of 1 x 1 to 256 x 256 (a quarter of it the transparent colour) is dragged along
// the same line with no drawing mode, beside a memcpy of its rows to the same places.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "bench_program.h"
#include "display/cursor.h"
#include "display/video_modes.h"
#include "drawing/brush_memory.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "pages/page_list.h"

namespace {

using namespace kelvra;

constexpr int disc_size = 127;
// The stamp position runs from x = 80 to 335. The memset baseline does no clipping, so the line
// has to keep the whole disc inside the picture.
constexpr int line_start = 80, line_length = 256, line_y = 400;

class RunningProgram {
public:
    RunningProgram() {
        if (!display::switch_video_mode(61)) std::abort();
        if (!pages::new_main_page(true, 1280, 1024)) std::abort();
        model::EditingState& s = model::editing();
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x) s.main_pixels[y * 1280 + x] = static_cast<std::uint8_t>(x / 3 + y * 7);
        s.paintbrush.kind = model::paintbrush_disc;
        model::set_paintbrush_size(disc_size, disc_size);
        display::hide_cursor_and_preview();
    }

private:
    bench::BenchProgram program_;
};

int disc_cells() {
    const model::Paintbrush& p = model::editing().paintbrush;
    int cells = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) cells += p.mask[static_cast<std::size_t>(y) * model::paintbrush_capacity + x];
    return cells;
}

// The rate flag multiplies by the iterations and divides by the time, and the inversion turns
// pixels per second into seconds per pixel. With 10,000 cells an iteration paints 2,560,000
// pixels, so 2.56 ms would show as 1 ns. Pixels covered by several overlapping stamps count once
// for each stamp.
void report_per_pixel(benchmark::State& state, int cells) {
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(cells) * line_length,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The baseline: each row of the disc set with one memset, at every point of the line.
void BM_MemsetDiscPixels(benchmark::State& state) {
    RunningProgram program;
    const model::Paintbrush& p = model::editing().paintbrush;
    std::uint8_t* page = model::editing().main_pixels;
    std::vector<std::pair<int, int>> spans;  // first set cell and count of each row
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* mask = &p.mask[static_cast<std::size_t>(y) * model::paintbrush_capacity];
        int first = 0, last = p.width - 1;
        while (first <= last && mask[first] == 0) ++first;
        while (last >= first && mask[last] == 0) --last;
        spans.emplace_back(first, last - first + 1);
    }
    for (auto _ : state) {
        for (int i = 0; i < line_length; ++i) {
            std::uint8_t* corner = page + (line_y - p.offset_y) * 1280 + line_start + i - p.offset_x;
            for (int y = 0; y < p.height; ++y)
                std::memset(corner + y * 1280 + spans[static_cast<std::size_t>(y)].first, 9,
                            static_cast<std::size_t>(spans[static_cast<std::size_t>(y)].second));
        }
        benchmark::ClobberMemory();
    }
    report_per_pixel(state, disc_cells());
}

void BM_StampDisc(benchmark::State& state) {
    RunningProgram program;
    const int mode = static_cast<int>(state.range(0));
    effects::DrawingModes& m = effects::drawing_modes();
    // Set whichever mode is chosen, and before the timing. The matrix weights add up to 16, with 4
    // for the middle pixel.
    m.quick_shade_step = 1;
    m.smooth_matrix = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    using effects::ColourMode;
    switch (mode) {
    case 1: effects::set_colour_effect(ColourMode::shade, true); break;
    case 2: effects::set_colour_effect(ColourMode::quick_shade, true); break;
    case 3:
    case 4:
    case 5:
        // Modes 3, 4 and 5 become transparency kinds 0, 1 and 2, labelled interpolate, additive
        // and subtractive below.
        m.transparency_kind = static_cast<std::uint8_t>(mode - 3);
        effects::set_colour_effect(ColourMode::transparency, true);
        break;
    case 6: effects::set_colour_effect(ColourMode::smooth, true); break;
    case 7: effects::set_colour_effect(ColourMode::tiling, true); break;
    default: break;
    }
    // Indexed by the mode without a check, so this list, the switch and the registered range 0 to
    // 7 have to change together.
    static const char* const names[] = {"no effect", "shade",  "quick-shade", "interpolate",
                                        "additive",  "subtractive", "smooth", "tiling"};
    state.SetLabel(names[mode]);
    // Called once outside the loop, so its cost is not timed and all iterations stamp within one
    // stroke.
    effects::begin_stroke(1);
    for (auto _ : state) {
        for (int i = 0; i < line_length; ++i) effects::stamp_paintbrush(line_start + i, line_y, 9);
        benchmark::ClobberMemory();
    }
    report_per_pixel(state, disc_cells());
}

// A brush of size x size in many colours, its left quarter the back colour 0 (transparent).
void make_colour_brush(int size) {
    drawing::NewBrush brush = drawing::allocate_brush(size, size);
    if (!brush.ready) std::abort();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            brush.pixels[static_cast<std::size_t>(y * size + x)] =
                x < size / 4 ? 0 : static_cast<std::uint8_t>(1 + (x + y * 3) % 251);
    drawing::install_brush(std::move(brush));
    model::editing().back_colour = 0;
    model::editing().paintbrush.kind = model::paintbrush_colour_brush;
}

void report_per_stamp(benchmark::State& state) {
    state.counters["per_stamp"] =
        benchmark::Counter(line_length, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The baseline: every row of the brush copied with one memcpy, at every point of the line.
void BM_MemcpyBrushRows(benchmark::State& state) {
    RunningProgram program;
    const int size = static_cast<int>(state.range(0));
    make_colour_brush(size);
    const model::Brush& brush = model::editing().brush;
    std::uint8_t* page = model::editing().main_pixels;
    for (auto _ : state) {
        for (int i = 0; i < line_length; ++i)
            for (int y = 0; y < size; ++y)
                std::memcpy(page + (line_y - size / 2 + y) * 1280 + line_start + i, &brush.pixels[static_cast<std::size_t>(y * size)],
                            static_cast<std::size_t>(size));
        benchmark::ClobberMemory();
    }
    report_per_stamp(state);
}

void BM_StampColourBrush(benchmark::State& state) {
    RunningProgram program;
    make_colour_brush(static_cast<int>(state.range(0)));
    effects::begin_stroke(1);
    for (auto _ : state) {
        for (int i = 0; i < line_length; ++i) effects::stamp_paintbrush(line_start + i, line_y, 9);
        benchmark::ClobberMemory();
    }
    report_per_stamp(state);
}

BENCHMARK(BM_MemsetDiscPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBrushRows)->Arg(1)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampColourBrush)->Arg(1)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampDisc)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
