// The "Smooth" window: the nine weights of the smooth matrix, typed or taken from four presets.
#pragma once

#include <array>
#include <cstdint>

#include "effects/drawing_modes.h"

namespace kelvra::dialogs {

// The weights as the window lays them out: row by row from the top, left to right.
using SmoothFields = std::array<int, 9>;

// Field (column, row) holds the weight of neighbour (column - 1, row - 1), which the matrix keeps
// column by column.
SmoothFields smooth_fields_of(const effects::SmoothMatrix& matrix);
effects::SmoothMatrix smooth_matrix_of(const SmoothFields& fields);

// OK stores the fields into the matrix and switches Smooth on; Cancel changes nothing.
void smooth_window();

}  // namespace kelvra::dialogs
