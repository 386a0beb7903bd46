/*
 * Checks scrolling and resizing of a sieve pattern without opening a window, by building patterns
 * from rows of text, editing them and turning the used part back into text, so that the expected
 * cells read as small pictures.
 */
#include "dialogs/sieve_window.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvra::dialogs {
namespace {

// A used part of w x h from rows of '#' (on) and '.' (off); the rest off.
effects::SievePattern pattern(std::initializer_list<const char*> rows) {
    effects::SievePattern s;
    s.cells.fill(0);
    s.height = static_cast<int>(rows.size());
    int row = 0;
    for (const char* r : rows) {
        // Cells are stored column by column, sieve_size to a column, so the next column is
        // sieve_size entries further on. The width is that of the last row, so the rows must be
        // equally long.
        s.width = static_cast<int>(std::string(r).size());
        for (int column = 0; r[column] != 0; ++column)
            s.cells[static_cast<std::size_t>(column * effects::sieve_size + row)] = r[column] == '#' ? 1 : 0;
        ++row;
    }
    return s;
}

std::string rows(const effects::SievePattern& s) {
    std::string out;
    for (int row = 0; row < s.height; ++row) {
        if (row > 0) out += '/';
        for (int column = 0; column < s.width; ++column)
            out += s.cells[static_cast<std::size_t>(column * effects::sieve_size + row)] != 0 ? '#' : '.';
    }
    return out;
}

TEST(SieveEditing, ScrollingTurnsTheUsedPartByOneCell) {
    struct Case {
        int dx, dy;
        const char* result;
    };
    const Case cases[] = {
        {0, -1, ".#../...#/#..."},  // up: the first row goes to the bottom
        {0, 1, "...#/#.../.#.."},
        {-1, 0, "...#/#.../..#."},  // left: the first column goes to the right
        {1, 0, ".#../..#./#..."},
    };
    for (const Case& c : cases) {
        effects::SievePattern s = pattern({"#...", ".#..", "...#"});
        scroll_sieve(s, c.dx, c.dy);
        EXPECT_EQ(rows(s), c.result) << c.dx << ", " << c.dy;
    }
}

TEST(SieveEditing, TheSizeStaysBetween1And16AndNewCellsTakeTheDefault) {
    effects::SievePattern s = pattern({"#.", ".#"});
    // The third column is new and takes the default 1 in both rows; the four old cells keep their
    // values.
    resize_sieve(s, 3, 2, 1);
    EXPECT_EQ(rows(s), "#.#/.##");
    // Both sides are limited separately: 0 and -4 become 1, and below 40 and 17 become 16.
    resize_sieve(s, 0, -4, 1);
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);
    resize_sieve(s, 40, 17, 0);
    EXPECT_EQ(s.width, 16);
    EXPECT_EQ(s.height, 16);
}

}  // namespace
}  // namespace kelvra::dialogs
