// The editing operations of a shade table's 512 cells. A cell holds a colour (0..255), the blank
// bit (256: no colour) and the disabled bit (0x8000: the colour stays but acts as a break); only
// a cell with neither bit is a colour cell of a range.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/drawing_modes.h"

namespace kelvra::effects {

using ShadeCells = decltype(ShadeTable::cells);

inline constexpr std::int32_t shade_disabled_bit = 0x8000;
inline constexpr int last_shade_cell = shade_cell_count - 1;

// The selected cells: one (first = last) or a run, first <= last.
struct CellRun {
    int first = 0;
    int last = 0;
    bool single() const { return first == last; }
    bool operator==(const CellRun&) const = default;
};

inline bool is_colour_cell(std::int32_t cell) { return (cell & 0xFF00) == 0; }
inline bool is_blank_cell(std::int32_t cell) { return (cell & shade_blank_cell) != 0; }

// Places the colours lo..hi at the selection: a selected run is deleted first, and so are the
// cells the colours will cover when `overwrite` is set on a single cell; every other cell holding
// one of the colours becomes blank, so that a colour appears once. Returns the new selection, the
// cell after the placed colours.
CellRun insert_colours(ShadeCells& cells, CellRun selection, int lo, int hi, bool overwrite);
// Removes the selected cells; the rest moves left and blanks come in at the end.
CellRun delete_cells(ShadeCells& cells, CellRun selection);
// Every selected cell becomes exactly blank.
void blank_cells(ShadeCells& cells, CellRun selection);
// A blank before a single cell, or before and after a run so that it becomes a range of its own;
// the selection follows the cells it held.
CellRun insert_blanks(ShadeCells& cells, CellRun selection);
void reverse_cells(ShadeCells& cells, CellRun selection);
// Exchanges the selected run with as many cells at `target` (fewer when they would pass the last
// cell); overlapping runs are rotated. Returns the moved run.
CellRun swap_cells(ShadeCells& cells, CellRun selection, int target);
void set_cells_disabled(ShadeCells& cells, CellRun selection, bool disabled);

// The ranges of colour cells, in order.
std::vector<CellRun> shade_ranges(const ShadeCells& cells);

}  // namespace kelvra::effects
