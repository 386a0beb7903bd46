// Times a window's answer to the mouse, as an X client beside it: it moves the pointer with
// XWarpPointer (which the server delivers as an ordinary motion event), then reads the window's
// pixel under the new place with XGetImage until it changes, and takes the time between. The left
// button is held for the moves (XTest's fake button, loaded from libXtst at run time), so that the
// moves paint a stroke, and the pixel changes when the stroke reaches it (a cursor drawn around
// the place leaves the pixel itself alone).
//
//   kelvra_latency_probe latency WINDOW X0 Y0 X1 Y1 [TRIALS] [PAUSE_MS]
//       TRIALS moves, each to the next of TRIALS points from (X0, Y0) to (X1, Y1) in the window,
//       PAUSE_MS apart (each the last move for a while, as the last move of a stroke is), with the
//       left button held; prints the median, the 90th percentile and the largest time in ms until
//       the pixel there changed.
//   kelvra_latency_probe rate WINDOW X0 Y0 STEP MOVES HERTZ
//       MOVES moves STEP pixels apart to the right from (X0, Y0), HERTZ a second, with the left
//       button held; then counts the points of the row whose pixels changed: with a tool that
//       paints a dot where it sees the mouse, the moves that reached the tool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using FakeButton = int (*)(Display*, unsigned int, Bool, unsigned long);

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleep_ms(double ms) {
    if (ms <= 0) return;
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>((ms - static_cast<double>(static_cast<long>(ms / 1000)) * 1000) * 1e6)};
    nanosleep(&t, nullptr);
}

// The pixels of a small box of the window around (x, y).
std::vector<unsigned long> box(Display* display, Window window, int x, int y, int radius) {
    const int side = 2 * radius + 1;
    XImage* image = XGetImage(display, window, x - radius, y - radius, side, side, AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (!image) return pixels;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) pixels.push_back(XGetPixel(image, i, j));
    XDestroyImage(image);
    return pixels;
}

class Button {
public:
    explicit Button(Display* display) : display_(display) {
        void* library = dlopen("libXtst.so.6", RTLD_NOW);
        fake_ = library ? reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent")) : nullptr;
    }
    bool usable() const { return fake_ != nullptr; }
    void set(bool down) {
        fake_(display_, 1, down ? True : False, 0);
        XFlush(display_);
    }

private:
    Display* display_;
    FakeButton fake_ = nullptr;
};

int usage() {
    std::fprintf(stderr,
                 "usage: kelvra_latency_probe latency WINDOW X0 Y0 X1 Y1 [TRIALS] [PAUSE_MS]\n"
                 "       kelvra_latency_probe rate WINDOW X0 Y0 STEP MOVES HERTZ\n");
    return 2;
}

int latency(Display* display, Window window, Button& button, int x0, int y0, int x1, int y1, int trials, int pause) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x0, y0);
    XSync(display, False);
    sleep_ms(200);
    button.set(true);
    sleep_ms(200);
    std::vector<double> times;
    for (int i = 1; i <= trials; ++i) {
        const int x = x0 + (x1 - x0) * i / trials, y = y0 + (y1 - y0) * i / trials;
        const std::vector<unsigned long> before = box(display, window, x, y, 0);
        const double start = now_ms();
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XFlush(display);
        double seen = -1;
        while (now_ms() - start < 1000) {
            if (box(display, window, x, y, 0) != before) {
                seen = now_ms() - start;
                break;
            }
        }
        if (seen >= 0) times.push_back(seen);
        sleep_ms(pause);
    }
    button.set(false);
    if (times.empty()) {
        std::printf("no move changed the window's pixels\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&times](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    std::printf("%zu of %d moves seen: median %.2f ms, 90%% %.2f ms, largest %.2f ms\n", times.size(), trials, at(0.5),
                at(0.9), times.back());
    return 0;
}

int rate(Display* display, Window window, Button& button, int x0, int y0, int step, int moves, int hertz) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x0 - step, y0);
    XSync(display, False);
    sleep_ms(200);
    // The row as it is with the pointer beside it, point by point.
    std::vector<unsigned long> before;
    for (int k = 0; k < moves; ++k) before.push_back(box(display, window, x0 + k * step, y0, 0).at(0));
    button.set(true);
    sleep_ms(100);
    const double start = now_ms();
    for (int k = 0; k < moves; ++k) {
        sleep_ms(start + 1000.0 * k / hertz - now_ms());
        XWarpPointer(display, None, window, 0, 0, 0, 0, x0 + k * step, y0);
        XFlush(display);
    }
    const double took = now_ms() - start;
    sleep_ms(100);
    button.set(false);
    // Away from the row, so that the cursor covers none of it.
    XWarpPointer(display, None, window, 0, 0, 0, 0, x0, y0 + 40);
    XSync(display, False);
    sleep_ms(300);
    int reached = 0;
    for (int k = 0; k < moves; ++k)
        if (box(display, window, x0 + k * step, y0, 0).at(0) != before[static_cast<std::size_t>(k)]) ++reached;
    std::printf("%d moves in %.0f ms (%.0f a second): %d reached the tool (%.0f a second)\n", moves, took,
                moves * 1000.0 / took, reached, reached * 1000.0 / took);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kelvra_latency_probe: no display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    Button button(display);
    if (!button.usable()) {
        std::fprintf(stderr, "kelvra_latency_probe: libXtst.so.6 cannot be loaded, so no button can be held\n");
        return 1;
    }
    const auto arg = [&](int i, int fallback) { return i < argc ? std::atoi(argv[i]) : fallback; };
    int result = 0;
    if (mode == "latency" && argc >= 7) {
        result = latency(display, window, button, arg(3, 0), arg(4, 0), arg(5, 0), arg(6, 0), arg(7, 50), arg(8, 60));
    } else if (mode == "rate" && argc >= 8) {
        result = rate(display, window, button, arg(3, 0), arg(4, 0), arg(5, 4), arg(6, 125), arg(7, 125));
    } else {
        result = usage();
    }
    XCloseDisplay(display);
    return result;
}
