#include "drawing/gradation.h"

#include <algorithm>
#include <array>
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

// The step of the colour index towards the previous (-1) or next (+1) colour that the dither
// pattern gives, by the quarter of the band the point lies in (technique 1) or its eighth
// (technique 2), then by the parity of (x, y): even and even, odd and even, even and odd, both odd.
constexpr std::array<std::array<int, 4>, 4> quarter_steps{{
    {-1, 0, 0, -1},  // x + y even
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 1, 1, 0},  // x + y odd
}};
constexpr std::array<std::array<int, 4>, 8> eighth_steps{{
    {-1, 0, 0, -1},  // x + y even
    {-1, 0, 0, 0},   // x and y even
    {-1, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 1, 0},  // x even and y odd
    {0, 0, 1, 0},
    {0, 1, 1, 0},  // x + y odd
}};

// Looked up rather than branched on: with a random mix the band's part changes from pixel to pixel.
int dither_step(int technique, std::int64_t h, std::int64_t range, int x, int y) {
    const int parity = (x & 1) + 2 * (y & 1);
    if (technique == 1) return quarter_steps[static_cast<std::size_t>(4 * h / range % 4)][parity];
    return eighth_steps[static_cast<std::size_t>(8 * h / range % 8)][parity];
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
