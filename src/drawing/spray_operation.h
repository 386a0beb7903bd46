// The spray tool: bursts of paintbrush stamps around the paintbrush on every main-loop iteration
// while a button is held, moved or not.
#pragma once

#include "core/operation_engine.h"

namespace kelvra::drawing {

void register_spray_operation(core::OperationTable& table);

}  // namespace kelvra::drawing
