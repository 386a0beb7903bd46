// The four freehand tools: continuous (a line from each position to the next), discontinuous
// (a stamp at each new position), dot (one stamp per click) and pixel-perfect (continuous, with
// the corners of its one-pixel steps taken away).
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_freehand_operations(OperationTable& table);

}  // namespace kelvra::tools
