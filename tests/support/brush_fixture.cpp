/*
 * Puts known pixels and brushes straight into the running program's editing state and turns
 * picture, screen and brush back into text for comparison. Because those writes go round the
 * program's own drawing, paint_pattern and set_brush take the cursor and preview off the screen
 * first and show the cursor again last. The text functions share one formatter, so their results
 * can be compared with each other directly.
 */
#include "support/brush_fixture.h"

#include "display/cursor.h"
#include "display/view.h"
#include "drawing/brush_memory.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::testing {

namespace {

// Separators go between items, not after them: a 3 x 2 area holding 1 to 6 gives "1 2 3/4 5 6",
// and a height of 0 gives an empty string.
template <typename Cell>
std::string rows_text(int width, int height, Cell cell) {
    std::string out;
    for (int y = 0; y < height; ++y) {
        if (y > 0) out += '/';
        for (int x = 0; x < width; ++x) {
            if (x > 0) out += ' ';
            out += std::to_string(cell(x, y));
        }
    }
    return out;
}

}  // namespace

void BrushProgramTest::SetUp() {
    ProgramTest::SetUp();
    start();
}

std::uint8_t& BrushProgramTest::pixel(int x, int y) {
    model::EditingState& s = model::editing();
    // Rows lie one after another: in a picture 320 wide, pixel (5, 2) is at 2 * 320 + 5 = 645. The
    // coordinates must lie inside the picture.
    return s.main_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.main_width) + static_cast<std::size_t>(x)];
}

void BrushProgramTest::paint_pattern() {
    const model::EditingState& s = model::editing();
    display::hide_cursor_and_preview();
    for (int y = 0; y < s.main_height; ++y)
        for (int x = 0; x < s.main_width; ++x) pixel(x, y) = pattern(x, y);
    display::redraw_views();
    display::show_cursor();
}

std::string BrushProgramTest::picture_text(int x, int y, int width, int height) {
    return rows_text(width, height, [&](int i, int j) { return static_cast<int>(pixel(x + i, y + j)); });
}

std::string BrushProgramTest::screen_text(int x, int y, int width, int height) {
    return rows_text(width, height, [&](int i, int j) { return static_cast<int>(screen(x + i, y + j)); });
}

void set_brush(int width, int height, const std::vector<int>& pixels) {
    // The cursor may show the brush under it.
    display::hide_cursor_and_preview();
    drawing::NewBrush brush = drawing::allocate_brush(width, height);
    ASSERT_TRUE(brush.ready);
    // Missing numbers become 0 and surplus ones are ignored: a 2 x 2 brush given 1, 2, 3 reads
    // back as "1 2/3 0".
    for (std::size_t i = 0; i < static_cast<std::size_t>(width * height); ++i)
        brush.pixels[i] = static_cast<std::uint8_t>(i < pixels.size() ? pixels[i] : 0);
    drawing::install_brush(std::move(brush));
    model::editing().brush.handle_x = model::editing().brush.handle_y = 0;
    display::show_cursor();
}

std::string brush_text() {
    const model::Brush& b = model::editing().brush;
    return rows_text(b.width, b.height, [&](int x, int y) {
        return static_cast<int>(b.pixels[static_cast<std::size_t>(y * b.width + x)]);
    });
}

}  // namespace kelvra::testing
