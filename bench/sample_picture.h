// The 4096 x 4096 picture the file benchmarks work on, with the runs and the noise of pixel work:
// flat blocks, dithered gradients, a band of noise and small tiles, and a palette of distinct
// colours. Every benchmark that compares formats uses the same one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvra::bench {

inline constexpr int sample_side = 4096;
inline constexpr std::size_t sample_bytes = std::size_t{sample_side} * sample_side;

// The pixels, row by row.
std::vector<std::uint8_t> sample_pixels();
// Entry i of the palette as R, G, B.
inline std::uint8_t sample_red(int i) { return static_cast<std::uint8_t>(i); }
inline std::uint8_t sample_green(int i) { return static_cast<std::uint8_t>((i * 37) & 255); }
inline std::uint8_t sample_blue(int i) { return static_cast<std::uint8_t>(255 - i); }

}  // namespace kelvra::bench
