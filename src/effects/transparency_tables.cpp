#include "effects/transparency_tables.h"

#include <algorithm>

#include "effects/drawing_modes.h"

namespace kelvra::effects {

void build_transparency_tables(int opacity) {
    opacity = std::clamp(opacity, 0, 100);
    DrawingModes& m = drawing_modes();
    // Both steps are rounded down, so they may add up to less than 256 (84 and 171 at 33 %).
    m.paint_weight = weight_table(opacity * 256 / 100);
    m.picture_weight = weight_table((100 - opacity) * 256 / 100);
}

}  // namespace kelvra::effects
