/*
 * Works out the colour to write at a painted point. A caller gathers an EffectContext and passes
 * it to effect_colour, which hands the point to the effect in force. The two shades move the index
 * of the picture's pixel and ignore the painted colour, tiling takes an index from the brush, and
 * the transparencies and smooth calculate in RGB and return to an index through the nearest
 * palette match. The context points at the live modes, pixels, palette and brush but copies the
 * sizes and the two colours, so it has to be gathered again once any of these change.
 */
#include "effects/colour_effects.h"

#include <algorithm>

#include "colour/colour_matching.h"
#include "drawing/geometry.h"
#include "effects/effect_source.h"
#include "platform/platform.h"

namespace kelvra::effects {

namespace {

using platform::RgbColour;

using drawing::wrap;

// The coordinates are not checked here; smooth tests its neighbours itself, and for the point
// itself the caller must stay in the page.
std::uint8_t source_pixel(const EffectContext& c, int x, int y) {
    return c.source[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)];
}

const RgbColour& rgb(const EffectContext& c, std::uint8_t index) { return (*c.palette)[index]; }

std::uint8_t best_match(const EffectContext& c, int r, int g, int b) {
    return static_cast<std::uint8_t>(colour::find_best_match(*c.palette, r, g, b));
}

std::uint8_t shade(const EffectContext& c, int x, int y) {
    const DrawingModes& m = *c.modes;
    const ShadeRemap& remap = m.stroke_shade_remap == StrokeRemap::forward ? m.shade_forward : m.shade_backward;
    return remap[source_pixel(c, x, y)];
}

// Moves the pixel within the range spanned by the fore and back colours, both included. Pixels
// outside it, and ranges of a single colour, stay as they are.
std::uint8_t quick_shade(const EffectContext& c, int x, int y) {
    const DrawingModes& m = *c.modes;
    const int pixel = source_pixel(c, x, y);
    const int low = std::min(c.fore_colour, c.back_colour), high = std::max(c.fore_colour, c.back_colour);
    if (pixel < low || pixel > high || low == high) return static_cast<std::uint8_t>(pixel);
    const int size = high - low + 1;
    // The remainder keeps the step below the range's size, so one addition or subtraction of that
    // size is enough to wrap. In 10..19 a step of 23 acts as 3.
    const int step = m.quick_shade_step % size;
    // A left-button stroke moves towards the fore colour, a right-button one towards the back
    // colour. The stroke's button decides, not the one held now: shapes paint after the release.
    const bool left = m.stroke_shade_remap == StrokeRemap::forward;
    // With fore colour 10 and back colour 19 the left button moves down and the right one up; with
    // the colours exchanged, both directions turn round.
    const bool down = left ? c.back_colour >= c.fore_colour : c.back_colour < c.fore_colour;
    const int moved = down ? pixel - step : pixel + step;
    if (moved >= low && moved <= high) return static_cast<std::uint8_t>(moved);
    // The move left the range. For 10..19, pixel 18 and step 3 it gives 21: looping yields 11, no
    // saturation keeps 18, and the normal mode stops at 19.
    switch (m.quick_shade_mode) {
    case shade_loop: return static_cast<std::uint8_t>(moved < low ? moved + size : moved - size);
    case shade_no_saturation: return static_cast<std::uint8_t>(pixel);
    default: return static_cast<std::uint8_t>(moved < low ? low : high);
    }
}

std::uint8_t interpolate(const EffectContext& c, int x, int y, std::uint8_t colour) {
    const DrawingModes& m = *c.modes;
    const RgbColour& paint = rgb(c, colour);
    const RgbColour& picture = rgb(c, source_pixel(c, x, y));
    // The tables already hold each component times its weight, in 256ths. At opacity 50 both
    // weights are 128, so 200 over 100 gives (25600 + 12800) >> 8 = 150.
    const auto mix = [&](int p, int q) {
        return (m.paint_weight[static_cast<std::uint8_t>(p)] + m.picture_weight[static_cast<std::uint8_t>(q)]) >> 8;
    };
    return best_match(c, mix(paint.r, picture.r), mix(paint.g, picture.g), mix(paint.b, picture.b));
}

// `pick` works on each component alone, so the result may be neither input: the maximum of (200,
// 0, 0) and (0, 100, 0) is (200, 100, 0), which then needs a palette match.
template <typename Combine>
std::uint8_t combine(const EffectContext& c, int x, int y, std::uint8_t colour, Combine pick) {
    const RgbColour& paint = rgb(c, colour);
    const RgbColour& picture = rgb(c, source_pixel(c, x, y));
    return best_match(c, pick(paint.r, picture.r), pick(paint.g, picture.g), pick(paint.b, picture.b));
}

// A weighted average of the 3 x 3 neighbourhood. Neighbours off the page are missing from the sums
// and from the total alike, so the page's edges do not darken.
std::uint8_t smooth(const EffectContext& c, int x, int y) {
    const SmoothMatrix& weights = c.modes->smooth_matrix;
    int r = 0, g = 0, b = 0, total = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx;
        if (nx < 0 || nx >= c.width) continue;
        for (int dy = -1; dy <= 1; ++dy) {
            const int ny = y + dy;
            if (ny < 0 || ny >= c.height) continue;
            const int w = weights[static_cast<std::size_t>((dx + 1) * 3 + (dy + 1))];
            const RgbColour& neighbour = rgb(c, source_pixel(c, nx, ny));
            r += w * neighbour.r;
            g += w * neighbour.g;
            b += w * neighbour.b;
            total += w;
        }
    }
    // With no weight at all, as in a matrix of zeros, there is nothing to divide by. The answer is
    // then the current page's pixel, not the source's, so the point keeps its present colour.
    if (total == 0)
        return c.page[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)];
    // An odd total adds one to the truncated quotient: a sum of 900 over 9 gives 101. White would
    // reach 256 that way, hence the limit.
    const int odd = total % 2;
    const auto average = [&](int sum) { return std::min(sum / total + odd, 255); };
    return best_match(c, average(r), average(g), average(b));
}

// The brush repeats across the page from the tiling offsets: 16 wide with an offset of 5, it
// supplies column 13 at x = 2. Without a brush the painted colour goes through unchanged.
std::uint8_t tiling(const EffectContext& c, int x, int y, std::uint8_t colour) {
    const model::Brush& brush = *c.brush;
    if (!brush.pixels || brush.width < 1 || brush.height < 1) return colour;
    // Non-negative remainders keep the lookup inside a brush that shrank below the offsets.
    const int column = wrap(x - c.modes->tiling_offset_x, brush.width);
    const int row = wrap(y - c.modes->tiling_offset_y, brush.height);
    return brush.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(brush.width) +
                        static_cast<std::size_t>(column)];
}

}  // namespace

EffectContext current_effect_context() {
    const model::EditingState& s = model::editing();
    const DrawingModes& m = drawing_modes();
    EffectContext c;
    c.modes = &m;
    // This is the same array as `page` while FX feedback is on or no backup exists.
    c.source = effect_source();
    c.page = s.main_pixels;
    c.width = s.main_width;
    c.height = s.main_height;
    c.palette = &s.main_palette;
    c.brush = &s.brush;
    c.fore_colour = s.fore_colour;
    c.back_colour = s.back_colour;
    return c;
}

std::uint8_t effect_colour(const EffectContext& c, int x, int y, std::uint8_t colour) {
    switch (c.modes->colour_effect) {
    case ColourEffect::shade: return shade(c, x, y);
    case ColourEffect::quick_shade: return quick_shade(c, x, y);
    case ColourEffect::interpolate: return interpolate(c, x, y, colour);
    case ColourEffect::additive: return combine(c, x, y, colour, [](int p, int q) { return std::max(p, q); });
    case ColourEffect::subtractive: return combine(c, x, y, colour, [](int p, int q) { return std::min(p, q); });
    case ColourEffect::smooth: return smooth(c, x, y);
    case ColourEffect::tiling: return tiling(c, x, y, colour);
    case ColourEffect::none: break;
    }
    return colour;
}

}  // namespace kelvra::effects
