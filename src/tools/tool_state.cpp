/*
 * Keeps the one shared tool state; resetting restores its defaults.
 */
#include "tools/tool_state.h"

namespace kelvra::tools {

namespace {

ToolState state;

}  // namespace

ToolState& tool_state() { return state; }
void reset_tool_state() { state = ToolState{}; }

}  // namespace kelvra::tools
