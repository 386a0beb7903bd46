// Mirror painting: with the horizontal mirror on, every point the pipeline paints is painted again
// at its image across a vertical axis; with the vertical mirror, across a horizontal axis; with
// both, at all four places. The images go through the same per-pixel rule as the point itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/drawing_modes.h"
#include "effects/plot_with_effects.h"

namespace kelvra::effects {

enum class Mirror { horizontal, vertical };

// The images of a painted point, the point itself first: image k is (sum_x - x, y) where flip_x
// is set for it, and likewise for y.
struct MirrorImages {
    struct Flip {
        bool x = false;
        bool y = false;
    };
    int count = 1;
    std::array<Flip, 4> flips{};
    int sum_x = 0;
    int sum_y = 0;

    int x_of(int k, int x) const { return flips[static_cast<std::size_t>(k)].x ? sum_x - x : x; }
    int y_of(int k, int y) const { return flips[static_cast<std::size_t>(k)].y ? sum_y - y : y; }
};

bool mirror_on(const DrawingModes& modes);
// The images for a picture of the given size; one image, the point, while both mirrors are off.
MirrorImages mirror_images(const DrawingModes& modes, int width, int height);
// The axis sums in force for a picture of the given size (the centre line: size - 1).
int mirror_sum_x(const DrawingModes& modes, int width);
int mirror_sum_y(const DrawingModes& modes, int height);

// Switches a mirror on or off; turning it on puts its axis on the picture's centre line.
void switch_mirror(DrawingModes& modes, Mirror which);
// Switches a mirror on with its axis through picture column (horizontal) or row (vertical)
// `position`, which then paints only once.
void mirror_through(DrawingModes& modes, Mirror which, int position);

// Paints picture point (x, y) when it lies inside the rule's limits, and then its images wherever
// they fall in the picture, seen or not, through the rule, and shows what it wrote where the views
// show it. A point shared by several images is painted once, and while a MirrorBatch is open a
// point is painted once for the whole batch.
void paint_point_and_images(const PixelRule& rule, int x, int y, std::uint8_t colour);

// Gives point (x, y), when it lies inside the limits, and its images in the picture back what
// `before` holds there (the picture before the stroke), in the page and on screen; an image that
// is also an image of the kept point (keep_x, keep_y), as beside an axis, stays as it is.
void restore_point_and_images(const std::uint8_t* before, int x, int y, int keep_x, int keep_y);

// While one is open, paint_point_and_images paints each picture point at most once: a shape that
// overlaps its own image is painted as if it did not. The record of painted points is made at
// the first point painted with a mirror on, so a batch costs nothing otherwise.
class MirrorBatch {
public:
    MirrorBatch();
    ~MirrorBatch();
    MirrorBatch(const MirrorBatch&) = delete;
    MirrorBatch& operator=(const MirrorBatch&) = delete;

    // False when the point was already painted in this batch; otherwise records it.
    bool first_time(int x, int y, int width, int height);

private:
    std::unique_ptr<std::uint64_t[]> painted_;  // one bit per picture point
    int width_ = 0;
    int height_ = 0;
    bool unavailable_ = false;  // the record did not fit in memory: images are painted as they come
    MirrorBatch* outer_ = nullptr;
};

}  // namespace kelvra::effects
