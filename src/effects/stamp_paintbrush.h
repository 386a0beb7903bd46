// Painting the paintbrush into the picture: every set cell of the mask, or every opaque pixel of
// the brush, passes the per-pixel rule; Smear drags the picture along instead.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kelvra::effects {

// Applies the current paintbrush with its handle at picture point (x, y), clipped to the drawing
// limits, and shows what it painted. The point paintbrush paints nothing.
void stamp_paintbrush(int x, int y, std::uint8_t colour);

// At the press that starts drawing: the left button shades forward, the right one backward; the
// next stamp only picks up the picture for Smear.
void begin_stroke(platform::MouseButton button);
// The next stamp only picks up the picture for Smear.
void restart_smear();

}  // namespace kelvra::effects
