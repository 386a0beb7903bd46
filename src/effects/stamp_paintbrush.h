// Painting the paintbrush into the picture: every set cell of the mask, or every opaque pixel of
// the brush, passes the per-pixel rule; Smear drags the picture along instead.
#pragma once

#include <cstdint>

namespace kelvra::effects {

// Applies the current paintbrush with its handle at picture point (x, y), clipped to the drawing
// limits, and shows what it painted. The point paintbrush paints nothing.
void stamp_paintbrush(int x, int y, std::uint8_t colour);

// At the press that starts drawing: button 1 (left) shades forward, any other backward; the next
// stamp only picks up the picture for Smear.
void begin_stroke(int button);
// The next stamp only picks up the picture for Smear.
void restart_smear();

}  // namespace kelvra::effects
