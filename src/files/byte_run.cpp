/*
 * Packs and unpacks rows of run-length packets. The packer holds back up to 127 bytes between
 * calls, as a literal or as a run, and writes a packet when the kind changes, when 128 bytes are
 * held or on flush(), without which the last bytes are not written. The unpacker copies whole
 * packets straight from the reader's buffer while it can, and takes single packets through checked
 * reads where the buffer runs low or the row is nearly full.
 */
#include "files/byte_run.h"

#include <algorithm>
#include <cstring>

#include "files/buffered_io.h"
#include "files/file_io.h"

namespace kelvra::files {

// Runs of 2 to 128 bytes give control bytes 255 to 129: a run of 3 is stored as 254 and the byte.
void ByteRunPacker::write_run() {
    out_.write_byte(static_cast<std::uint8_t>(257 - count_));
    out_.write_byte(bytes_[0]);
}

void ByteRunPacker::write_literal(int count) {
    out_.write_byte(static_cast<std::uint8_t>(count - 1));
    out_.write_bytes(bytes_.data(), static_cast<std::size_t>(count));
}

void ByteRunPacker::add(std::uint8_t byte) {
    if (count_ == 0) {
        bytes_[0] = byte;
        count_ = 1;
        run_ = false;
        return;
    }
    if (count_ == 1) {
        // An equal pair already counts as a run, so a different third byte sends it out as a
        // packet of two.
        run_ = byte == bytes_[0];
        bytes_[1] = byte;
        count_ = 2;
        return;
    }
    if (run_) {
        if (byte == bytes_[0]) {
            if (++count_ == 128) {
                write_run();
                count_ = 0;
            }
            return;
        }
        write_run();
        bytes_[0] = byte;
        count_ = 1;
        run_ = false;
        return;
    }
    // With A B B held, another B writes A as a literal of one and leaves three B as the new run.
    if (byte == bytes_[static_cast<std::size_t>(count_ - 1)] && byte == bytes_[static_cast<std::size_t>(count_ - 2)]) {
        // Three equal bytes pack better as a run than inside the literal.
        if (count_ > 2) write_literal(count_ - 2);
        bytes_[0] = byte;
        count_ = 3;
        run_ = true;
        return;
    }
    bytes_[static_cast<std::size_t>(count_++)] = byte;
    if (count_ == 128) {
        write_literal(128);
        count_ = 0;
    }
}

void ByteRunPacker::add(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) add(bytes[i]);
}

void ByteRunPacker::flush() {
    if (count_ == 0) return;
    if (run_) write_run();
    else write_literal(count_);
    count_ = 0;
}

// True only says that no packet overran the row: it can also come back when the file ends early,
// so file_error must be checked too. With an error already set on entry, nothing is read.
bool unpack_byte_run(BufferedReader& in, std::uint8_t* out, std::size_t length) {
    FileIo& io = file_io();
    std::size_t filled = 0;
    bool fits = true;
    while (filled < length && io.file_error == file_ok) {
        // Whole packets that the buffer holds and the row takes, where they lie; the others one
        // by one below.
        const std::uint8_t* bytes = in.buffered_bytes();
        const std::size_t at_hand = in.buffered();
        std::size_t used = 0;
        // The longest packet is a control byte and 128 literals, so with 129 bytes at hand no
        // access here leaves the buffer.
        while (filled < length && used + 129 <= at_hand) {
            const std::uint8_t control = bytes[used];
            const std::size_t count = control < 128 ? std::size_t{control} + 1 : std::size_t{257u - control};
            if (control == 128 || count > length - filled) break;
            if (control < 128) std::memcpy(out + filled, bytes + used + 1, count);
            else std::memset(out + filled, bytes[used + 1], count);
            used += control < 128 ? count + 1 : 2;
            filled += count;
        }
        // Must come before read_byte, which would otherwise start again at the packets just
        // unpacked.
        in.skip_buffered(used);
        if (filled == length) break;
        const std::uint8_t control = in.read_byte();
        if (io.file_error != file_ok) break;
        if (control < 128) {
            const std::size_t count = std::size_t{control} + 1;
            // With 3 bytes left in the row and a literal of 5, 3 are kept and 2 read and dropped,
            // which leaves the reader at the next control byte.
            const std::size_t kept = std::min(count, length - filled);
            if (!in.read_bytes(out + filled, kept)) break;
            for (std::size_t i = kept; i < count && io.file_error == file_ok; ++i) in.read_byte();
            filled += kept;
            fits = fits && kept == count;
        } else if (control > 128) {
            const std::size_t count = std::size_t{257u - control};
            const std::uint8_t value = in.read_byte();
            if (io.file_error != file_ok) break;
            const std::size_t kept = std::min(count, length - filled);
            std::memset(out + filled, value, kept);
            filled += kept;
            fits = fits && kept == count;
        }
    }
    return fits;
}

}  // namespace kelvra::files
