// The gradation sphere and the gradation ellipse: the shape is dragged as a circle or an ellipse,
// then the light point is placed and the shape filled with the current gradation lit from it.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_gradation_operations(OperationTable& table);

}  // namespace kelvra::tools
