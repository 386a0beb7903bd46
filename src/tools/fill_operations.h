// Flood fill and replace colour as tools: one click fills the region or replaces the colour under
// the paintbrush. While either is selected the paintbrush is the point; the user's kind waits in
// fill_paintbrush_kind.
#pragma once

#include <cstdint>

#include "tools/operation_engine.h"

namespace kelvra::tools {

void register_fill_operations(OperationTable& table);

// Fills the region under the paintbrush with the colour through the drawing pipeline, after a
// backup; nothing when the paintbrush lies outside the drawing limits.
void flood_fill_at_paintbrush(std::uint8_t colour);

// The Floodfill / Replace col. button: left, right and its release.
void select_flood_fill();
void select_replace_colour();
void leave_flood_fill();

}  // namespace kelvra::tools
