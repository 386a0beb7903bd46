// Choosing the area to magnify: a click on the picture opens the magnifier centred there, then
// the operation that was current before comes back; and the magnifier button that starts it.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_magnifier_operation(OperationTable& table);

// The magnifier button: its left click, which opens the magnifier at the mouse (with fast zoom,
// from its shortcut over the picture) or starts choosing the area, and its unpress action.
void magnifier_on_or_choose_area();
void leave_magnifier();
// The zoom factors window opens the magnifier through its button; the area is then chosen with a
// click rather than taken at the mouse.
void press_magnifier_button_from_window();

}  // namespace kelvra::tools
