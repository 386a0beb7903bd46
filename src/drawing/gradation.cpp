#include "drawing/gradation.h"

#include <algorithm>
#include <cmath>

#include "drawing/geometry.h"

namespace kelvra::drawing {

namespace {

GradationSettings make_settings() {
    GradationSettings settings;
    settings.current = gradation_from_preset(settings.presets[0]);
    return settings;
}

GradationSettings state = make_settings();

bool even(int value) { return (value & 1) == 0; }

// The index's step towards the next or previous colour that the dither pattern gives at (x, y),
// for the quarter (technique 1) or eighth (technique 2) of the band the point lies in.
int dither_step(int technique, std::int64_t h, std::int64_t range, int x, int y) {
    if (technique == 1) {
        const std::int64_t q = (4 * h / range) % 4;
        if (q == 0 && even(x + y)) return -1;
        if (q == 3 && !even(x + y)) return 1;
        return 0;
    }
    switch ((8 * h / range) % 8) {
    case 0: return even(x + y) ? -1 : 0;
    case 1:
    case 2: return even(x) && even(y) ? -1 : 0;
    case 5:
    case 6: return even(x) && !even(y) ? 1 : 0;
    case 7: return even(x + y) ? 0 : 1;
    default: return 0;
    }
}

}  // namespace

GradationSettings& gradation_settings() { return state; }
void reset_gradation_settings() { state = make_settings(); }

Gradation gradation_from_preset(const GradationPreset& preset) {
    Gradation g;
    g.first = std::min(preset.first, preset.last);
    g.last = std::max(preset.first, preset.last);
    g.count = g.last - g.first + 1;
    g.inverted = preset.reverse != 0;
    g.random_range = std::clamp(preset.mix, 0, 255) + 1;
    g.technique = std::clamp(preset.method, 0, 2);
    return g;
}

void select_gradation() {
    state.current_preset = std::clamp(state.current_preset, 0, static_cast<int>(state.presets.size()) - 1);
    state.current = gradation_from_preset(state.presets[static_cast<std::size_t>(state.current_preset)]);
}

std::int64_t gradation_circle_range(int cx, int cy, std::int64_t limit, int lx, int ly) {
    const std::int64_t dist2 = circle_limit(lx, ly, cx, cy);
    const std::int64_t range = dist2 + 2 * static_cast<std::int64_t>(circle_radius(limit)) * integer_sqrt(dist2) + limit;
    return range == 0 ? 1 : range;
}

std::int64_t gradation_ellipse_range(int cx, int cy, int rx, int ry, int lx, int ly) {
    const std::int64_t dist2 = circle_limit(lx, ly, cx, cy);
    const std::int64_t radii2 = static_cast<std::int64_t>(rx) * rx + static_cast<std::int64_t>(ry) * ry;
    const double diagonal = std::sqrt(static_cast<double>(radii2));
    const std::int64_t range =
        dist2 + radii2 + static_cast<std::int64_t>(2.0 * diagonal * std::sqrt(static_cast<double>(dist2)));
    return range == 0 ? 1 : range;
}

std::uint8_t gradation_colour(const Gradation& g, std::int64_t range, std::int64_t d2, int x, int y,
                              int random_value) {
    const std::int64_t n = g.count;
    const std::int64_t amount = g.random_range;
    std::int64_t h = d2 * n + (((random_value % amount) * range) >> 6) - ((amount * range) >> 7);
    if (g.technique != 0) h = std::max<std::int64_t>(h, 0);
    std::int64_t i = h / range;
    if (g.technique != 0) i += dither_step(g.technique, h, range, x, y);
    i = std::clamp<std::int64_t>(i, 0, n - 1);
    return static_cast<std::uint8_t>(g.inverted ? g.last - i : g.first + i);
}

}  // namespace kelvra::drawing
