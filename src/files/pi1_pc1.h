// The Atari ST low-resolution pictures: 320 x 200 pixels of 16 colours in four bit planes, PI1
// uncompressed with the planes interleaved in groups of 16 pixels, PC1 packed with each line's
// planes one after the other. Other sizes are cut to or filled up to 320 x 200 when saved, and
// only the low 4 bits of each pixel are kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kelvra::files {

bool test_pi1(const std::string& path);
void read_pi1(const std::string& path);
void write_pi1(const std::string& path);

bool test_pc1(const std::string& path);
void read_pc1(const std::string& path);
void write_pc1(const std::string& path);

// The 16 colours of a picture as palette words: red in bits 8 to 11, green 4 to 7, blue 0 to 3.
// Each field is a component of three bits, 0 to 7, on the full scale (7 is 255); the STE adds a
// fourth, lowest bit in the field's bit 3, for components of 0 to 15 (15 is 255). A palette whose
// words use that bit anywhere is read on the STE's scale, any other on the eight levels of the ST;
// colours that all lie on those eight levels are written on them, any others on the STE's scale.
inline constexpr std::size_t atari_colour_count = 16;
using AtariPalette = std::array<platform::RgbColour, atari_colour_count>;
std::array<std::uint16_t, atari_colour_count> atari_palette_words(const AtariPalette& colours);
AtariPalette atari_colours(const std::array<std::uint16_t, atari_colour_count>& words);

// The PackBits variant of PC1: each 40-byte plane of a line packed on its own, since other
// readers refuse a packet that runs into the next, with literals of at most 40 bytes and runs of 3
// to 39. The reader takes packets across them as well.
std::vector<std::uint8_t> pack_pc1_image(const std::uint8_t* image, std::size_t size);

enum class Unpacked { whole, overflowed, cut_short };
// Unpacks until `size` bytes are made, never writing past them and never reading past `length`;
// `made` tells how many were. A packet that would go past the end is cut there (overflowed).
Unpacked unpack_pc1_image(const std::uint8_t* packed, std::size_t length, std::uint8_t* image, std::size_t size,
                          std::size_t& made);

}  // namespace kelvra::files
