// Giving the main picture a new size.
#pragma once

namespace kelvra::tools {

// A new current main page of width x height holding the top-left of the picture, the rest in
// colour 0; the old picture stays behind for undo and the page counts as modified. When the size
// is beyond the picture size limit or the page does not fit, the user is told so and nothing
// changes (false). The cursor is hidden.
bool resize_picture(int width, int height);

}  // namespace kelvra::tools
