// The straight-line tools: a single line, knotted lines (a chain of lines, each starting where the
// last one ended) and radial lines (lines from one centre).
#pragma once

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_line_operations(OperationTable& table);

// The knotted lines' rubber band and the fixing of a segment, on the top six or seven stack
// values; the empty polygon keeps its first vertex below them and shares both.
void stretch_knot();
void fix_knot();

}  // namespace kelvra::tools
