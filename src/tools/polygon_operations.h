// The polygon tools: the empty polygon (straight edges, each dragged), the empty polyform (edges
// drawn freehand while the button is held, straight ones in between), and the filled polygon and
// polyform, which collect their vertices in the vertex array and fill the shape at the end.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_polygon_operations(OperationTable& table);

}  // namespace kelvra::tools
