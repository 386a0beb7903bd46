#include "model/picture_size.h"

namespace kelvra::model {

std::string picture_size_problem(std::int64_t width, std::int64_t height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 1 || height < 1) return size + " has no pixels";
    // Both sides are within the limit before they are multiplied, so the product cannot overflow.
    if (width > max_picture_pixels || height > max_picture_pixels || width * height > max_picture_pixels)
        return size + " is too large: at most " + std::to_string(max_picture_pixels) + " pixels (8192 x 8192)";
    return {};
}

}  // namespace kelvra::model
