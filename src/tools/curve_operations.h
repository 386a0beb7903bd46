// The Bezier curve tools: the 3-point curve, bent through the mouse after its ends are set, and
// the 4-point curve, whose two control points are dragged.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_curve_operations(OperationTable& table);

}  // namespace kelvra::tools
