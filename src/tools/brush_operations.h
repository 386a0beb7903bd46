// The brush tools as operations: grabbing a rectangle (14) or a lasso (15), turning the brush by
// any angle (28) and stretching it (29), each ending with the new brush as the paintbrush of
// freehand drawing; and the buttons that select them.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_brush_operations(OperationTable& table);

// After a brush was taken or transformed: freehand drawing with the brush as its paintbrush.
void finish_brush_taking();

// "Brush grab. / Restore" and "Lasso / Restore brush": a left click selects the tool or, when it is
// already current, lets it go; letting the button go returns to the operation before it.
void select_brush_grab();
void leave_brush_grab();
void select_lasso();
void leave_lasso();
// The right click of both: the brush becomes the paintbrush again.
void restore_brush();

}  // namespace kelvra::tools
