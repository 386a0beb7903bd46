// The spray tool: bursts of paintbrush stamps around the paintbrush on every main-loop iteration
// while a button is held, moved or not.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_spray_operation(OperationTable& table);

}  // namespace kelvra::tools
