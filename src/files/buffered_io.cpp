/*
 * Moves file bytes through one heap buffer per object. In the reader, count_ is how many bytes the
 * last fread brought and position_ how many of them are used; a new block is fetched once the two
 * meet. In the writer, count_ is how many bytes wait to go out, and it stays below buffer_size
 * between calls because filling the last slot flushes at once.
 */
#include "files/buffered_io.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "files/file_io.h"

namespace kelvra::files {

namespace {

constexpr std::size_t buffer_size = file_buffer_size;

}  // namespace

BufferedReader::BufferedReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
    if (file_) buffer_.reset(new (std::nothrow) std::uint8_t[buffer_size]);
    // A file without a buffer is closed again, so a non-null file_ also means that the buffer
    // exists.
    if (!buffer_ && file_) {
        std::fclose(file_);
        file_ = nullptr;
        refuse_for_memory();
    }
}

BufferedReader::~BufferedReader() {
    if (file_) std::fclose(file_);
}

std::uint8_t BufferedReader::refill_and_read() {
    count_ = file_ ? std::fread(buffer_.get(), 1, buffer_size, file_) : 0;
    position_ = 0;
    if (count_ == 0) {
        file_io().file_error = file_damaged;
        return 0;
    }
    return buffer_[position_++];
}

// A request larger than the buffer takes several rounds; on failure the part copied so far stays
// in out.
bool BufferedReader::read_bytes(std::uint8_t* out, std::size_t count) {
    while (count > 0) {
        if (position_ == count_) {
            count_ = file_ ? std::fread(buffer_.get(), 1, buffer_size, file_) : 0;
            position_ = 0;
            if (count_ == 0) {
                file_io().file_error = file_damaged;
                return false;
            }
        }
        const std::size_t part = std::min(count, count_ - position_);
        std::memcpy(out, buffer_.get() + position_, part);
        position_ += part;
        out += part;
        count -= part;
    }
    return true;
}

bool BufferedReader::seek(long long offset) {
    if (!file_ || offset < 0 || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    // The buffered bytes belong to the old place; with both at 0 the next read fetches from the
    // new one.
    position_ = count_ = 0;
    return true;
}

long long BufferedReader::file_size() {
    if (!file_) return 0;
    // This is the end of the block last fetched, not the next byte to hand out; going back there
    // keeps later refills in step with the buffer.
    const long here = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    std::fseek(file_, here, SEEK_SET);
    return size;
}

BufferedWriter::BufferedWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (!file_) note_write_error(errno);
    if (file_) buffer_.reset(new (std::nothrow) std::uint8_t[buffer_size]);
    if (!buffer_ && file_) {
        note_write_error(ENOMEM);
        std::fclose(file_);
        file_ = nullptr;
        refuse_for_memory();
    }
    if (!file_) failed_ = true;
}

BufferedWriter::~BufferedWriter() {
    if (file_) close();
}

void BufferedWriter::flush_buffer() {
    if (count_ == 0 || !file_) return;
    if (std::fwrite(buffer_.get(), 1, count_, file_) != count_) {
        note_write_error(errno);
        failed_ = true;
        file_io().file_error = file_unusable;
    }
    // Emptied even after a failed write: those bytes are lost, but there is room to go on, and
    // failed_ keeps the error for close().
    count_ = 0;
}

void BufferedWriter::write_byte_and_flush(std::uint8_t byte) {
    if (!file_) return;
    buffer_[count_++] = byte;
    if (count_ == buffer_size) flush_buffer();
}

void BufferedWriter::write_bytes(const std::uint8_t* data, std::size_t count) {
    if (!file_) return;
    while (count > 0) {
        const std::size_t part = std::min(count, buffer_size - count_);
        std::memcpy(buffer_.get() + count_, data, part);
        count_ += part;
        data += part;
        count -= part;
        if (count_ == buffer_size) flush_buffer();
    }
}

bool BufferedWriter::close() {
    if (!file_) return false;
    flush_buffer();
    if (!close_written_file(file_)) failed_ = true;
    // Cleared whether or not closing succeeded, so the destructor does not close again; a second
    // close() returns false even after a good first one.
    file_ = nullptr;
    buffer_.reset();
    if (failed_) file_io().file_error = file_unusable;
    return !failed_;
}

}  // namespace kelvra::files
