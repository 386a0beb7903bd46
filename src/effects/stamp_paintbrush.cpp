#include "effects/stamp_paintbrush.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "display/masked_blend.h"
#include "display/screen_driver.h"
#include "effects/drawing_modes.h"
#include "effects/mirror_painting.h"
#include "effects/plot_with_effects.h"
#include "model/editing_state.h"
#include "model/page_history.h"

namespace kelvra::effects {

namespace {

using model::paintbrush_capacity;

// The paintbrush's cells: a mask of up to 127 x 127 or the brush itself.
struct Tip {
    const std::uint8_t* cells = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    int origin_x = 0;  // picture point of the rectangle's top-left corner
    int origin_y = 0;
    bool is_brush = false;
    // A mirror image reads its cells from the other side: the top-left corner shows the cell of
    // the last column where flip_x is set, of the last row where flip_y is.
    bool flip_x = false;
    bool flip_y = false;
};

Tip tip_at(int x, int y) {
    const model::EditingState& s = model::editing();
    const model::Paintbrush& p = s.paintbrush;
    if (p.kind == model::paintbrush_colour_brush || p.kind == model::paintbrush_monochrome_brush)
        return {s.brush.pixels.get(), s.brush.width, s.brush.width, s.brush.height,
                x - s.brush.handle_x, y - s.brush.handle_y, true};
    return {p.mask.data(), paintbrush_capacity, std::clamp(p.width, 0, paintbrush_capacity),
            std::clamp(p.height, 0, paintbrush_capacity), x - p.offset_x, y - p.offset_y, false};
}

// Picture rectangle, ends exclusive.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

// The rule's right and bottom are the last points allowed, so 1 is added to make exclusive ends. A
// tip 20 wide at x 310 with a right limit of 319 gives 310 to 320, ten columns. A tip wholly
// outside gives an empty area.
Area clipped_area(const Tip& tip, const PixelRule& rule) {
    return {std::max(tip.origin_x, rule.left), std::max(tip.origin_y, rule.top),
            std::min(tip.origin_x + tip.width, rule.right + 1), std::min(tip.origin_y + tip.height, rule.bottom + 1)};
}

// Where image k of the paintbrush paints: the image of the part the paintbrush itself paints, cut
// to the picture only, so that it lands whether or not the view shows it.
Area image_area(const Area& painted, const MirrorImages& images, int k, const PixelRule& rule) {
    if (painted.empty()) return {};
    Area image = painted;
    const MirrorImages::Flip flip = images.flips[static_cast<std::size_t>(k)];
    if (flip.x) {
        image.left = images.sum_x - (painted.right - 1);
        image.right = images.sum_x - painted.left + 1;
    }
    if (flip.y) {
        image.top = images.sum_y - (painted.bottom - 1);
        image.bottom = images.sum_y - painted.top + 1;
    }
    return {std::max(image.left, 0), std::max(image.top, 0), std::min(image.right, rule.width),
            std::min(image.bottom, rule.height)};
}

bool overlap(const Area& a, const Area& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::uint8_t cell_at(const Tip& tip, int px, int py) {
    const int column = tip.flip_x ? tip.origin_x + tip.width - 1 - px : px - tip.origin_x;
    const int row = tip.flip_y ? tip.origin_y + tip.height - 1 - py : py - tip.origin_y;
    return tip.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(tip.stride) +
                     static_cast<std::size_t>(column)];
}

bool cell_set(const Tip& tip, int px, int py, std::uint8_t back_colour) {
    const std::uint8_t cell = cell_at(tip, px, py);
    return tip.is_brush ? cell != back_colour : cell != 0;
}

// Image k of the paintbrush: its rectangle mirrored across the axes, its cells read mirrored.
Tip image_of(const Tip& tip, const MirrorImages& images, int k) {
    Tip image = tip;
    const MirrorImages::Flip flip = images.flips[static_cast<std::size_t>(k)];
    if (flip.x) {
        image.flip_x = !tip.flip_x;
        image.origin_x = images.sum_x - (tip.origin_x + tip.width - 1);
    }
    if (flip.y) {
        image.flip_y = !tip.flip_y;
        image.origin_y = images.sum_y - (tip.origin_y + tip.height - 1);
    }
    return image;
}

// The images painted before this one in the same stamp that share points with it: a point that
// one of them covers inside the area it painted is not painted again.
struct Earlier {
    std::array<const Tip*, 3> tips{};
    std::array<const Area*, 3> areas{};
    int count = 0;

    void add(const Tip& tip, const Area& area) {
        tips[static_cast<std::size_t>(count)] = &tip;
        areas[static_cast<std::size_t>(count++)] = &area;
    }
    bool cover(int px, int py, std::uint8_t back_colour) const {
        for (int i = 0; i < count; ++i) {
            const Area& a = *areas[static_cast<std::size_t>(i)];
            if (px >= a.left && px < a.right && py >= a.top && py < a.bottom &&
                cell_set(*tips[static_cast<std::size_t>(i)], px, py, back_colour))
                return true;
        }
        return false;
    }
};

std::uint8_t& page_pixel(const PixelRule& rule, int px, int py) {
    return rule.page[static_cast<std::size_t>(py) * static_cast<std::size_t>(rule.width) +
                     static_cast<std::size_t>(px)];
}

// Runs `paint(px, py)`, which returns whether it wrote the pixel, over the area row by row from the
// top, left to right, and shows each row's written pixels once the row is done.
template <typename Paint>
void paint_area(const Area& area, Paint paint) {
    // The flags for one display call. Rows wider than this go out in pieces: 300 pixels are shown
    // as 128, 128 and 44.
    constexpr int chunk = 128;
    std::array<std::uint8_t, chunk> painted{};
    for (int py = area.top; py < area.bottom; ++py) {
        for (int x0 = area.left; x0 < area.right; x0 += chunk) {
            const int count = std::min(chunk, area.right - x0);
            bool any = false;
            for (int i = 0; i < count; ++i) {
                const bool written = paint(x0 + i, py);
                painted[static_cast<std::size_t>(i)] = written ? 1 : 0;
                any = any || written;
            }
            // A piece in which the rule rejected every pixel needs no display call.
            if (any) display::show_painted_pixels(x0, py, count, 1, painted.data(), chunk);
        }
    }
}

// A mask painted in one colour with no test and no colour effect: a plain blend of rows.
void paint_mask_plainly(const Tip& tip, const Area& area, const PixelRule& rule, std::uint8_t colour) {
    // For masks only, as the row step is the mask's capacity. The area must not be empty, because
    // the address of its first cell is taken for the display call.
    const int count = area.right - area.left;
    for (int py = area.top; py < area.bottom; ++py) {
        const std::uint8_t* mask = &tip.cells[static_cast<std::size_t>(py - tip.origin_y) * paintbrush_capacity +
                                              static_cast<std::size_t>(area.left - tip.origin_x)];
        display::fill_where_set(&page_pixel(rule, area.left, py), colour, mask, count);
    }
    // No pixel can be rejected here, so the mask itself serves as the list of painted pixels and
    // one call shows the whole area.
    display::show_painted_pixels(area.left, area.top, count, area.bottom - area.top,
                                 &tip.cells[static_cast<std::size_t>(area.top - tip.origin_y) * paintbrush_capacity +
                                            static_cast<std::size_t>(area.left - tip.origin_x)],
                                 paintbrush_capacity);
}

// A brush with no test and no colour effect: its rows are blended into the page, skipping the
// transparent colour, in its own colours or as a silhouette, and shown a band of rows at a time.
void paint_brush_plainly(const Tip& tip, const Area& area, const PixelRule& rule, bool own_colours,
                         std::uint8_t colour, std::uint8_t back) {
    const int count = area.right - area.left;
    constexpr int band_bytes = 1 << 16;
    const int band_rows = std::max(1, band_bytes / count);
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(count) * std::min(band_rows, area.bottom - area.top));
    for (int band = area.top; band < area.bottom; band += band_rows) {
        const int rows = std::min(band_rows, area.bottom - band);
        for (int r = 0; r < rows; ++r) {
            const int py = band + r;
            const std::uint8_t* cells = &tip.cells[static_cast<std::size_t>(py - tip.origin_y) * static_cast<std::size_t>(tip.stride) +
                                                   static_cast<std::size_t>(area.left - tip.origin_x)];
            std::uint8_t* set = flags.data() + static_cast<std::size_t>(r) * count;
            for (int i = 0; i < count; ++i) set[i] = cells[i] != back ? 1 : 0;
            std::uint8_t* target = &page_pixel(rule, area.left, py);
            if (own_colours) display::copy_where_set(target, cells, set, count);
            else display::fill_where_set(target, colour, set, count);
        }
        display::show_painted_pixels(area.left, band, count, rows, flags.data(), count);
    }
}

void paint_tip(const Tip& tip, const Area& area, const PixelRule& rule, std::uint8_t colour, const Earlier& earlier) {
    const model::EditingState& s = model::editing();
    const std::uint8_t back = s.back_colour;
    if (!tip.is_brush) {
        if (!rule.tests && !rule.colours && !tip.flip_x && !tip.flip_y && earlier.count == 0)
            return paint_mask_plainly(tip, area, rule, colour);
        return paint_area(area, [&](int px, int py) {
            return cell_at(tip, px, py) != 0 && !earlier.cover(px, py, back) && paint_pixel(rule, px, py, colour);
        });
    }
    // The colour brush paints its own colours on a forward (left-button) stroke and acts as a
    // silhouette in the given colour on a backward one; the monochrome brush is always a silhouette.
    const bool own_colours = s.paintbrush.kind == model::paintbrush_colour_brush &&
                             rule.modes->stroke_shade_remap == StrokeRemap::forward;
    if (!rule.tests && !rule.colours && !tip.flip_x && !tip.flip_y && earlier.count == 0)
        return paint_brush_plainly(tip, area, rule, own_colours, colour, back);
    paint_area(area, [&](int px, int py) {
        const std::uint8_t pixel = cell_at(tip, px, py);
        if (pixel == back || earlier.cover(px, py, back)) return false;  // transparent, before any test
        return paint_pixel(rule, px, py, own_colours ? pixel : colour);
    });
}

// Where one paintbrush image of a Smear stroke keeps what it drags along: rows of `stride` bytes
// at its paintbrush coordinates, and the rectangle of its last stamp.
struct SmearTrack {
    std::uint8_t* buffer = nullptr;
    int stride = 0;
    int rows = 0;
    SmearRectangle* previous = nullptr;
};

SmearTrack smear_track(int image) {
    model::EditingState& s = model::editing();
    DrawingModes& m = drawing_modes();
    if (image == 0) return {s.smear_buffer.get(), s.smear_width, s.smear_height, &m.smear_previous};
    std::vector<std::uint8_t>& buffer = m.mirror_smear_buffers[static_cast<std::size_t>(image - 1)];
    const std::size_t size = static_cast<std::size_t>(s.smear_width) * static_cast<std::size_t>(s.smear_height);
    try {
        if (buffer.size() != size) buffer.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    return {buffer.data(), s.smear_width, s.smear_height, &m.mirror_smear_previous[static_cast<std::size_t>(image - 1)]};
}

void smear(const Tip& tip, Area area, const PixelRule& rule, const SmearTrack& track, bool first_stamp,
           const Earlier& earlier) {
    const model::EditingState& s = model::editing();
    std::uint8_t* buffer = track.buffer;
    if (!buffer) return;
    // The buffer is sized for any paintbrush; this only guards a brush that outgrew it.
    area.right = std::min(area.right, tip.origin_x + track.stride);
    area.bottom = std::min(area.bottom, tip.origin_y + track.rows);
    const auto smeared = [&](int px, int py) -> std::uint8_t& {
        return buffer[static_cast<std::size_t>(py - tip.origin_y) * static_cast<std::size_t>(track.stride) +
                      static_cast<std::size_t>(px - tip.origin_x)];
    };
    const SmearRectangle here{area.left - tip.origin_x, area.top - tip.origin_y, area.right - tip.origin_x,
                              area.bottom - tip.origin_y};
    if (first_stamp) {
        for (int py = area.top; py < area.bottom; ++py)
            for (int px = area.left; px < area.right; ++px) smeared(px, py) = page_pixel(rule, px, py);
        *track.previous = here;
        return;
    }
    const SmearRectangle previous = *track.previous;
    const std::uint8_t back = s.back_colour;
    paint_area(area, [&](int px, int py) {
        const std::uint8_t under = page_pixel(rule, px, py);
        const int bx = px - tip.origin_x, by = py - tip.origin_y;
        bool written = false;
        if (cell_set(tip, px, py, back) && bx >= previous.left && bx < previous.right && by >= previous.top &&
            by < previous.bottom && !earlier.cover(px, py, back))
            written = paint_pixel(rule, px, py, smeared(px, py));
        smeared(px, py) = under;
        return written;
    });
    *track.previous = here;
}

}  // namespace

void stamp_paintbrush(int x, int y, std::uint8_t colour) {
    const model::EditingState& s = model::editing();
    if (s.paintbrush.kind == model::paintbrush_point) return;
    const Tip tip = tip_at(x, y);
    if (!tip.cells) return;
    const PixelRule rule = current_pixel_rule();
    DrawingModes& m = drawing_modes();
    const MirrorImages images = mirror_images(m, rule.width, rule.height);
    // The paintbrush paints what the limits let it; its images are of exactly that part.
    std::array<Tip, 4> tips{tip};
    std::array<Area, 4> areas{clipped_area(tip, rule)};
    for (int k = 1; k < images.count; ++k) {
        tips[static_cast<std::size_t>(k)] = image_of(tip, images, k);
        const Area& area = areas[static_cast<std::size_t>(k)] = image_area(areas[0], images, k, rule);
        // The page's history expects changes inside the limits only.
        model::note_change(model::editing().main_pages, area.left, area.top, area.right - 1, area.bottom - 1);
    }
    const bool smearing = m.smear_on && m.stroke_shade_remap == StrokeRemap::forward;
    const bool first_smear = m.smear_first_stamp;
    for (int k = 0; k < images.count; ++k) {
        const Tip& image = tips[static_cast<std::size_t>(k)];
        const Area& area = areas[static_cast<std::size_t>(k)];
        Earlier earlier;
        for (int j = 0; j < k; ++j)
            if (overlap(areas[static_cast<std::size_t>(j)], area))
                earlier.add(tips[static_cast<std::size_t>(j)], areas[static_cast<std::size_t>(j)]);
        if (smearing) smear(image, area, rule, smear_track(k), first_smear, earlier);
        else if (!area.empty()) paint_tip(image, area, rule, colour, earlier);
    }
    if (smearing && s.smear_buffer) m.smear_first_stamp = false;
}

void begin_stroke(platform::MouseButton button) {
    DrawingModes& m = drawing_modes();
    m.stroke_shade_remap = button == platform::MouseButton::left ? StrokeRemap::forward : StrokeRemap::backward;
    m.smear_first_stamp = true;
}

// Keeps the stroke's direction, unlike begin_stroke.
void restart_smear() { drawing_modes().smear_first_stamp = true; }

}  // namespace kelvra::effects
