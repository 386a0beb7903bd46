#include "drawing/brush_memory.h"

#include <algorithm>

#include "model/editing_state.h"
#include "model/page_memory.h"

namespace kelvra::drawing {

namespace {

using model::paintbrush_capacity;

std::int64_t bytes(int width, int height) { return static_cast<std::int64_t>(width) * height; }

std::int64_t smear_bytes() {
    const model::EditingState& s = model::editing();
    return s.smear_buffer ? bytes(s.smear_width, s.smear_height) : 0;
}

// Checked against what the system has free before asking for it, so that a size no memory can
// hold is refused rather than tried.
std::unique_ptr<std::uint8_t[]> allocate(std::int64_t n, std::int64_t& budget) {
    if (n <= 0 || n > budget) return nullptr;
    auto buffer = model::allocate_pixels(n);
    if (buffer) budget -= n;
    return buffer;
}

}  // namespace

int smear_width_for(int width) { return std::max(width, paintbrush_capacity); }
int smear_height_for(int height) { return std::max(height, paintbrush_capacity); }

NewBrush allocate_brush(int width, int height) {
    NewBrush brush;
    if (width <= 0 || height <= 0) return brush;
    brush.width = width;
    brush.height = height;
    brush.smear_width = smear_width_for(width);
    brush.smear_height = smear_height_for(height);
    std::int64_t budget = model::available_memory();
    brush.pixels = allocate(bytes(width, height), budget);
    if (!brush.pixels) return brush;
    const model::EditingState& s = model::editing();
    const std::int64_t smear_needed = bytes(brush.smear_width, brush.smear_height);
    const bool same_shape = s.smear_buffer && s.smear_width == brush.smear_width && s.smear_height == brush.smear_height;
    if (!same_shape) {
        brush.smear = allocate(smear_needed, budget);
        // A buffer at least as large serves any shape of that many bytes: only its row length is
        // read from the state.
        if (!brush.smear && smear_bytes() < smear_needed) {
            brush.pixels.reset();
            return brush;
        }
    }
    brush.ready = true;
    return brush;
}

void install_brush(NewBrush&& brush) {
    if (!brush.ready) return;
    model::EditingState& s = model::editing();
    s.brush.pixels = std::move(brush.pixels);
    s.brush.width = brush.width;
    s.brush.height = brush.height;
    s.brush.handle_x = brush.width / 2;
    s.brush.handle_y = brush.height / 2;
    if (brush.smear) s.smear_buffer = std::move(brush.smear);
    s.smear_width = brush.smear_width;
    s.smear_height = brush.smear_height;
    brush.ready = false;
}

bool resize_brush(int width, int height) {
    model::EditingState& s = model::editing();
    if (width <= 0 || height <= 0) return false;
    const bool same_shape = s.brush.width == width && s.brush.height == height;
    if (same_shape && s.brush.pixels) return true;
    if (s.brush.pixels && bytes(s.brush.width, s.brush.height) == bytes(width, height) &&
        s.smear_buffer && smear_bytes() >= bytes(smear_width_for(width), smear_height_for(height))) {
        // The same number of pixels in another shape: the arrays serve as they are.
        s.brush.width = width;
        s.brush.height = height;
        s.smear_width = smear_width_for(width);
        s.smear_height = smear_height_for(height);
        return true;
    }
    NewBrush brush = allocate_brush(width, height);
    if (!brush.ready) return false;
    install_brush(std::move(brush));
    return true;
}

void fall_back_to_pixel_brush(std::uint8_t colour) {
    model::EditingState& s = model::editing();
    NewBrush brush = allocate_brush(1, 1);
    if (brush.ready) {
        install_brush(std::move(brush));
    } else if (!s.brush.pixels) {
        return;
    } else {
        // The old array holds at least the one pixel, and the smear buffer is never below 127 x 127.
        s.brush.width = s.brush.height = 1;
    }
    s.brush.pixels[0] = colour;
    s.brush.handle_x = s.brush.handle_y = 0;
}

}  // namespace kelvra::drawing
