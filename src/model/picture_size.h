// The one limit on the size of a picture, whichever way it comes to be: made in the sizes window,
// loaded from a file or converted from the command line. Whatever one of them accepts the others
// take again.
#pragma once

#include <cstdint>
#include <string>

namespace kelvra::model {

// The most pixels a picture may have: 8192 x 8192, or any other shape of as many.
inline constexpr std::int64_t max_picture_pixels = std::int64_t{1} << 26;

// Empty when a picture of width x height may be had; otherwise why not, in words for the user
// ("9999 x 9999 is too large: at most 67108864 pixels (8192 x 8192)").
std::string picture_size_problem(std::int64_t width, std::int64_t height);

}  // namespace kelvra::model
