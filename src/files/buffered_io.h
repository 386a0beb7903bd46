// Reading and writing a file byte by byte through a buffer, for the readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace kelvra::files {

// Byte-by-byte reading through a 64000-byte buffer. A read past the end returns 0 and sets
// file_damaged; stale buffer bytes are never handed out.
class BufferedReader {
public:
    explicit BufferedReader(const std::string& path);
    ~BufferedReader();
    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;
    bool is_open() const { return file_ != nullptr; }
    std::uint8_t read_byte();
    // Reads `count` bytes, through the buffer; false (and file_damaged) when the file ends first.
    bool read_bytes(std::uint8_t* out, std::size_t count);
    long long file_size();
    // Goes to a byte offset of the file; the next read starts there. False when it cannot.
    bool seek(long long offset);

private:
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t position_ = 0;
    std::size_t count_ = 0;
};

// Byte-by-byte writing through a 64000-byte buffer; a short write sets file_unusable, and the
// writer goes on and reports the error at the end.
class BufferedWriter {
public:
    explicit BufferedWriter(const std::string& path);
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;
    bool is_open() const { return file_ != nullptr; }
    void write_byte(std::uint8_t byte);
    void write_bytes(const std::uint8_t* data, std::size_t count);
    // Writes what is buffered and closes the file; false when anything failed.
    bool close();

private:
    void flush_buffer();
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t count_ = 0;
    bool failed_ = false;
};

}  // namespace kelvra::files
