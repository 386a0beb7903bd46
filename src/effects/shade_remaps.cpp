/*
 * Turns a shade table into two lookup tables indexed by colour. Both start as identity, then each
 * range found by shade_ranges overwrites the entries of its own colours according to the table's
 * mode. build_shade_remaps copies the result into the shared drawing modes.
 */
#include "effects/shade_remaps.h"

#include <algorithm>

#include "drawing/geometry.h"
#include "effects/shade_cells.h"

namespace kelvra::effects {

namespace {

using drawing::wrap;

// Entries are keyed by colour, not by cell, so for a colour held by several cells the last one to
// write an entry decides.
void remap_range(const ShadeTable& table, int first, int last, ShadeRemaps& out) {
    const auto colour = [&](int k) { return static_cast<std::uint8_t>(table.cells[static_cast<std::size_t>(k)]); };
    const int s = table.step;
    const int length = last - first + 1;
    for (int k = first; k <= last; ++k) {
        const std::uint8_t c = colour(k);
        switch (table.mode) {
        case shade_loop:
            // In a range 10 to 13 with step 2, cell 12 has offset 2 + 2 = 4, which wraps to 0 and
            // gives the colour of cell 10.
            out.forward[c] = colour(first + wrap(k - first + s, length));
            out.backward[c] = colour(first + wrap(k - first - s, length));
            break;
        case shade_no_saturation:
            // A colour that would leave its range keeps what it had.
            if (k + s <= last) out.forward[c] = colour(k + s);
            if (k - s >= first) out.backward[c] = colour(k - s);
            break;
        default:
            // In a range 10 to 13 with step 3, cell 12 goes forward to 13 and back to 10.
            out.forward[c] = colour(std::min(k + s, last));
            out.backward[c] = colour(std::max(k - s, first));
            break;
        }
    }
}

}  // namespace

ShadeRemaps shade_remaps_of(const ShadeTable& table) {
    ShadeRemaps out{identity_remap(), identity_remap()};
    for (const CellRun& range : shade_ranges(table.cells)) remap_range(table, range.first, range.last, out);
    return out;
}

void build_shade_remaps(const ShadeTable& table) {
    const ShadeRemaps remaps = shade_remaps_of(table);
    DrawingModes& m = drawing_modes();
    m.shade_forward = remaps.forward;
    m.shade_backward = remaps.backward;
}

}  // namespace kelvra::effects
