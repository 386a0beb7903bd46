// ByteRun1 (PackBits), the run-length packing of IFF pictures: a control byte n of 0 to 127 is
// followed by n + 1 literal bytes, one of 129 to 255 by one byte repeated 257 - n times, and 128
// is a no-op.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/buffered_io.h"

namespace kelvra::files {

// Packs the bytes of one row at a time; flush() ends the row, so no packet spans two rows.
class ByteRunPacker {
public:
    explicit ByteRunPacker(BufferedWriter& out) : out_(out) {}
    void add(std::uint8_t byte);
    void add(const std::uint8_t* bytes, std::size_t count);
    void flush();

private:
    void write_run();
    void write_literal(int count);
    BufferedWriter& out_;
    std::array<std::uint8_t, 128> bytes_{};
    int count_ = 0;
    bool run_ = false;  // the held bytes are all equal and form a run
};

// Unpacks whole packets until `length` bytes are filled. The bytes of a packet that would run
// past the end are read and dropped, and the result is then false; a read past the end of the
// file stops at once (file_error says so).
bool unpack_byte_run(BufferedReader& in, std::uint8_t* out, std::size_t length);

}  // namespace kelvra::files
