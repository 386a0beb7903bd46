// What showing the screen costs in the real window: the program's own present of the changed rows
// (through the platform layer and SDL's window surface, to the X server and back), beside a memcpy
// of the same rows as 32-bit pixels of the size they are shown at, timed in the same run. Each row
// of the report gives the present's time; baseline_us, a memcpy of those rows between buffers that
// no cache holds, and the ratio to it; hot_memcpy_us, the same memcpy again and again between two
// buffers that stay in the caches, and hot_ratio; and transport_us, the part of the present that
// is the window system's alone (the same areas handed to SDL and the server with nothing
// converted). Beside them, the way the program showed its frames before: SDL's renderer with a
// streaming texture.
//
// Needs a display: bench/screen/screen_bench.sh runs it in virtual X servers of the desktop sizes
// it measures. With KELVRA_FULL_SCREEN_BENCH=1 it measures full screen on that desktop (a window
// manager must grant it) instead of windows.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

using namespace kelvra;

enum class Change { whole_frame, band, cursor };
constexpr const char* change_names[] = {"whole_frame", "band_of_16_rows", "cursor_15x15"};

struct Case {
    int width, height;  // the frame buffer
    int scale;          // of the window; full screen takes its own
    Change change;
};

platform::SdlBackend* window = nullptr;
bool full_screen = false;

platform::PaletteColours test_palette() {
    platform::PaletteColours palette{};
    for (int i = 0; i < 256; ++i) palette[i] = {i, (i * 7) & 255, 255 - i};
    return palette;
}

// The rows and columns one change covers.
void change_area(const Case& c, int& x, int& y, int& width, int& height) {
    switch (c.change) {
    case Change::whole_frame:
        x = y = 0, width = c.width, height = c.height;
        return;
    case Change::band:
        x = 0, y = c.height / 2, width = c.width, height = 16;
        return;
    case Change::cursor:
        x = c.width / 2, y = c.height / 2, width = 15, height = 15;
        return;
    }
}

// Writes new pixels into the area: every pixel of it differs from the last turn.
void draw_change(int x, int y, int width, int height, int turn) {
    for (int j = 0; j < height; ++j) std::memset(platform::frame_buffer_row(y + j) + x, turn & 1 ? 17 : 200, width);
    platform::mark_rows_dirty(x, y, width, height);
}

// A memcpy of `rows` rows of `row_bytes`, in microseconds per copy: cold, from and to memory that
// no cache holds (buffers taken in turn from 256 MB of them), as the rows of a new frame are on
// their way to the screen; or hot, the same two buffers again and again.
double memcpy_us(std::size_t row_bytes, int rows, bool cold) {
    const std::size_t bytes = row_bytes * static_cast<std::size_t>(rows);
    const std::size_t count = cold ? std::max<std::size_t>(3, (std::size_t{256} << 20) / bytes) : 2;
    std::vector<std::vector<std::uint8_t>> buffers(count, std::vector<std::uint8_t>(bytes, 1));
    using clock = std::chrono::steady_clock;
    long copies = 0;
    const auto start = clock::now();
    auto now = start;
    while (now - start < std::chrono::milliseconds(300)) {
        for (int i = 0; i < 8; ++i, ++copies)
            std::memcpy(buffers[(copies + 1) % count].data(), buffers[copies % count].data(), bytes);
        benchmark::ClobberMemory();
        now = clock::now();
    }
    return std::chrono::duration<double, std::micro>(now - start).count() / static_cast<double>(copies);
}

// Runs the benchmark's turns: `draw` changes the screen untimed, `present` shows it timed. The mean
// time of a present, in microseconds.
template <typename Draw, typename Present>
double time_presents(benchmark::State& state, Draw draw, Present present) {
    using clock = std::chrono::steady_clock;
    int turn = 0;
    double total_us = 0;
    for (auto _ : state) {
        state.PauseTiming();
        draw(++turn);
        state.ResumeTiming();
        const auto start = clock::now();
        present();
        total_us += std::chrono::duration<double, std::micro>(clock::now() - start).count();
    }
    return total_us / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void report(benchmark::State& state, double present_us, std::size_t row_bytes, int rows) {
    const double cold = memcpy_us(row_bytes, rows, true);
    const double hot = memcpy_us(row_bytes, rows, false);
    state.counters["baseline_us"] = cold;
    state.counters["ratio"] = present_us / cold;
    state.counters["hot_memcpy_us"] = hot;
    state.counters["hot_ratio"] = present_us / hot;
}

void BM_Present(benchmark::State& state, Case c) {
    platform::Display& d = platform::display();
    d.screen_width = c.width;
    d.screen_height = c.height;
    d.window_scale = c.scale;
    if (!platform::init_display(full_screen)) {
        state.SkipWithError("no frame buffer");
        return;
    }
    if (full_screen && !d.full_screen) {
        state.SkipWithError("full screen was not granted (is a window manager running?)");
        platform::release_display();
        return;
    }
    platform::set_palette(test_palette());
    for (int i = 0; i < 20; ++i) platform::pump_pending_messages();  // the window settles
    int x = 0, y = 0, width = 0, height = 0;
    change_area(c, x, y, width, height);
    const double present_us =
        time_presents(state, [&](int turn) { draw_change(x, y, width, height, turn); }, platform::present_screen);
    // The same areas sent again with nothing converted: what the window system takes.
    double transport_us = 0;
    {
        std::vector<platform::ShownArea> areas;
        const platform::OutputLayout& l = d.output;
        areas.push_back({l.left + x * l.scale, l.top + y * l.scale, width * l.scale, height * l.scale});
        const int sends = std::max(20, static_cast<int>(std::min<long>(state.iterations(), 2000)));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < sends; ++i) {
            platform::OutputSurface surface;
            if (!window->lock_surface(surface)) break;
            window->unlock_and_show(areas);
        }
        transport_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / sends;
    }
    state.counters["transport_us"] = transport_us;
    const platform::OutputLayout shown = d.output;
    state.SetLabel(std::to_string(shown.width) + "x" + std::to_string(shown.height) + " surface, scale " +
                   std::to_string(shown.scale));
    report(state, present_us, static_cast<std::size_t>(c.width) * shown.scale * 4, height * shown.scale);
    platform::release_display();
}

// The way the frames were shown before: the frame converted into memory of our own, the changed
// rows sent to a streaming texture, the texture drawn and presented by SDL's renderer.
void BM_RendererPresent(benchmark::State& state, Case c) {
    SDL_Window* w = SDL_CreateWindow("Renderer", 0, 0, c.width, c.height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                        c.width, c.height)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(std::string("renderer ") + info.name);
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(c.width) * c.height);
        std::vector<std::uint32_t> shadow(frame.size());
        const platform::PaletteColours palette = test_palette();
        std::uint32_t table[256];
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<std::uint32_t>((palette[i].r << 16) | (palette[i].g << 8) | palette[i].b);
        int x = 0, y = 0, width = 0, height = 0;
        change_area(c, x, y, width, height);
        const auto draw = [&](int turn) {
            for (int j = 0; j < height; ++j)
                std::memset(frame.data() + static_cast<std::size_t>(y + j) * c.width + x, turn & 1 ? 17 : 200, width);
        };
        const auto present = [&] {
            for (std::size_t i = static_cast<std::size_t>(y) * c.width; i < static_cast<std::size_t>(y + height) * c.width; ++i)
                shadow[i] = table[frame[i]];
            SDL_Rect rows{0, y, c.width, height};
            SDL_UpdateTexture(texture, &rows, shadow.data() + static_cast<std::size_t>(y) * c.width, c.width * 4);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            SDL_PumpEvents();
        };
        const double present_us = time_presents(state, draw, present);
        report(state, present_us, static_cast<std::size_t>(c.width) * 4, height);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (w) SDL_DestroyWindow(w);
}

void register_cases() {
    int desktop_width = 0, desktop_height = 0;
    window->desktop_size(desktop_width, desktop_height);
    const std::string desktop = std::to_string(desktop_width) + "x" + std::to_string(desktop_height);
    std::vector<Case> cases;
    if (full_screen) {
        for (Change change : {Change::whole_frame, Change::band, Change::cursor}) {
            cases.push_back({640, 480, 1, change});
            if (desktop_width >= 1280 && desktop_height >= 1024) cases.push_back({1280, 1024, 1, change});
        }
    } else {
        for (Change change : {Change::whole_frame, Change::band, Change::cursor}) {
            for (int scale : {1, 2, 3})
                if (640 * scale <= desktop_width && 480 * scale <= desktop_height) cases.push_back({640, 480, scale, change});
            if (desktop_width >= 1280 && desktop_height >= 1024) cases.push_back({1280, 1024, 1, change});
        }
    }
    for (const Case& c : cases) {
        const std::string name = std::string(full_screen ? "full_screen_" + desktop + "/" : "window/") +
                                 std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 (full_screen ? "" : "_scale" + std::to_string(c.scale)) + "/" + change_names[int(c.change)];
        benchmark::RegisterBenchmark(("BM_Present/" + name).c_str(), BM_Present, c)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    if (!full_screen)
        for (Change change : {Change::whole_frame, Change::cursor})
            for (const Case c : {Case{640, 480, 1, change}, Case{1280, 1024, 1, change}})
                if (c.width <= desktop_width && c.height <= desktop_height)
                    benchmark::RegisterBenchmark(("BM_RendererPresent/window/" + std::to_string(c.width) + "x" +
                                                  std::to_string(c.height) + "/" + change_names[int(c.change)])
                                                     .c_str(),
                                                 BM_RendererPresent, c)
                        ->Unit(benchmark::kMicrosecond)
                        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    const char* full = std::getenv("KELVRA_FULL_SCREEN_BENCH");
    full_screen = full && std::string(full) == "1";
    platform::SdlBackend sdl;
    if (!sdl.started()) platform::end_without_window(sdl.output_error());
    window = &sdl;
    platform::set_backend(&sdl);
    register_cases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::set_backend(nullptr);
    return 0;
}
