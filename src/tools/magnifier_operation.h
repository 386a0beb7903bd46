// Choosing the area to magnify: a click on the picture opens the magnifier centred there, then
// the operation that was current before comes back.
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_magnifier_operation(tools::OperationTable& table);

}  // namespace kelvra::tools
