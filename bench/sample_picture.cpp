/*
 * Builds a square test picture in four bands of equal height: flat blocks, a dithered ramp, noise
 * and a 16-colour pattern. The generator's fixed seed makes repeated calls return identical bytes.
 */
#include "sample_picture.h"

#include <random>

namespace kelvra::bench {

std::vector<std::uint8_t> sample_pixels() {
    constexpr int side = sample_side;
    std::vector<std::uint8_t> pixels(sample_bytes);
    std::mt19937 random(1);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * side;
        for (int x = 0; x < side; ++x) {
            if (y < side / 4) row[x] = static_cast<std::uint8_t>((x / 64 + y / 64) * 9);
            else if (y < side / 2) row[x] = static_cast<std::uint8_t>(x / 16 + ((x ^ y) & 1));
            else if (y < 3 * side / 4) row[x] = static_cast<std::uint8_t>(random());
            else row[x] = static_cast<std::uint8_t>(((x / 8) ^ (y / 8)) & 15);
        }
    }
    return pixels;
}

}  // namespace kelvra::bench
