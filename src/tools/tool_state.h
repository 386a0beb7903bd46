// What the brush and pipette tools keep besides the operation stack: where the pipette last read a
// colour, and which of them keeps the user's paintbrush kind.
#pragma once

namespace kelvra::tools {

struct ToolState {
    int pipette_x = -1;
    int pipette_y = -1;
    // Whether the pipette and the lasso put the user's paintbrush kind in their slots; only then
    // does letting their button go give it back.
    bool pipette_holds_kind = false;
    bool lasso_holds_kind = false;
};

ToolState& tool_state();
void reset_tool_state();

}  // namespace kelvra::tools
