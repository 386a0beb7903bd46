/*
 * Works out which part of the paintbrush falls inside the drawing limits and has the screen driver
 * draw it in the main view, then in the magnifier when that is on. Everything is reckoned in
 * inclusive picture rectangles, which are cut against each other first and turned into screen
 * places last. Showing returns the covered area, and hiding takes that area and copies the picture
 * back over it, so the picture itself is only read. Both go by the current scroll and zoom, so an
 * area has to be hidden before the views move.
 */
#include "display/paintbrush_preview.h"

#include <algorithm>

#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"

namespace kelvra::display {

namespace {

// A rectangle of picture points, inclusive.
struct Block {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left || bottom < top; }
};

// Blocks that do not meet give a right below left or a bottom above top, which empty() reports;
// callers test that before using the width or height.
Block intersect(const Block& a, const Block& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// What is shown: the brush for the brush kinds, the shape bitmap for the others.
struct Source {
    const std::uint8_t* pixels;
    // Bytes from one row of the bitmap to the next. It can be larger than the placed width, as it
    // is for a shape held in a mask of fixed row length.
    int stride;
    std::uint8_t transparent;
    Block placed;  // where it lands in the picture
};

bool shows_brush_colours(std::uint8_t kind) { return kind == model::paintbrush_colour_brush; }

Source source_at(int x, int y) {
    const model::EditingState& s = model::editing();
    const std::uint8_t kind = s.paintbrush.kind;
    if (kind == model::paintbrush_colour_brush || kind == model::paintbrush_monochrome_brush) {
        const model::Brush& b = s.brush;
        // The handle lands on the given point: with x = 2 and handle_x = 4, an 8 wide brush covers
        // columns -2 to 5.
        const int left = x - b.handle_x, top = y - b.handle_y;
        return {b.pixels.get(), b.width, s.back_colour, {left, top, left + b.width - 1, top + b.height - 1}};
    }
    const model::Paintbrush& p = s.paintbrush;
    const int left = x - p.offset_x, top = y - p.offset_y;
    // The shape mask uses 0 for its unpainted points, so 0 is the transparent value here, not the
    // back colour.
    return {p.mask.data(), model::paintbrush_capacity, 0, {left, top, left + p.width - 1, top + p.height - 1}};
}

Block drawing_limits() {
    const View& v = view();
    return {v.limit_left, v.limit_top, v.limit_right, v.limit_bottom};
}

Block magnifier_block() {
    const View& v = view();
    return {v.magnifier_scroll_x, v.magnifier_scroll_y, v.magnifier_right, v.magnifier_bottom};
}

bool inside_limits(int x, int y) {
    const View& v = view();
    return x >= v.limit_left && x <= v.limit_right && y >= v.limit_top && y <= v.limit_bottom;
}

// Where a block of the magnifier is drawn: its first screen column and rows.
struct ZoomedPlace {
    int column, first_row, end_row;
};

// The end row is exclusive and stops at the menu bar. With zoom 4 and a vertical scroll of 8,
// picture rows 10 to 11 give screen rows 8 up to 16.
ZoomedPlace zoomed_place(const Block& b) {
    const View& v = view();
    return {v.magnifier_x + (b.left - v.magnifier_scroll_x) * v.zoom, (b.top - v.magnifier_scroll_y) * v.zoom,
            std::min(menu_bar().menu_top, (b.bottom + 1 - v.magnifier_scroll_y) * v.zoom)};
}

}  // namespace

PreviewArea show_paintbrush_preview(int x, int y, std::uint8_t colour) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    // The point kind needs no bitmap, and the installed preview function decides whether the
    // magnifier shows it too.
    if (s.paintbrush.kind == model::paintbrush_point) {
        if (!inside_limits(x, y)) return {};
        preview_pixel(x, y, colour);
        return {x, y, x, y};
    }
    const Source source = source_at(x, y);
    const Block shown = intersect(source.placed, drawing_limits());
    // An empty area is returned when nothing was drawn, so hiding it later does nothing.
    if (!source.pixels || shown.empty()) return {};
    const PreviewArea area{shown.left, shown.top, shown.right, shown.bottom};
    const bool own_colours = shows_brush_colours(s.paintbrush.kind);
    // How far into the bitmap the visible part begins: a brush placed at column -2 with the left
    // limit at 0 starts at its own column 2.
    const int from_x = shown.left - source.placed.left, from_y = shown.top - source.placed.top;
    if (own_colours)
        show_brush(shown.left - v.scroll_x, shown.top - v.scroll_y, from_x, from_y, shown.width(), shown.height(),
                   source.transparent, source.stride);
    else
        show_bitmap_mono(source.pixels, shown.left - v.scroll_x, shown.top - v.scroll_y, from_x, from_y,
                         shown.width(), shown.height(), source.transparent, colour, source.stride);
    if (!v.magnifier_on) return area;
    // Cut from the part already inside the limits, so the magnifier cannot show more of the brush
    // than those allow.
    const Block zoomed = intersect(shown, magnifier_block());
    if (zoomed.empty()) return area;
    const ZoomedPlace place = zoomed_place(zoomed);
    const int zx = zoomed.left - source.placed.left, zy = zoomed.top - source.placed.top;
    std::uint8_t* line = screen_driver().line_buffer.data();
    if (own_colours)
        show_brush_zoomed(place.column, place.first_row, zx, zy, zoomed.width(), place.end_row, source.transparent,
                          source.stride, line);
    else
        show_bitmap_mono_zoomed(source.pixels, place.column, place.first_row, zx, zy, zoomed.width(), place.end_row,
                                source.transparent, colour, source.stride, line);
    return area;
}

void hide_paintbrush_preview(const PreviewArea& area) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    if (!s.main_pixels) return;
    // The limits are applied again because they are read afresh here and may differ from those in
    // force at the showing.
    const Block shown = intersect({area.left, area.top, area.right, area.bottom}, drawing_limits());
    if (shown.empty()) return;
    restore_picture_block(shown.left - v.scroll_x, shown.top - v.scroll_y, shown.width(), shown.height(),
                          s.main_width);
    if (!v.magnifier_on) return;
    const Block zoomed = intersect(shown, magnifier_block());
    if (zoomed.empty()) return;
    const ZoomedPlace place = zoomed_place(zoomed);
    restore_picture_zoomed(place.column, place.first_row, zoomed.left, zoomed.top, zoomed.width(), place.end_row,
                           s.main_width, screen_driver().line_buffer.data());
}

}  // namespace kelvra::display
