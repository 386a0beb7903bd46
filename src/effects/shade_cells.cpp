/*
 * Edits a shade table's fixed row of cells by shifting, blanking, reversing and rotating them in
 * place. Selections are first put in order and cut to the table, and the operations that move
 * cells return the selection to use next. Nothing grows: cells pushed past the end are lost, and
 * cells freed by a deletion become blank. shade_ranges then reads the result as runs of colour
 * cells.
 */
#include "effects/shade_cells.h"

#include <algorithm>

namespace kelvra::effects {

namespace {

CellRun ordered(CellRun run) {
    run.first = std::clamp(run.first, 0, last_shade_cell);
    run.last = std::clamp(run.last, 0, last_shade_cell);
    if (run.first > run.last) std::swap(run.first, run.last);
    return run;
}

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Moves the cells from `position` on `count` places to the right; those pushed past the end are
// lost and the freed cells keep what they held.
void open_gap(ShadeCells& cells, int position, int count) {
    // Runs from the right so that each cell is read before it is overwritten. With position 10 and
    // count 3, cell 511 takes 508 and finally cell 13 takes 10, while 10 to 12 keep their content.
    for (int i = last_shade_cell; i >= position + count; --i) cells[at(i)] = cells[at(i - count)];
}

void insert_blank(ShadeCells& cells, int position) {
    // insert_blanks may ask for a position past the end: a run ending at 510 asks for 512.
    if (position > last_shade_cell) return;
    open_gap(cells, position, 1);
    cells[at(position)] = shade_blank_cell;
}

}  // namespace

CellRun insert_colours(ShadeCells& cells, CellRun selection, int lo, int hi, bool overwrite) {
    selection = ordered(selection);
    lo = std::clamp(lo, 0, 255);
    // A hi below lo is raised to lo, so at least one colour is placed.
    hi = std::clamp(hi, lo, 255);
    const int count = hi - lo + 1;
    const int p = selection.first;
    // Overwriting deletes as many cells as the gap below reopens, so the cells behind stay in
    // place: four colours at cell 10 delete 10 to 13, and old cell 14 returns to 14.
    if (!selection.single()) delete_cells(cells, selection);
    else if (overwrite) delete_cells(cells, {p, std::min(p + count - 1, last_shade_cell)});
    // Must come before the placing, or the new colours would be blanked as well. The disabled bit
    // of a blanked cell is kept.
    for (auto& cell : cells)
        if (!is_blank_cell(cell) && (cell & 0xFF) >= lo && (cell & 0xFF) <= hi)
            cell = shade_blank_cell | (cell & shade_disabled_bit);
    open_gap(cells, p, count);
    // Colours that would pass the end are dropped: four colours at cell 510 place only two.
    const int placed = std::min(count, shade_cell_count - p);
    for (int j = 0; j < placed; ++j) cells[at(p + j)] = lo + j;
    const int next = std::min(p + count, last_shade_cell);
    return {next, next};
}

CellRun delete_cells(ShadeCells& cells, CellRun selection) {
    selection = ordered(selection);
    const int count = selection.last - selection.first + 1;
    // Deleting 2 to 4 moves cell 5 to 2 and blanks the last three cells.
    for (int i = selection.first; i + count < shade_cell_count; ++i) cells[at(i)] = cells[at(i + count)];
    for (int i = shade_cell_count - count; i < shade_cell_count; ++i) cells[at(i)] = shade_blank_cell;
    return {selection.first, selection.first};
}

void blank_cells(ShadeCells& cells, CellRun selection) {
    selection = ordered(selection);
    for (int i = selection.first; i <= selection.last; ++i) cells[at(i)] = shade_blank_cell;
}

CellRun insert_blanks(ShadeCells& cells, CellRun selection) {
    selection = ordered(selection);
    insert_blank(cells, selection.first);
    if (selection.single()) {
        const int next = std::min(selection.first + 1, last_shade_cell);
        return {next, next};
    }
    // The first blank has pushed the run one cell on, so the cell behind it is last + 2: for 5 to
    // 8 the blanks land at 5 and 10, around 6 to 9.
    insert_blank(cells, selection.last + 2);
    return {std::min(selection.first + 1, last_shade_cell), std::min(selection.last + 1, last_shade_cell)};
}

void reverse_cells(ShadeCells& cells, CellRun selection) {
    selection = ordered(selection);
    std::reverse(cells.begin() + selection.first, cells.begin() + selection.last + 1);
}

CellRun swap_cells(ShadeCells& cells, CellRun selection, int target) {
    selection = ordered(selection);
    target = std::clamp(target, 0, last_shade_cell);
    int count = selection.last - selection.first + 1;
    // Only the front of the run moves when the target is near the end: five cells sent to 510
    // become two.
    if (target + count - 1 > last_shade_cell) count = shade_cell_count - target;
    const int first = selection.first;
    // The rotations read cells that they have already overwritten, hence the copy.
    const ShadeCells old = cells;
    if (target < first && first - target < count) {
        // The union target .. first + count - 1 turns: the run first, then what lay before it.
        int to = target;
        // A run 10 to 13 sent to 8 lands on 8 to 11, and the old cells 8 and 9 follow at 12 and
        // 13.
        for (int i = first; i < first + count; ++i) cells[at(to++)] = old[at(i)];
        for (int i = target; i < first; ++i) cells[at(to++)] = old[at(i)];
    } else if (target > first && target - first < count) {
        int to = first;
        // A run 10 to 13 sent to 12 first brings the old cells 14 and 15 to 10 and 11, then lands
        // on 12 to 15.
        for (int i = first + count; i < target + count; ++i) cells[at(to++)] = old[at(i)];
        for (int i = first; i < first + count; ++i) cells[at(to++)] = old[at(i)];
    } else if (target != first) {
        for (int j = 0; j < count; ++j) std::swap(cells[at(first + j)], cells[at(target + j)]);
    }
    return {target, target + count - 1};
}

void set_cells_disabled(ShadeCells& cells, CellRun selection, bool disabled) {
    selection = ordered(selection);
    for (int i = selection.first; i <= selection.last; ++i) {
        if (disabled) cells[at(i)] |= shade_disabled_bit;
        else cells[at(i)] &= ~shade_disabled_bit;
    }
}

std::vector<CellRun> shade_ranges(const ShadeCells& cells) {
    std::vector<CellRun> ranges;
    for (int i = 0; i < shade_cell_count; ++i) {
        if (!is_colour_cell(cells[at(i)])) continue;
        int j = i;
        while (j + 1 < shade_cell_count && is_colour_cell(cells[at(j + 1)])) ++j;
        ranges.push_back({i, j});
        // Cell j + 1 is no colour cell or lies past the end, so the search can go on behind it.
        i = j;
    }
    return ranges;
}

}  // namespace kelvra::effects
