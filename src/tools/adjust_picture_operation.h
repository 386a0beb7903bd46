// "Adjust picture" (operation 25): dragging shifts the whole picture with wrap-around.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_adjust_picture_operation(OperationTable& table);

// "Adjust picture / Effects", either click.
void select_adjust_picture();

}  // namespace kelvra::tools
