// Numbers as the interface shows them, in the status line and in the windows: right-aligned in a
// fixed number of places.
#pragma once

#include <string>

namespace kelvra::display {

// The value right-aligned in `places` places, padded with spaces (only its lowest digits when it
// is wider; a negative value shows as 0).
std::string right_aligned(int value, int places);

}  // namespace kelvra::display
