/*
 * Copies a piece of the picture into the brush and, for a cut, fills the taken pixels with the
 * back colour. Both grabs cut the area to its bounds and get the brush memory before they touch
 * the picture, so a refused grab leaves the picture as it was. The polygon grab uses the brush
 * array first as a mask, drawn through point_into_brush(), and then swaps the marked cells for
 * picture pixels.
 */
#include "drawing/brush_capture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "drawing/brush_memory.h"
#include "drawing/drawing_limits.h"
#include "drawing/lines.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "platform/platform.h"

namespace kelvra::drawing {

namespace {

// Widened before multiplying, so the index of a large picture does not overflow int.
std::size_t at(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// The brush at width x height, or the refused grab's single pixel.
bool make_room(int width, int height) {
    // The array may be the old one with its old pixels, so the caller has to write every cell.
    if (resize_brush(width, height)) return true;
    platform::signal_error("There is not enough memory for a brush of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels");
    fall_back_to_pixel_brush(model::editing().fore_colour);
    return false;
}

}  // namespace

// With the handle at (40, 20), the point (43, 21) goes to column 3, row 1. Points outside the
// brush are dropped, which cuts the lasso's outline to its box.
void point_into_brush(int x, int y, std::uint8_t colour) {
    model::Brush& brush = model::editing().brush;
    const int column = x - brush.handle_x;
    const int row = y - brush.handle_y;
    if (!brush.pixels || column < 0 || row < 0 || column >= brush.width || row >= brush.height) return;
    brush.pixels[static_cast<std::size_t>(row) * brush.width + column] = colour;
}

// A grabbed brush takes the transparency of the page, so that saving it keeps the clear colours of
// the picture it came from.
bool capture_brush_rectangle(int x0, int y0, int x1, int y1, bool cut) {
    model::EditingState& s = model::editing();
    if (!s.main_pixels) return false;
    // Corners at x = 12 and x = -3 in a picture 10 wide give columns 0 to 9. Two corners off the
    // same side give left > right and end the grab below.
    const int left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), s.main_width - 1);
    const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), s.main_height - 1);
    if (left > right || top > bottom) return false;
    const int width = right - left + 1, height = bottom - top + 1;
    if (!make_room(width, height)) return false;
    model::Brush& brush = s.brush;
    brush.transparency = s.main_transparency;
    // Noted while the old pixels are still in the picture, and after the last point where the grab
    // can be refused.
    if (cut) model::note_change(s.main_pages, left, top, right, bottom);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &s.main_pixels[at(left, top + y, s.main_width)];
        std::memcpy(&brush.pixels[at(0, y, width)], row, static_cast<std::size_t>(width));
        if (cut) std::memset(row, s.back_colour, static_cast<std::size_t>(width));
    }
    // resize_brush() leaves the handle alone when it keeps the array, so it is set here in either
    // case.
    brush.handle_x = width / 2;
    brush.handle_y = height / 2;
    return cut;
}

bool grab_brush_polygon(std::span<const Vertex> vertices, const DrawingLimits& limits, bool cut) {
    model::EditingState& s = model::editing();
    if (vertices.empty() || !s.main_pixels) return false;
    DrawingLimits box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (const Vertex& v : vertices) {
        box.left = std::min(box.left, v.x);
        box.right = std::max(box.right, v.x);
        box.top = std::min(box.top, v.y);
        box.bottom = std::max(box.bottom, v.y);
    }
    box = {std::max(box.left, limits.left), std::max(box.top, limits.top), std::min(box.right, limits.right),
           std::min(box.bottom, limits.bottom)};
    // The limits lie inside the picture, so a box left of or above them cannot reach past it.
    if (box.left > box.right || box.top > box.bottom || box.left >= s.main_width || box.top >= s.main_height)
        return false;
    const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
    if (!make_room(width, height)) return false;

    // The shape is drawn into the brush in a colour other than the back colour, outline included.
    model::Brush& brush = s.brush;
    brush.transparency = s.main_transparency;
    const std::uint8_t back = s.back_colour;
    // Flipping all the bits gives a value that differs from every back colour: 0 becomes 255, 200
    // becomes 55.
    const auto inside = static_cast<std::uint8_t>(back ^ 255);
    // For the drawing below, the handle holds the box's corner in the picture, so that
    // point_into_brush() turns picture points into brush cells. It moves to the centre only at the
    // end.
    brush.handle_x = box.left;
    brush.handle_y = box.top;
    std::memset(brush.pixels.get(), back, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    fill_polygon(vertices, inside, box, point_into_brush);
    point_into_brush(vertices[0].x, vertices[0].y, inside);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& from = vertices[i];
        // The remainder leads the last vertex back to the first and closes the outline; a single
        // vertex is joined to itself.
        const Vertex& to = vertices[(i + 1) % vertices.size()];
        draw_line(from.x, from.y, to.x, to.y, inside, point_into_brush);
    }

    if (cut) model::note_change(s.main_pages, box.left, box.top, box.left + width - 1, box.top + height - 1);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &s.main_pixels[at(box.left, box.top + y, s.main_width)];
        std::uint8_t* cells = &brush.pixels[at(0, y, width)];
        for (int x = 0; x < width; ++x) {
            // A cell still in the back colour lies outside the shape, so its picture pixel is
            // neither taken nor cut. Each cell is tested before it is overwritten, so one array
            // can serve as mask and result.
            if (cells[x] == back) continue;
            cells[x] = row[x];
            if (cut) row[x] = back;
        }
    }
    brush.handle_x = width / 2;
    brush.handle_y = height / 2;
    return cut;
}

}  // namespace kelvra::drawing
