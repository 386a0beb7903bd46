// Gradation fills: circles and ellipses coloured by the distance from a light point, with a
// random jitter and one of three dithering techniques. The arithmetic is 64-bit throughout, so
// large pictures and radii never overflow.
#pragma once

#include <array>
#include <cstdint>

#include "drawing/drawing_limits.h"
#include "drawing/shapes.h"

namespace kelvra::drawing {

// One of the gradation menu's 16 presets.
struct GradationPreset {
    std::uint8_t first = 0;
    std::uint8_t last = 255;
    int reverse = 0;  // 0 or 1
    int mix = 0;      // 0..255: the random amount
    int method = 0;   // the technique: 0 plain, 1 and 2 dithered
};

// The gradation the shapes paint with, as taken from a preset.
struct Gradation {
    int first = 0;  // first <= last
    int last = 255;
    int count = 256;  // last - first + 1
    bool inverted = false;
    int random_range = 1;  // mix + 1
    int technique = 0;
};

struct GradationSettings {
    std::array<GradationPreset, 16> presets{};
    int current_preset = 0;
    Gradation current;  // the current preset's gradation, kept by select_gradation
};

GradationSettings& gradation_settings();
void reset_gradation_settings();

// A preset's gradation; a preset whose first colour is above its last gives the range between them.
Gradation gradation_from_preset(const GradationPreset& preset);
// Takes the current preset's gradation as the current gradation.
void select_gradation();

// The squared largest distance from the light (lx, ly) to the circle or ellipse, never 0: the
// distance at which the gradation reaches its end.
std::int64_t gradation_circle_range(int cx, int cy, std::int64_t limit, int lx, int ly);
std::int64_t gradation_ellipse_range(int cx, int cy, int rx, int ry, int lx, int ly);

// The colour of the point (x, y) at squared distance d2 from the light, with random_value the
// generator's next value (0..32767).
std::uint8_t gradation_colour(const Gradation& gradation, std::int64_t range, std::int64_t d2, int x, int y,
                              int random_value);

// Hands the point's gradation colour to pixel(x, y, colour); calls random() once.
template <typename Random, typename Pixel>
void gradation_pixel(const Gradation& gradation, std::int64_t range, std::int64_t d2, int x, int y, Random&& random,
                     Pixel&& pixel) {
    pixel(x, y, gradation_colour(gradation, range, d2, x, y, random()));
}

// The circle of fill_circle and the ellipse of fill_ellipse, lit from (lx, ly); every pixel goes
// through gradation_pixel in the fills' order.
template <typename Random, typename Pixel>
void fill_gradation_circle(int cx, int cy, std::int64_t limit, int lx, int ly, const Gradation& gradation,
                           const DrawingLimits& limits, Random&& random, Pixel&& pixel) {
    const std::int64_t range = gradation_circle_range(cx, cy, limit, lx, ly);
    fill_circle(cx, cy, limit, 0, limits, [&](int x, int y, std::uint8_t) {
        gradation_pixel(gradation, range, circle_limit(lx, ly, x, y), x, y, random, pixel);
    });
}

template <typename Random, typename Pixel>
void fill_gradation_ellipse(int cx, int cy, int rx, int ry, int lx, int ly, const Gradation& gradation,
                            const DrawingLimits& limits, Random&& random, Pixel&& pixel) {
    const std::int64_t range = gradation_ellipse_range(cx, cy, rx, ry, lx, ly);
    fill_ellipse(cx, cy, rx, ry, 0, limits, [&](int x, int y, std::uint8_t) {
        gradation_pixel(gradation, range, circle_limit(lx, ly, x, y), x, y, random, pixel);
    });
}

}  // namespace kelvra::drawing
