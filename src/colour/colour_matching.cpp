/*
 * Scans all 256 palette entries in order for those with the least colour_distance to a wanted
 * colour. The single-colour searches share one loop and differ only in whether the exclusion table
 * is passed to it. That table is shared state, so a change to it affects later find_best_match
 * calls.
 */
#include "colour/colour_matching.h"

#include <climits>

#include "model/editing_state.h"

namespace kelvra::colour {

namespace {

ColourMatching state;

// Returns -1 only when every entry is excluded: for components of 0..255 the distance is at most
// 400 * 255² = 26,010,000, below INT_MAX, so the first entry not skipped is taken.
int nearest(const Palette& palette, int r, int g, int b, const std::uint8_t* excluded) {
    int best = -1;
    int best_distance = INT_MAX;
    for (int i = 0; i < 256; ++i) {
        if (excluded && excluded[i]) continue;
        const int distance = colour_distance(palette[i], r, g, b);
        if (distance == 0) return i;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace

ColourMatching& colour_matching() { return state; }
void reset_colour_matching() { state = ColourMatching{}; }

int find_best_match(const Palette& palette, int r, int g, int b) {
    const int found = nearest(palette, r, g, b, state.exclusion_table.data());
    return found >= 0 ? found : nearest(palette, r, g, b, nullptr);
}

int find_best_match(int r, int g, int b) { return find_best_match(model::editing().main_palette, r, g, b); }

int find_best_match_any(const Palette& palette, int r, int g, int b) { return nearest(palette, r, g, b, nullptr); }

int find_best_match_any(int r, int g, int b) { return find_best_match_any(model::editing().main_palette, r, g, b); }

std::array<int, 4> find_four_nearest(int r, int g, int b, const Palette& palette) {
    std::array<int, 4> index{0, 0, 0, 0};
    std::array<int, 4> distance{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    for (int i = 0; i < 256; ++i) {
        const int d = colour_distance(palette[i], r, g, b);
        for (int k = 0; k < 4; ++k) {
            // Distances 50, 20, 30 for entries 0, 1, 2 give the order 1, 2, 0.
            if (d < distance[k]) {
                // Shifts from the end, so each slot is copied before it is overwritten.
                for (int m = 3; m > k; --m) {
                    distance[m] = distance[m - 1];
                    index[m] = index[m - 1];
                }
                distance[k] = d;
                index[k] = i;
                break;
            }
        }
    }
    return index;
}

}  // namespace kelvra::colour
