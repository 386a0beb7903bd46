// The preview of the paintbrush under the cursor: exactly the pixels a click at the picture point
// would paint, shown in both views and never in the picture itself.
#pragma once

#include <cstdint>

namespace kelvra::display {

// Shows the current paintbrush with its handle on picture point (x, y): one pixel for the point
// kind, the brush in its own colours or in `colour`, or the paintbrush shape in `colour`. Only
// the part inside the drawing limits is drawn.
void show_paintbrush_preview(int x, int y, std::uint8_t colour);
// Puts back the picture where show_paintbrush_preview(x, y, ...) drew.
void hide_paintbrush_preview_at(int x, int y);

}  // namespace kelvra::display
