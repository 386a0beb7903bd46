// "Adjust picture" (operation 25): dragging shifts the whole picture with wrap-around.
#pragma once

#include "core/operation_engine.h"

namespace kelvra::drawing {

void register_adjust_picture_operation(core::OperationTable& table);

// "Adjust picture / Effects", either click.
void select_adjust_picture();

}  // namespace kelvra::drawing
