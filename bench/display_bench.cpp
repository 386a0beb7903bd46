// What one full redraw of a 1280 x 1024 screen with the magnifier on costs: filling the frame
// buffer with both views and the menu bar, and converting the whole frame buffer to the 32-bit
// output, on the headless backend; beside a memcpy of the 32-bit frame. The present in the real
// window is measured by bench/screen/screen_bench.sh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_program.h"
#include "display/menu_bar.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "platform/platform.h"

namespace {

using namespace kelvra;

// The program started in a program folder of its own, at 1280 x 1024 with a picture of that
// size and the magnifier on in its middle.
class RunningProgram {
public:
    explicit RunningProgram(int zoom_index) {
        if (!display::switch_video_mode(61)) std::abort();
        if (!pages::new_main_page(true, 1280, 1024)) std::abort();
        model::EditingState& s = model::editing();
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x) s.main_pixels[y * 1280 + x] = static_cast<std::uint8_t>(x * 3 + y * 7);
        display::set_zoom(zoom_index);
        display::view().saved_scroll_x = display::view().scroll_x;
        display::view().saved_scroll_y = display::view().scroll_y;
        display::magnifier_on_at(640, 490);
        display::draw_menu();
        platform::present_screen();
    }

private:
    bench::BenchProgram program_;
};

void fill_frame() {
    display::redraw_views();
    display::draw_menu();
}

void present_frame() {
    platform::mark_rows_dirty(0, 0, 1280, 1024);
    platform::present_screen();
}

void BM_FillFrameBuffer(benchmark::State& state) {
    RunningProgram program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fill_frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PresentFullScreen(benchmark::State& state) {
    RunningProgram program(2);
    for (auto _ : state) {
        present_frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullRedraw(benchmark::State& state) {
    RunningProgram program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fill_frame();
        present_frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// The baseline of the present: a memcpy of the frame as 32-bit pixels.
void BM_MemcpyFrame32(benchmark::State& state) {
    std::vector<std::uint32_t> from(1280 * 1024, 1), to(1280 * 1024);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::ClobberMemory();
    }
}

// Zoom factor indexes 0, 2 and 11: factors 2, 4 and 20.
BENCHMARK(BM_FillFrameBuffer)->Arg(0)->Arg(2)->Arg(11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFrame32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(2)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace
