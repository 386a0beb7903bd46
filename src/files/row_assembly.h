// Pixels that a reader decodes one or a run at a time, in row order, gathered into whole rows and
// handed to row_sink a row at a time: a row costs one copy instead of a call per pixel. When the
// file ends inside a row, finish() delivers the pixels of that row that were read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvra::files {

class RowAssembler {
public:
    // Rows 0 .. height - 1 of `width` pixels, top first; or, for an interlaced GIF, in the order of
    // its four passes.
    RowAssembler(int width, int height, bool interlaced = false);
    RowAssembler(const RowAssembler&) = delete;
    RowAssembler& operator=(const RowAssembler&) = delete;

    void put(std::uint8_t colour) {
        if (complete_) return;
        row_[x_] = colour;
        if (++x_ == width_) next_row(row_.data());
    }
    // `count` pixels of one colour; what would follow the last row is dropped.
    void put_run(std::uint8_t colour, std::int64_t count);
    // `count` pixels from `pixels`; what would follow the last row is dropped.
    void put_pixels(const std::uint8_t* pixels, std::size_t count);
    // Whether the last row has been delivered.
    bool complete() const { return complete_; }
    // Delivers the pixels of the row begun, which does not count as read; nothing once complete.
    void finish();

private:
    // Hands on `row` as the current row and moves to the next.
    void next_row(const std::uint8_t* row);
    int width_, height_;
    bool interlaced_;
    std::vector<std::uint8_t> row_;
    int x_ = 0, y_ = 0, pass_ = 0;
    bool complete_ = false;
};

}  // namespace kelvra::files
