/*
 * Resamples the brush to the size of a dragged rectangle by picking source cells, without
 * blending. axis() works out the mapping for each direction on its own, mirrored or not, and both
 * the real stretch and the preview read the old brush through it, so they pick the same pixels.
 * The stretch builds a new brush and installs it; the preview changes no brush and hands its
 * pixels to a callback.
 */
#include "drawing/brush_stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "drawing/brush_memory.h"
#include "model/editing_state.h"

namespace kelvra::drawing {

namespace {

// The sampling along one axis, in 16.16 fixed point: result cell i reads source cell
// (start + i * step) >> 16. 64 bits, so that no brush or picture size can overflow it.
struct Axis {
    std::int64_t size = 0;  // cells of the result
    std::int64_t start = 0;
    std::int64_t step = 0;
    int source_size = 0;

    int source(std::int64_t i) const {
        const std::int64_t cell = (start + i * step) >> 16;
        return static_cast<int>(std::clamp<std::int64_t>(cell, 0, source_size - 1));
    }
};

// Four source cells from 10 to 17 give size 8 and step 32768, so the cells read are 0 0 1 1 2 2 3
// 3; from 17 to 10 they are 3 3 2 2 1 1 0 0. Equal ends count as mirrored and read the last source
// cell.
Axis axis(int source_size, int from, int to) {
    Axis a;
    a.source_size = source_size;
    a.size = std::llabs(static_cast<std::int64_t>(to) - from) + 1;
    const std::int64_t scaled = static_cast<std::int64_t>(source_size) * 65536;
    a.step = from < to ? scaled / a.size : scaled / -a.size;
    // Starting one below the end keeps the mirrored cells even; from 262144 instead of 262143,
    // cell 3 would show three times and cell 0 once.
    a.start = from < to ? 0 : scaled - 1;
    return a;
}

}  // namespace

bool stretch_brush(int x0, int y0, int x1, int y1) {
    const model::EditingState& s = model::editing();
    const model::Brush& old = s.brush;
    if (!old.pixels) return false;
    const Axis across = axis(old.width, x0, x1), down = axis(old.height, y0, y1);
    constexpr std::int64_t largest = std::numeric_limits<int>::max();
    // The brush sizes are int, so a longer span is refused before the casts below could cut it.
    if (across.size > largest || down.size > largest) return false;
    NewBrush stretched = allocate_brush(static_cast<int>(across.size), static_cast<int>(down.size));
    if (!stretched.ready) return false;
    std::uint8_t* out = stretched.pixels.get();
    for (std::int64_t j = 0; j < down.size; ++j) {
        const std::uint8_t* row = &old.pixels[static_cast<std::size_t>(down.source(j)) * static_cast<std::size_t>(old.width)];
        for (std::int64_t i = 0; i < across.size; ++i) *out++ = row[across.source(i)];
    }
    // The old pixels are replaced here, so this has to follow the last read through `old`.
    install_brush(std::move(stretched));
    return true;
}

void preview_stretched_brush(int x0, int y0, int x1, int y1, const DrawingLimits& area,
                             void (*show)(int x, int y, std::uint8_t colour)) {
    const model::EditingState& s = model::editing();
    const model::Brush& brush = s.brush;
    if (!brush.pixels) return;
    const Axis across = axis(brush.width, x0, x1), down = axis(brush.height, y0, y1);
    // Result cell 0 is the leftmost or topmost one even when mirrored, so indexes count from the
    // smaller corner.
    const std::int64_t left = std::min(x0, x1), top = std::min(y0, y1);
    // Only the cells that fall in the view are sampled, whatever the size of the stretch.
    const std::int64_t first_x = std::max<std::int64_t>(left, area.left);
    // A stretch from 5 with size 8 ends at 12, or at 9 when the area does; without overlap, first
    // exceeds last and nothing is shown.
    const std::int64_t last_x = std::min<std::int64_t>(left + across.size - 1, area.right);
    const std::int64_t first_y = std::max<std::int64_t>(top, area.top);
    const std::int64_t last_y = std::min<std::int64_t>(top + down.size - 1, area.bottom);
    for (std::int64_t y = first_y; y <= last_y; ++y) {
        const std::uint8_t* row =
            &brush.pixels[static_cast<std::size_t>(down.source(y - top)) * static_cast<std::size_t>(brush.width)];
        for (std::int64_t x = first_x; x <= last_x; ++x) {
            const std::uint8_t pixel = row[across.source(x - left)];
            if (pixel != s.back_colour) show(static_cast<int>(x), static_cast<int>(y), pixel);
        }
    }
}

}  // namespace kelvra::drawing
