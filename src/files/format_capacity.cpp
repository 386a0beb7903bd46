/*
 * Compares a picture's size, colours and transparency with the limits in a FormatCapacity and puts
 * the differences into words. Size checks need only the dimensions, while picture_loss scans the
 * pixels, so that palette entries no pixel uses count for nothing. Its result goes to loss_phrases
 * with the same capacity and size. Nothing is kept between calls.
 */
#include "files/format_capacity.h"

#include <algorithm>
#include <array>

namespace kelvra::files {

bool holds_size(const FormatCapacity& capacity, int width, int height) {
    return width >= 1 && height >= 1 && width <= capacity.largest_width && height <= capacity.largest_height;
}

std::string size_refusal(std::string_view format_name, const FormatCapacity& capacity, int width, int height) {
    const bool too_wide = width > capacity.largest_width, too_high = height > capacity.largest_height;
    const std::string format(format_name);
    // Tested before the single cases, which would otherwise name just one of the two limits.
    if (too_wide && too_high)
        return "too wide and too high for " + format + ": at most " + std::to_string(capacity.largest_width) + " x " +
               std::to_string(capacity.largest_height) + " pixels";
    if (too_wide) return "too wide for " + format + ": at most " + std::to_string(capacity.largest_width) + " pixels";
    if (too_high) return "too high for " + format + ": at most " + std::to_string(capacity.largest_height) + " pixels";
    return {};
}

PictureLoss picture_loss(const FormatCapacity& capacity, const SavedPixels& saved) {
    PictureLoss loss;
    if (capacity.colours == 0 || !saved.pixels || saved.width < 1 || saved.height < 1) return loss;
    // The scan is skipped only if no colour, edge or opacity could be lost.
    if (capacity.colours >= 256 && capacity.fixed_width == 0 && !saved.transparency.any()) return loss;
    // Four tables side by side, so that a run of one colour does not wait on one entry.
    std::array<std::array<bool, 256>, 4> marks{};
    // Widened before multiplying, since the product of two large ints could overflow int.
    const std::size_t count = static_cast<std::size_t>(saved.width) * static_cast<std::size_t>(saved.height);
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        marks[0][saved.pixels[i]] = true;
        marks[1][saved.pixels[i + 1]] = true;
        marks[2][saved.pixels[i + 2]] = true;
        marks[3][saved.pixels[i + 3]] = true;
    }
    // Takes the last one to three pixels: with 10, the loop above stops at i = 8 and this marks 8
    // and 9.
    for (; i < count; ++i) marks[0][saved.pixels[i]] = true;
    std::array<bool, 256> used{};
    for (std::size_t c = 0; c < 256; ++c) used[c] = marks[0][c] || marks[1][c] || marks[2][c] || marks[3][c];
    // A picture smaller than the fixed size loses nothing; one side over is enough for a cut.
    loss.cut = capacity.fixed_width > 0 && (saved.width > capacity.fixed_width || saved.height > capacity.fixed_height);
    const int kept_clear = capacity.transparency == KeptTransparency::one_clear_colour
                               ? saved.transparency.first_clear_entry()
                               : -1;
    // With 16 colours kept and pixels using 3, 15 and 20, colours_used ends at 3 and colours_kept
    // at 2.
    for (int c = 0; c < 256; ++c) {
        if (!used[static_cast<std::size_t>(c)]) continue;
        ++loss.colours_used;
        if (c < capacity.colours) ++loss.colours_kept;
        if (saved.transparency.alpha[static_cast<std::size_t>(c)] == model::Transparency::opaque) continue;
        if (capacity.transparency == KeptTransparency::every_opacity || c == kept_clear) loss.any_clear_kept = true;
        else loss.transparency_lost = true;
    }
    return loss;
}

std::vector<std::string> loss_phrases(const FormatCapacity& capacity, const PictureLoss& loss, int width, int height) {
    std::vector<std::string> phrases;
    // The smaller value is taken per side: 640 x 100 cut to 320 x 200 keeps 320 x 100.
    if (loss.cut)
        phrases.push_back(std::to_string(std::min(width, capacity.fixed_width)) + " x " +
                          std::to_string(std::min(height, capacity.fixed_height)) + " of its " + std::to_string(width) +
                          " x " + std::to_string(height) + " pixels");
    if (loss.colours_kept < loss.colours_used)
        phrases.push_back(std::to_string(loss.colours_kept) + " of the " + std::to_string(loss.colours_used) +
                          " colours it uses");
    // Both flags are set together only under one_clear_colour, hence "only one".
    if (loss.transparency_lost)
        phrases.push_back(loss.any_clear_kept ? "only one of its clear colours" : "none of its transparency");
    return phrases;
}

}  // namespace kelvra::files
