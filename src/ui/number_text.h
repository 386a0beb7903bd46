// Numbers as the windows show them: right-aligned in a fixed number of places.
#pragma once

#include <string>

namespace kelvra::ui {

// The value right-aligned in `places` places, padded with spaces (only its lowest digits when it
// is wider; a negative value shows as 0).
std::string right_aligned(int value, int places);

}  // namespace kelvra::ui
