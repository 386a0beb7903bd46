// What a file format can hold of a picture: the largest width and height its fields take (or the
// one size every file of it has), how many colours its pixels keep and what transparency it keeps.
// Every registry row carries one. The writers refuse a size their fields cannot take; the save flow
// asks before a save that would lose part of the picture, and the converter says what it could
// not write.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/transparency.h"

namespace kelvra::files {

enum class KeptTransparency {
    none,              // every colour is written opaque
    one_clear_colour,  // the lowest fully clear entry stays clear; every other entry is opaque
    every_opacity,     // each entry keeps its own opacity
};

struct FormatCapacity {
    int largest_width;
    int largest_height;
    // A format of one size: every file is this size, a picture is cut to it or filled up. 0 when
    // the file takes the picture's own size.
    int fixed_width;
    int fixed_height;
    // The pixels keep the colours 0 .. colours - 1; a higher colour is written as another. 0 for a
    // palette file, which holds no pixels.
    int colours;
    KeptTransparency transparency;
};

// No limit of the format's own: only the picture's own size limit applies.
inline constexpr int any_size = INT_MAX;

// Whether the format's fields take a picture of width x height.
bool holds_size(const FormatCapacity& capacity, int width, int height);

// "too wide for PKM: at most 32767 pixels" (or too high, or both) when the format cannot take the
// size at all; empty when it can.
std::string size_refusal(std::string_view format_name, const FormatCapacity& capacity, int width, int height);

// The pixels being saved, the picture's or the brush's.
struct SavedPixels {
    const std::uint8_t* pixels;
    int width;
    int height;
    const model::Transparency& transparency;
};

// What a format leaves out of a picture it can take.
struct PictureLoss {
    bool cut = false;                // a format of one size keeps only the top-left part
    int colours_used = 0;            // the colours the pixels really use
    int colours_kept = 0;            // those of them the format keeps
    bool transparency_lost = false;  // a colour the pixels use is written less transparent than it is
    bool any_clear_kept = false;     // a colour the pixels use stays clear
    bool any() const { return cut || colours_kept < colours_used || transparency_lost; }
};

// A format that keeps every colour and the whole picture loses nothing of an opaque one: its
// pixels are not looked at, and the colours used and kept are then left at 0.
PictureLoss picture_loss(const FormatCapacity& capacity, const SavedPixels& saved);

// What the format keeps of each part it loses, in words: "320 x 200 of its 640 x 480 pixels",
// "16 of the 40 colours it uses", "none of its transparency". Empty when nothing is lost.
std::vector<std::string> loss_phrases(const FormatCapacity& capacity, const PictureLoss& loss, int width, int height);

}  // namespace kelvra::files
