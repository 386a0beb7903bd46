// The "Tiling" window: where the brush's tiles start.
#pragma once

namespace kelvra::dialogs {

// Offsets stay inside the brush; OK stores them and switches Tiling on; Cancel changes nothing.
void tiling_window();
// A typed offset at or beyond the brush's size becomes size - 1.
int limit_tiling_offset(int offset, int brush_size);

}  // namespace kelvra::dialogs
