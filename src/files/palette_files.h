// What the formats that carry palettes share: the palette as the program holds it (256 entries of
// three 32-bit components), components from any file kept inside 0..255, the Clear_palette
// option, and what a palette-only file does once its colours are in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/editing_state.h"

namespace kelvra::files {

inline constexpr std::size_t palette_words_size = 256 * 3 * 4;

int clamp_component(std::int64_t value);

// `entries` entries of three little-endian 32-bit components, from entry 0 on, clamped: a file
// may hold any number there.
void get_palette_words(const std::uint8_t* bytes, int entries, model::Palette& palette);
void put_palette_words(std::uint8_t* bytes, const model::Palette& palette);

// All 256 entries become black when the Clear_palette option is on, before a format whose palette
// covers only some entries loads it.
void clear_palette_if_asked(model::Palette& palette);

// Shows the palette a reader has just put in main_palette, and lets the selector's window stay
// legible under it.
void show_loaded_palette();

// After a palette-only file (KCF, PAL) has been read: shows the palette, draws the grid of its 256
// colours in the selector's preview, and for the brush leaves the brush's own size as the size
// read, so that a brush load keeps the brush as it was.
void finish_palette_file();

}  // namespace kelvra::files
