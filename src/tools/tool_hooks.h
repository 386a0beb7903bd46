// Calls from the tools up to the program, installed by it; each may be left empty.
#pragma once

#include "model/menu_buttons.h"

namespace kelvra::tools {

struct ToolHooks {
    // The brush load and save flows, which the "Brush effects" window and their shortcuts run.
    model::Action load_brush = nullptr;
    model::Action save_brush = nullptr;
};
ToolHooks& tool_hooks();

}  // namespace kelvra::tools
