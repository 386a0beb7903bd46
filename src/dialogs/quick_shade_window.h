// The "Quick-shade" window: how far Quick-shade moves along the range between the fore and back
// colours, and what it does at the range's ends.
#pragma once

#include <cstdint>

namespace kelvra::dialogs {

// "Normal", " Loop " or "No sat", as the shade windows' mode buttons show them.
const char* shade_mode_label(int mode);
// A typed step: 0 becomes 1, above 255 becomes 255.
int limit_shade_step(int step);

// The mode changes at once; OK keeps the step and mode and switches Quick-shade on, Cancel gives
// back the step and mode of the opening.
void quick_shade_menu();

}  // namespace kelvra::dialogs
