// The Atari ST low-resolution pictures: 320 x 200 pixels of 16 colours in four bit planes, PI1
// uncompressed with the planes interleaved in groups of 16 pixels, PC1 packed with each line's
// planes one after the other. Other sizes are cut to or filled up to 320 x 200 when saved, and
// only the low 4 bits of each pixel are kept.
#pragma once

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

// A palette word: red in bits 8 to 11, green 4 to 7, blue 0 to 3, each field three bits and one
// extra low-order bit on top, through the 6-bit scale the program's own format uses.
std::uint16_t atari_palette_word(const platform::RgbColour& colour);
platform::RgbColour atari_colour(std::uint16_t word);

// The PackBits variant of PC1 over the whole 32000-byte image as one stream: literals of at most
// 40 bytes, runs of 3 to 39.
std::vector<std::uint8_t> pack_pc1_image(const std::uint8_t* image, std::size_t size);

enum class Unpacked { whole, overflowed, cut_short };
// Unpacks until `size` bytes are made, never writing past them and never reading past `length`;
// `made` tells how many were. A packet that would go past the end is cut there (overflowed).
Unpacked unpack_pc1_image(const std::uint8_t* packed, std::size_t length, std::uint8_t* image, std::size_t size,
                          std::size_t& made);

}  // namespace kelvra::files
