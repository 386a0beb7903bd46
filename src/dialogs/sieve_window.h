// The "Sieve" window: the pattern edited cell by cell, scrolled, resized, taken from the brush or
// given to it, or loaded from the skin's presets.
#pragma once

#include <cstdint>

#include "effects/drawing_modes.h"
#include "model/editing_state.h"

namespace kelvra::dialogs {

// Rotates the used part by one cell; up (dy -1) moves every row one up and the first to the bottom.
void scroll_sieve(effects::SievePattern& sieve, int dx, int dy);
// New used size, at least 1 and at most 16; cells that come into use take `fill`.
void resize_sieve(effects::SievePattern& sieve, int width, int height, std::uint8_t fill);
// The used size becomes the brush's, up to 16 x 16; a cell is on where the brush is not `back`.
void sieve_from_brush(effects::SievePattern& sieve, const model::Brush& brush, std::uint8_t back);
// The brush becomes the used part: `fore` where a cell is on, `back` where it is off, its handle
// at the centre; false when there is no memory for it (the brush is then unchanged).
bool sieve_to_brush(const effects::SievePattern& sieve, model::Brush& brush, std::uint8_t fore, std::uint8_t back);

// Edits the sieve in place; OK keeps it and switches Sieve on, Cancel gives back the pattern and
// size it had at opening ("Transfer to brush" stays done).
void sieve_window();

}  // namespace kelvra::dialogs
