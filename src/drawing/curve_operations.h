// The Bezier curve tools: the 3-point curve, bent through the mouse after its ends are set, and
// the 4-point curve, whose two control points are dragged.
#pragma once

#include "core/operation_engine.h"

namespace kelvra::drawing {

void register_curve_operations(core::OperationTable& table);

}  // namespace kelvra::drawing
