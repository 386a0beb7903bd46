/*
 * Carries painting and restoring over to the images of a point across the mirror axes.
 * mirror_images turns the switches and axis sums into a list of flips, and the paint and restore
 * functions walk it, leaving out images that are off the picture or fall on an earlier one. While
 * a MirrorBatch is open, painting also asks it whether a point was already painted, so overlapping
 * images are painted once per batch. Batches share one pointer to the innermost, so they must end
 * in the reverse order of their creation.
 */
#include "effects/mirror_painting.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "display/screen_driver.h"
#include "model/editing_state.h"
#include "model/page_history.h"

namespace kelvra::effects {

namespace {

MirrorBatch* open_batch = nullptr;

std::size_t index_of(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Whether image k of (x, y) falls on an earlier image, as on an axis.
bool repeats_earlier(const MirrorImages& images, int k, int x, int y) {
    // With an axis sum of 20, x = 10 is its own image. Painting it again would apply an effect
    // that reads the current page twice.
    const int ix = images.x_of(k, x), iy = images.y_of(k, y);
    for (int j = 0; j < k; ++j)
        if (images.x_of(j, x) == ix && images.y_of(j, y) == iy) return true;
    return false;
}

// An image outside the drawing limits is a change the page's history would not expect there.
void note_image(const PixelRule& rule, int x, int y) {
    if (!inside_limits(rule, x, y)) model::note_change(model::editing().main_pages, x, y, x, y);
}

bool& switch_of(DrawingModes& m, Mirror which) {
    return which == Mirror::horizontal ? m.mirror_horizontal_on : m.mirror_vertical_on;
}
int& sum_of(DrawingModes& m, Mirror which) { return which == Mirror::horizontal ? m.mirror_sum_x : m.mirror_sum_y; }

}  // namespace

bool mirror_on(const DrawingModes& m) { return m.mirror_horizontal_on || m.mirror_vertical_on; }

// The sum is twice the axis position. On a picture 320 wide the centre gives 319, so 0 and 319
// change places and the axis runs between 159 and 160.
int mirror_sum_x(const DrawingModes& m, int width) {
    return m.mirror_sum_x == centre_mirror_axis ? width - 1 : m.mirror_sum_x;
}
int mirror_sum_y(const DrawingModes& m, int height) {
    return m.mirror_sum_y == centre_mirror_axis ? height - 1 : m.mirror_sum_y;
}

MirrorImages mirror_images(const DrawingModes& m, int width, int height) {
    MirrorImages images;
    images.sum_x = mirror_sum_x(m, width);
    images.sum_y = mirror_sum_y(m, height);
    if (m.mirror_horizontal_on) images.flips[static_cast<std::size_t>(images.count++)] = {true, false};
    if (m.mirror_vertical_on) images.flips[static_cast<std::size_t>(images.count++)] = {false, true};
    // With both mirrors on, the diagonally opposite image is needed too; neither single flip
    // reaches it.
    if (m.mirror_horizontal_on && m.mirror_vertical_on) images.flips[static_cast<std::size_t>(images.count++)] = {true, true};
    return images;
}

void switch_mirror(DrawingModes& m, Mirror which) {
    bool& on = switch_of(m, which);
    on = !on;
    // Switching on starts from the centre line again and drops an axis set by mirror_through.
    if (on) sum_of(m, which) = centre_mirror_axis;
}

void mirror_through(DrawingModes& m, Mirror which, int position) {
    switch_of(m, which) = true;
    // Doubling puts the axis through the pixel itself: position 10 gives 20, so 10 stays and 7
    // goes to 13. The result is even and not negative, so it cannot be mistaken for
    // centre_mirror_axis.
    sum_of(m, which) = 2 * std::max(position, 0);
}

void paint_point_and_images(const PixelRule& rule, int x, int y, std::uint8_t colour) {
    // The drawing limits bind the point that is painted; its images need only lie in the picture.
    if (!inside_limits(rule, x, y)) return;
    const MirrorImages images = mirror_images(*rule.modes, rule.width, rule.height);
    for (int k = 0; k < images.count; ++k) {
        const int ix = images.x_of(k, x), iy = images.y_of(k, y);
        if (!inside_picture(rule, ix, iy) || repeats_earlier(images, k, x, y)) continue;
        // first_time marks the point and does not check its coordinates, so it must come after the
        // picture test.
        if (open_batch && !open_batch->first_time(ix, iy, rule.width, rule.height)) continue;
        note_image(rule, ix, iy);
        // The preview reads the page back because the modes may have written another colour than
        // `colour`.
        if (paint_pixel(rule, ix, iy, colour)) display::preview_pixel(ix, iy, rule.page[index_of(ix, iy, rule.width)]);
    }
}

// `before` is indexed like the current page and must have its size. The images of (keep_x, keep_y)
// are left alone.
void restore_point_and_images(const std::uint8_t* before, int x, int y, int keep_x, int keep_y) {
    model::EditingState& s = model::editing();
    const PixelRule rule = current_pixel_rule();
    if (!before || !rule.page || !inside_limits(rule, x, y)) return;
    const MirrorImages images = mirror_images(*rule.modes, rule.width, rule.height);
    // An image of (x, y) can coincide with one of the kept point; restoring it would wipe out a
    // pixel that has to stay.
    const auto kept = [&](int ix, int iy) {
        for (int j = 0; j < images.count; ++j)
            if (images.x_of(j, keep_x) == ix && images.y_of(j, keep_y) == iy) return true;
        return false;
    };
    for (int k = 0; k < images.count; ++k) {
        const int ix = images.x_of(k, x), iy = images.y_of(k, y);
        if (!inside_picture(rule, ix, iy) || repeats_earlier(images, k, x, y) || kept(ix, iy)) continue;
        const std::size_t at = index_of(ix, iy, rule.width);
        note_image(rule, ix, iy);
        s.main_pixels[at] = before[at];
        display::preview_pixel(ix, iy, before[at]);
    }
}

// Remembers the enclosing batch for the destructor to put back. The inner batch starts without
// marks and does not consult the outer one's.
MirrorBatch::MirrorBatch() : outer_(open_batch) { open_batch = this; }

MirrorBatch::~MirrorBatch() { open_batch = outer_; }

// Answers whether the point is new to this batch and marks it. If memory for the marks is refused,
// every point counts as new: painting goes on, but overlaps are painted again.
bool MirrorBatch::first_time(int x, int y, int width, int height) {
    if (unavailable_) return true;
    // The marks are allocated at the first point and again when the picture's size changes, which
    // forgets the earlier ones.
    if (!painted_ || width != width_ || height != height_) {
        // One bit per pixel, rounded up to whole words: 10 x 10 pixels take 2.
        const std::size_t words = (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 63) / 64;
        painted_.reset(new (std::nothrow) std::uint64_t[words]);
        if (!painted_) {
            unavailable_ = true;
            return true;
        }
        std::memset(painted_.get(), 0, words * sizeof(std::uint64_t));
        width_ = width;
        height_ = height;
    }
    const std::size_t bit = index_of(x, y, width);
    // Point number 70 is bit 6 of word 1.
    std::uint64_t& word = painted_[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (word & mask) return false;
    word |= mask;
    return true;
}

}  // namespace kelvra::effects
