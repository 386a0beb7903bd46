// What the brush tests share: the running program with a patterned picture, a brush set from
// numbers, and the brush read back as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/mouse_script.h"
#include "support/program_fixture.h"

namespace kelvra::testing {

class BrushProgramTest : public ProgramTest {
protected:
    void SetUp() override;
    std::uint8_t& pixel(int x, int y);
    // Every pixel 1 + (x + 3 y) mod 7: no pixel has the back colour 0.
    static std::uint8_t pattern(int x, int y) { return static_cast<std::uint8_t>(1 + (x + 3 * y) % 7); }
    void paint_pattern();
    // The picture's rectangle as rows of numbers: "1 2 3/4 5 6".
    std::string picture_text(int x, int y, int width, int height);
    // The same for the screen.
    std::string screen_text(int x, int y, int width, int height);
};

// The brush, `pixels` row by row, handle at (0, 0).
void set_brush(int width, int height, const std::vector<int>& pixels);
// The brush as rows of numbers.
std::string brush_text();

}  // namespace kelvra::testing
