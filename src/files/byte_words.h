// Multi-byte numbers as the file formats store them: big-endian (IFF) and little-endian (PKM,
// GIF and the PC formats), read from a byte array and written through the buffered writer.
#pragma once

#include <cstdint>

#include "files/buffered_io.h"

namespace kelvra::files {

// Builds 16- and 32-bit numbers from single bytes and takes them apart again by shifting, so the
// result does not depend on the machine's byte order and the pointers need no alignment. No length
// is checked: the caller supplies room for 2 or 4 bytes. The write functions fill a small local
// array and hand it to the buffered writer.
inline std::uint16_t big_endian_16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}
// Each byte is widened before its shift: as a plain int, a first byte of 128 or more would reach
// the sign bit.
inline std::uint32_t big_endian_32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}
inline std::uint16_t little_endian_16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[1] << 8 | bytes[0]);
}
// The cast to 16 bits brings in the sign: the bytes FE FF make 65534 and come out as -2.
inline int signed_little_endian_16(const std::uint8_t* bytes) { return static_cast<std::int16_t>(little_endian_16(bytes)); }
inline std::uint32_t little_endian_32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
}

// Higher bits are dropped, which put_big_endian_32 relies on for its second half: 0x12345 is
// stored as 23 45.
inline void put_big_endian_16(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value >> 8);
    bytes[1] = static_cast<std::uint8_t>(value);
}
inline void put_big_endian_32(std::uint8_t* bytes, std::uint32_t value) {
    put_big_endian_16(bytes, value >> 16);
    put_big_endian_16(bytes + 2, value);
}
inline void put_little_endian_16(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void put_little_endian_32(std::uint8_t* bytes, std::uint32_t value) {
    put_little_endian_16(bytes, value);
    put_little_endian_16(bytes + 2, value >> 16);
}

inline void write_big_endian_16(BufferedWriter& out, std::uint32_t value) {
    std::uint8_t bytes[2];
    put_big_endian_16(bytes, value);
    out.write_bytes(bytes, 2);
}
inline void write_big_endian_32(BufferedWriter& out, std::uint32_t value) {
    std::uint8_t bytes[4];
    put_big_endian_32(bytes, value);
    out.write_bytes(bytes, 4);
}
inline void write_little_endian_16(BufferedWriter& out, std::uint32_t value) {
    std::uint8_t bytes[2];
    put_little_endian_16(bytes, value);
    out.write_bytes(bytes, 2);
}

}  // namespace kelvra::files
