// The three freehand tools: continuous (a line from each position to the next), discontinuous
// (a stamp at each new position) and dot (one stamp per click).
#pragma once

#include "core/operation_engine.h"

namespace kelvra::drawing {

void register_freehand_operations(core::OperationTable& table);

}  // namespace kelvra::drawing
