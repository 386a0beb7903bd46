// The point functions on screen that the outline primitives hand their points to, besides the
// paintbrush stamp and the drawing pipeline's per-pixel rule. Each takes a picture point and a
// colour and touches nothing outside the drawing limits.
#pragma once

#include <cstdint>

namespace kelvra::display {

// Shows the colour at the picture point in both views; the picture is not changed.
void point_preview(int x, int y, std::uint8_t colour);
// Inverts (255 - value) each screen pixel that shows the point, in both views; doing it twice
// restores the screen, whatever the views showed there. The colour is ignored.
void point_invert(int x, int y, std::uint8_t colour);
// Shows the picture's own pixel again, undoing a preview. The colour is ignored.
void point_erase(int x, int y, std::uint8_t colour);

}  // namespace kelvra::display
