/*
 * Checks the editing operations on a shade table directly on the cell array, with no window open.
 * A table is built from a few leading cells, an operation runs on it with a selection, and a
 * stretch of the result is written out as a string to compare with the expected one. The selection
 * matters as much as the cells: operations return the run to select next or leave the given one as
 * it was, and the tests compare that too.
 */
#include "effects/shade_cells.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kelvra::effects {
namespace {

constexpr std::int32_t B = shade_blank_cell;

// A table of blanks with the given cells from cell 0 on.
ShadeCells table(std::initializer_list<std::int32_t> first) {
    // The fill has to come first: cells past the list then read as blanks, so expected strings can
    // end in "_". The list is copied without a bounds check and must fit the table.
    ShadeCells cells;
    cells.fill(B);
    int i = 0;
    for (std::int32_t c : first) cells[static_cast<std::size_t>(i++)] = c;
    return cells;
}

// Cells from..to as "20 21 _ 23", blanks as "_" and disabled cells with a "!".
std::string text(const ShadeCells& cells, int from, int to) {
    std::ostringstream out;
    for (int i = from; i <= to; ++i) {
        const std::int32_t c = cells[static_cast<std::size_t>(i)];
        if (i > from) out << ' ';
        // Blankness is tested before the low byte is printed, and the disabled bit separately
        // after it, so a blank cell that is also disabled comes out as "_!".
        if (is_blank_cell(c)) out << '_';
        else out << (c & 0xFF);
        if ((c & shade_disabled_bit) != 0) out << '!';
    }
    return out.str();
}

// The second insertion starts with 20 to 23 in cells 5 to 8. Cells 7 and 8 are blanked, then the
// shift by four takes 20 and 21 from cells 5 and 6 to 9 and 10.
TEST(ShadeCells, InsertPlacesEachColourOnceAndSelectsTheCellAfterThem) {
    ShadeCells cells = table({});
    EXPECT_EQ(insert_colours(cells, {5, 5}, 20, 23, false), (CellRun{9, 9}));
    EXPECT_EQ(text(cells, 4, 9), "_ 20 21 22 23 _");
    // 22 and 23 were there: their cells become blank, and everything moves on four places.
    EXPECT_EQ(insert_colours(cells, {0, 0}, 22, 25, false), (CellRun{4, 4}));
    EXPECT_EQ(text(cells, 0, 13), "22 23 24 25 _ _ _ _ _ 20 21 _ _ _");
}

// The starting cells are 1 to 6. Overwriting at cell 2 replaces 3 and 4, so 5 and 6 stay in cells
// 4 and 5. With the run 1 to 3 selected, 2, 3 and 4 go first and 40 enters at cell 1, which leaves
// cell 3 selected.
TEST(ShadeCells, InsertOverRunsAndWithTheRightButtonReplacesCells) {
    struct Case {
        const char* name;
        CellRun selection;
        bool overwrite;
        const char* cells;  // 0..7 afterwards
        CellRun after;
    };
    const Case cases[] = {
        {"a single cell: the colours go in before it", {2, 2}, false, "1 2 40 41 3 4 5 6", {4, 4}},
        {"overwrite: they replace as many cells", {2, 2}, true, "1 2 40 41 5 6 _ _", {4, 4}},
        {"a run is deleted first", {1, 3}, false, "1 40 41 5 6 _ _ _", {3, 3}},
    };
    for (const Case& c : cases) {
        ShadeCells cells = table({1, 2, 3, 4, 5, 6});
        EXPECT_EQ(insert_colours(cells, c.selection, 40, 41, c.overwrite), c.after) << c.name;
        EXPECT_EQ(text(cells, 0, 7), c.cells) << c.name;
    }
}

// Colour 7 sits disabled in cell 0, before the insertion point, so it is blanked without being
// moved. From cell 510 only 6 and 7 fit; 8 is dropped.
TEST(ShadeCells, InsertKeepsADisabledCellsBitWhenItBlanksItAndStopsAtTheEnd) {
    ShadeCells cells = table({7 | shade_disabled_bit});
    insert_colours(cells, {510, 510}, 6, 8, false);
    EXPECT_EQ(text(cells, 0, 0), "_!");
    EXPECT_EQ(text(cells, 509, 511), "_ 6 7");
}

TEST(ShadeCells, DeleteBlankInvertAndDisable) {
    struct Case {
        const char* name;
        // The lambdas give functions of different shapes one signature: those that return a new
        // selection have it assigned back, the others leave the selection unchanged.
        void (*operation)(ShadeCells&, CellRun&);
        CellRun selection;
        const char* cells;  // 0..7 afterwards
        CellRun after;
    };
    const Case cases[] = {
        {"delete a run", [](ShadeCells& t, CellRun& s) { s = delete_cells(t, s); }, {1, 2}, "1 4 5 6 _ _ _ _", {1, 1}},
        {"blank a run", [](ShadeCells& t, CellRun& s) { blank_cells(t, s); }, {1, 2}, "1 _ _ 4 5 6 _ _", {1, 2}},
        {"blank drops the disabled bit",
         [](ShadeCells& t, CellRun& s) {
             // The cell is disabled first so that the result "_" instead of "_!" proves the bit is
             // gone. Insertion differs here: it keeps the bit on a cell it blanks.
             set_cells_disabled(t, s, true);
             blank_cells(t, s);
         },
         {0, 0}, "_ 2 3 4 5 6 _ _", {0, 0}},
        {"a blank before a single cell", [](ShadeCells& t, CellRun& s) { s = insert_blanks(t, s); }, {2, 2},
         "1 2 _ 3 4 5 6 _", {3, 3}},
        {"blanks around a run", [](ShadeCells& t, CellRun& s) { s = insert_blanks(t, s); }, {1, 2},
         "1 _ 2 3 _ 4 5 6", {2, 3}},
        {"reverse a run", [](ShadeCells& t, CellRun& s) { reverse_cells(t, s); }, {1, 4}, "1 5 4 3 2 6 _ _", {1, 4}},
        {"disable, blanks too", [](ShadeCells& t, CellRun& s) { set_cells_disabled(t, s, true); }, {5, 6},
         "1 2 3 4 5 6! _! _", {5, 6}},
        {"enable", [](ShadeCells& t, CellRun& s) {
             // Both selected cells are disabled and only cell 5 is enabled again, so the mark left
             // on cell 4 shows that enabling touches just the run it is given.
             set_cells_disabled(t, s, true);
             set_cells_disabled(t, {5, 5}, false);
         },
         {4, 5}, "1 2 3 4 5! 6 _ _", {4, 5}},
    };
    for (const Case& c : cases) {
        ShadeCells cells = table({1, 2, 3, 4, 5, 6});
        // The operation may change the selection, so it works on a copy and the const case stays
        // as written.
        CellRun selection = c.selection;
        c.operation(cells, selection);
        EXPECT_EQ(text(cells, 0, 7), c.cells) << c.name;
        EXPECT_EQ(selection, c.after) << c.name;
    }
}

// The run moves from cells 5 to 8 to cells 6 to 9, with a blank now on each side at 5 and 10.
TEST(ShadeCells, BlankWithTheRightButtonMakesARunARangeOfItsOwn) {
    ShadeCells cells = table({});
    insert_colours(cells, {5, 5}, 20, 23, false);
    insert_blanks(cells, {5, 8});
    EXPECT_EQ(text(cells, 5, 10), "_ 20 21 22 23 _");
}

// In the second case five cells move from 2 to 4, so the union is cells 2 to 8 and it turns right
// by two places: 7 and 8 come round to the front. The third case turns cells 2 to 6 left by two.
TEST(ShadeCells, SwapExchangesRunsAndRotatesOverlappingOnes) {
    struct Case {
        CellRun selection;
        int target;
        const char* cells;  // 0..9 afterwards
        CellRun moved;
    };
    const Case cases[] = {
        {{0, 1}, 5, "5 6 2 3 4 0 1 7 8 9", {5, 6}},  // apart: exchanged
        {{2, 6}, 4, "0 1 7 8 2 3 4 5 6 9", {4, 8}},  // to the right, overlapping: the union turns
        {{4, 6}, 2, "0 1 4 5 6 2 3 7 8 9", {2, 4}},  // to the left, overlapping
        {{3, 3}, 3, "0 1 2 3 4 5 6 7 8 9", {3, 3}},  // onto itself
    };
    for (const Case& c : cases) {
        // Each cell holds its own index, so the expected string shows directly where each cell
        // came from.
        ShadeCells cells = table({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        EXPECT_EQ(swap_cells(cells, c.selection, c.target), c.moved) << c.target;
        EXPECT_EQ(text(cells, 0, 9), c.cells) << c.target;
    }
    // A run sent near the end takes only the cells that fit there.
    ShadeCells cells = table({0, 1, 2, 3});
    EXPECT_EQ(swap_cells(cells, {0, 3}, 510), (CellRun{510, 511}));
    EXPECT_EQ(text(cells, 0, 3), "_ _ 2 3");
    EXPECT_EQ(text(cells, 510, 511), "0 1");
}

// A disabled cell ends a range just as a blank does: 21 in cell 1 belongs to no range and
// separates 20 from 22 and 23.
TEST(ShadeCells, RangesAreRunsOfColourCells) {
    ShadeCells cells = table({20, 21 | shade_disabled_bit, 22, 23, B, 40});
    const std::vector<CellRun> ranges = shade_ranges(cells);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0], (CellRun{0, 0}));
    EXPECT_EQ(ranges[1], (CellRun{2, 3}));
    EXPECT_EQ(ranges[2], (CellRun{5, 5}));
    EXPECT_TRUE(shade_ranges(table({})).empty());
}

}  // namespace
}  // namespace kelvra::effects
