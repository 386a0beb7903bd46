// The drawing limits that the main view sets: the part of the picture it shows.
#pragma once

#include "drawing/drawing_limits.h"

namespace kelvra::display {

// The limits the main view sets now.
drawing::DrawingLimits drawing_limits();
// The part of the main view that shows the picture: from the limits' top left corner to the
// view's right edge and the menu bar, whether or not the picture reaches that far.
drawing::DrawingLimits main_view_area();

}  // namespace kelvra::display
