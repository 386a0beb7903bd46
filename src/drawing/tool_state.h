// What the brush, pipette and picture-shift tools keep besides the operation stack: the picture as
// it was when "Adjust picture" began its drag, where the pipette last read a colour, and which of
// them keeps the user's paintbrush kind.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvra::drawing {

struct ToolState {
    std::unique_ptr<std::uint8_t[]> shift_source;  // main_width x main_height, null between drags
    int shift_width = 0;
    int shift_height = 0;
    int pipette_x = -1;
    int pipette_y = -1;
    // Whether the pipette and the lasso put the user's paintbrush kind in their slots; only then
    // does letting their button go give it back.
    bool pipette_holds_kind = false;
    bool lasso_holds_kind = false;
};

ToolState& tool_state();
void reset_tool_state();

}  // namespace kelvra::drawing
