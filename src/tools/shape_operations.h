// The rectangle, circle and ellipse tools, empty or filled: dragged from a first point and drawn
// when the button is let go.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_shape_operations(OperationTable& table);

// The drag steps on the top five stack values [colour, cx, cy, x1, y1], which the gradation tools
// share: the shape previewed in the colour to the paintbrush, the one to (x1, y1) erased.
void drag_circle();
void drag_ellipse();
// The shape of the top five values as the drag left it.
void erase_dragged_circle();
void erase_dragged_ellipse();

}  // namespace kelvra::tools
