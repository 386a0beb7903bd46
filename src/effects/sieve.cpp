/*
 * Fills the shared sieve pattern from a preset of the skin or flips the cells in use. Cells are
 * stored column by column, at column * sieve_size + row, the same order in which paint_pixel reads
 * them.
 */
#include "effects/sieve.h"

#include "display/skin.h"
#include "effects/drawing_modes.h"

namespace kelvra::effects {

void load_sieve_preset(int n) {
    // An unknown preset number leaves the sieve as it was.
    if (n < 0 || n >= display::sieve_pattern_count) return;
    const auto& rows = display::skin().sieve_patterns[static_cast<std::size_t>(n)];
    SievePattern& sieve = drawing_modes().sieve;
    // Bit 15 of a row is column 0, so a row of 0x8000 sets only the leftmost cell.
    for (int column = 0; column < sieve_size; ++column)
        for (int row = 0; row < sieve_size; ++row)
            sieve.cells[static_cast<std::size_t>(column * sieve_size + row)] =
                (rows[static_cast<std::size_t>(row)] >> (15 - column)) & 1;
    sieve.width = sieve.height = sieve_size;
}

void invert_sieve() {
    SievePattern& sieve = drawing_modes().sieve;
    // Cells beyond the current width and height keep their values.
    for (int column = 0; column < sieve.width && column < sieve_size; ++column)
        for (int row = 0; row < sieve.height && row < sieve_size; ++row) {
            std::uint8_t& cell = sieve.cells[static_cast<std::size_t>(column * sieve_size + row)];
            cell = cell == 0 ? 1 : 0;
        }
}

}  // namespace kelvra::effects
