/*
 * Keeps the one shared tool state; a reset restores the declared defaults.
 */
#include "drawing/tool_state.h"

namespace kelvra::drawing {

namespace {

ToolState state;

}  // namespace

ToolState& tool_state() { return state; }
void reset_tool_state() { state = ToolState{}; }

}  // namespace kelvra::drawing
