// The pixels the colour effects read: the current page itself while FX feedback is on, so that
// effects compound while painting over the same place, otherwise the picture as it was when the
// current operation began.
#pragma once

#include <cstdint>

namespace kelvra::effects {

// Never null while a main page exists; without a backup page it is the current page.
const std::uint8_t* effect_source();

}  // namespace kelvra::effects
