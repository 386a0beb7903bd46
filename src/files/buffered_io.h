// Reading and writing a file byte by byte through a buffer, for the readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace kelvra::files {

// The buffer of the buffered reader and writer: a large picture is read and written in a few
// hundred system calls, and no reader or writer makes one per byte.
inline constexpr std::size_t file_buffer_size = std::size_t{1} << 18;

// Byte-by-byte reading through a file_buffer_size buffer. A read past the end returns 0 and sets
// file_damaged; stale buffer bytes are never handed out.
class BufferedReader {
public:
    explicit BufferedReader(const std::string& path);
    ~BufferedReader();
    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;
    bool is_open() const { return file_ != nullptr; }
    // Inline while the buffer holds bytes: readers take most of their input a byte at a time.
    std::uint8_t read_byte() { return position_ < count_ ? buffer_[position_++] : refill_and_read(); }
    // The bytes already buffered and not yet read, for a decoder that takes many at a time: it
    // reads them where they are and then says how many it used. read_byte refills the buffer.
    std::size_t buffered() const { return count_ - position_; }
    const std::uint8_t* buffered_bytes() const { return buffer_.get() + position_; }
    void skip_buffered(std::size_t count) { position_ += count; }
    // `count` bytes where they lie in the buffer when it holds them all, else copied into
    // `scratch`; null (and file_damaged) when the file ends first.
    const std::uint8_t* read_in_place(std::uint8_t* scratch, std::size_t count) {
        if (count_ - position_ < count) return read_bytes(scratch, count) ? scratch : nullptr;
        const std::uint8_t* bytes = buffer_.get() + position_;
        position_ += count;
        return bytes;
    }
    // Reads `count` bytes, through the buffer; false (and file_damaged) when the file ends first.
    bool read_bytes(std::uint8_t* out, std::size_t count);
    long long file_size();
    // Goes to a byte offset of the file; the next read starts there. False when it cannot.
    bool seek(long long offset);

private:
    std::uint8_t refill_and_read();
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t position_ = 0;
    std::size_t count_ = 0;
};

// Byte-by-byte writing through a file_buffer_size buffer; a short write sets file_unusable, and
// the writer goes on and reports the error at the end.
class BufferedWriter {
public:
    explicit BufferedWriter(const std::string& path);
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;
    bool is_open() const { return file_ != nullptr; }
    void write_byte(std::uint8_t byte) {
        if (count_ + 1 < file_buffer_size && file_) buffer_[count_++] = byte;
        else write_byte_and_flush(byte);
    }
    void write_bytes(const std::uint8_t* data, std::size_t count);
    // Writes what is buffered and closes the file; false when anything failed.
    bool close();

private:
    void write_byte_and_flush(std::uint8_t byte);
    void flush_buffer();
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t count_ = 0;
    bool failed_ = false;
};

}  // namespace kelvra::files
