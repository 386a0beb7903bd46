// A small main page without a screen, for the drawing-modes tests: the drawing limits cover the
// whole page, colour i of the palette is the grey (i, i, i), and every mode is off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvra::testing {

class SmallPicture {
public:
    // `pixels` row by row; missing ones are 0.
    SmallPicture(int width, int height, const std::vector<int>& pixels = {});
    ~SmallPicture();
    SmallPicture(const SmallPicture&) = delete;
    SmallPicture& operator=(const SmallPicture&) = delete;

    std::uint8_t& at(int x, int y) { return page_[static_cast<std::size_t>(y * width_ + x)]; }
    // The page as rows of numbers: "1 2 3/4 5 6".
    std::string text() const;
    // A spare page of its own size; the mask reads it.
    void set_spare(int width, int height, const std::vector<int>& pixels);
    // A backup page of the same size, as the picture was before the operation.
    void set_backup(const std::vector<int>& pixels);
    // The brush, with its handle at (0, 0).
    void set_brush(int width, int height, const std::vector<int>& pixels);

private:
    int width_, height_;
    std::vector<std::uint8_t> page_, spare_, backup_;
};

}  // namespace kelvra::testing
