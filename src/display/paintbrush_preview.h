// The preview of the paintbrush under the cursor: exactly the pixels a click at the picture point
// would paint, shown in both views and never in the picture itself.
#pragma once

#include <cstdint>

namespace kelvra::display {

// The picture points a preview covered, inclusive; empty when right < left.
struct PreviewArea {
    int left = 0, top = 0, right = -1, bottom = -1;
};

// Shows the current paintbrush with its handle on picture point (x, y): one pixel for the point
// kind, the brush in its own colours or in `colour`, or the paintbrush shape in `colour`. Only
// the part inside the drawing limits is drawn; the answer is where.
PreviewArea show_paintbrush_preview(int x, int y, std::uint8_t colour);
// Puts back the picture where a preview was shown. The area is the one the showing gave, so that
// a paintbrush changed in between (a tool taking the point paintbrush) leaves nothing behind.
void hide_paintbrush_preview(const PreviewArea& area);

}  // namespace kelvra::display
