// The pipette (operation 16): the left button takes the fore colour from the picture, the right
// one the back colour, following the mouse while held; and its button.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_pipette_operation(OperationTable& table);

// "Pipette / Invert colors", left click and release: the pipette with the point paintbrush, back
// to the operation and the paintbrush before it.
void select_pipette();
void leave_pipette();

}  // namespace kelvra::tools
