// The three freehand tools: continuous (a line from each position to the next), discontinuous
// (a stamp at each new position) and dot (one stamp per click).
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_freehand_operations(OperationTable& table);

}  // namespace kelvra::tools
