/*
 * Holds the one shared set of hooks, empty until installed.
 */
#include "tools/tool_hooks.h"

namespace kelvra::tools {

namespace {

ToolHooks hooks;

}  // namespace

ToolHooks& tool_hooks() { return hooks; }

}  // namespace kelvra::tools
