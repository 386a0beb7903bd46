// The sieve's pattern: the presets from the skin and their inversion.
#pragma once

namespace kelvra::effects {

// Preset n (0..11) of the skin at 16 x 16: cell (column, row) is bit 15 - column of row `row`.
void load_sieve_preset(int n);
// Inverts every cell inside the used width and height.
void invert_sieve();

}  // namespace kelvra::effects
