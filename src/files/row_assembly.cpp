/*
 * Pixels gather in row_ until x_ reaches width_; next_row then passes the row to row_sink and
 * moves y_ one down or along the interlace passes. Once complete_ is set, further pixels are
 * ignored. When input stops inside a row, finish() comes last and hands on what was gathered.
 */
#include "files/row_assembly.h"

#include <algorithm>
#include <cstring>

#include "files/file_io.h"

namespace kelvra::files {

namespace {

// The passes of an interlaced GIF: pass p holds the rows pass_start[p] + k * pass_step[p]. A pass
// that would start below a short picture is skipped.
constexpr int pass_start[4] = {0, 4, 2, 1};
constexpr int pass_step[4] = {8, 8, 4, 2};

}  // namespace

RowAssembler::RowAssembler(int width, int height, bool interlaced)
    : width_(std::max(width, 1)), height_(height), interlaced_(interlaced), row_(static_cast<std::size_t>(width_)) {
    complete_ = height_ <= 0;
}

void RowAssembler::next_row(const std::uint8_t* row) {
    row_sink(y_, row, width_);
    x_ = 0;
    if (!interlaced_) {
        complete_ = ++y_ == height_;
        return;
    }
    y_ += pass_step[pass_];
    // With height 3, row 0 steps to 8, pass 1 would start at 4 and is skipped, so row 2 follows,
    // then row 1.
    while (y_ >= height_) {
        if (++pass_ == 4) {
            complete_ = true;
            return;
        }
        y_ = pass_start[pass_];
    }
}

void RowAssembler::put_run(std::uint8_t colour, std::int64_t count) {
    while (count > 0 && !complete_) {
        // With width 10 and x_ at 7, a count of 15 goes in as 3, 10 and 2.
        const auto part = static_cast<int>(std::min<std::int64_t>(count, width_ - x_));
        std::memset(row_.data() + x_, colour, static_cast<std::size_t>(part));
        x_ += part;
        count -= part;
        if (x_ == width_) next_row(row_.data());
    }
}

void RowAssembler::put_pixels(const std::uint8_t* pixels, std::size_t count) {
    // Whole rows go on from where they are.
    const auto width = static_cast<std::size_t>(width_);
    // A row already begun has its first pixels in row_, so it must be filled there first.
    while (x_ == 0 && count >= width && !complete_) {
        next_row(pixels);
        pixels += width;
        count -= width;
    }
    while (count > 0 && !complete_) {
        const std::size_t part = std::min(count, static_cast<std::size_t>(width_ - x_));
        std::memcpy(row_.data() + x_, pixels, part);
        x_ += static_cast<int>(part);
        pixels += part;
        count -= part;
        if (x_ == width_) next_row(row_.data());
    }
}

void RowAssembler::finish() {
    // Passing x_ as the width keeps out pixels left in row_ from an earlier row.
    if (!complete_ && x_ > 0) row_sink(y_, row_.data(), x_);
}

}  // namespace kelvra::files
