// The straight-line tools: a single line, knotted lines (a chain of lines, each starting where the
// last one ended) and radial lines (lines from one centre).
#pragma once

#include "core/operation_engine.h"

namespace kelvra::drawing {

void register_line_operations(core::OperationTable& table);

}  // namespace kelvra::drawing
