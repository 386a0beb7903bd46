// Choosing the area to magnify: a click on the picture opens the magnifier centred there, then
// the operation that was current before comes back.
#pragma once

#include "core/operation_engine.h"

namespace kelvra::drawing {

void register_magnifier_operation(core::OperationTable& table);

}  // namespace kelvra::drawing
