/*
 * Checks that the screen driver's drawing and reading functions stay within the frame buffer, the
 * drawing limits and the line buffer they are given. The fixture paints a known background and
 * gives the brush and the picture colour ranges of their own, so the value of a pixel tells where
 * it came from. The drawing tests repaint the background, make one call and then compare the whole
 * screen, which also catches writes in the wrong place. Reading is checked the other way round, by
 * what remains untouched in the caller's buffer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/program.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "platform/platform.h"

namespace kelvra::display {
namespace {

constexpr int width = 32;
constexpr int height = 16;

// Values run from 1 to 7: never 0, which reading outside the screen gives, and never a colour that
// the tests draw with.
std::uint8_t background(int x, int y) { return static_cast<std::uint8_t>((x + 3 * y) % 7 + 1); }

// A 32 x 16 frame buffer without any output, a 4 x 4 brush and a picture of the screen's size.
class ScreenPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_program_state();
        platform::Display& d = platform::display();
        d.screen_width = width;
        d.screen_height = height;
        ASSERT_TRUE(platform::init_display(false));
        install_screen_driver(width);
        model::Brush& brush = model::editing().brush;
        brush.pixels.reset(new std::uint8_t[16]);
        brush.width = brush.height = 4;
        // Brush pixels are 100 to 115, and the picture below uses 150 to 162, so the two cannot be
        // confused.
        for (int i = 0; i < 16; ++i) brush.pixels[i] = static_cast<std::uint8_t>(100 + i);
        picture.resize(width * height);
        for (int i = 0; i < width * height; ++i) picture[i] = static_cast<std::uint8_t>(150 + i % 13);
        model::editing().main_pixels = picture.data();
        model::editing().main_width = width;
        model::editing().main_height = height;
        view().zoom = 4;
        // The limits are inclusive, hence the last column and row rather than the width and
        // height.
        view().limit_right = width - 1;
        view().limit_bottom = height - 1;
        paint_background();
    }
    void TearDown() override {
        // The picture belongs to the fixture, so the shared state must drop its pointer before the
        // vector is destroyed.
        model::editing().main_pixels = nullptr;
        app::reset_program_state();
    }
    static void paint_background() {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) platform::frame_buffer_row(y)[x] = background(x, y);
    }
    std::vector<std::uint8_t> picture;
};

// The brush pixel as SetUp stores it, row by row: brush_at(3, 1) is 100 + 4 + 3 = 107.
std::uint8_t brush_at(int x, int y) { return static_cast<std::uint8_t>(100 + 4 * y + x); }

TEST_F(ScreenPrimitivesTest, WritesOnlyThePartOfTheScreenTheyReach) {
    using Expect = std::function<int(int x, int y)>;  // the pixel after the call, -1: unchanged
    // Both corners are included, so the rectangle 0, 0, -1, -1 is empty and says that the whole
    // background must survive.
    const auto inside = [](int x0, int y0, int x1, int y1, int colour) -> Expect {
        return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? colour : -1; };
    };
    const auto inverted = [](int x0, int y0, int x1, int y1) -> Expect {
        return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 255 - background(x, y) : -1; };
    };
    // Both buffers are static so that the lambdas in the table can use them without capturing
    // them. They outlive the test, so the line is filled anew on each run.
    static std::array<std::uint8_t, 64> line;
    static std::array<std::uint8_t, 64> work;  // the zoomed primitives' line buffer
    line.fill(200);
    for (std::size_t i = 0; i < line.size(); i += 2) line[i] = 9;  // 9 is transparent below
    std::array<std::uint8_t, 256> plus_fifty{};
    // Values from 206 up wrap round, but the background only reaches entries 1 to 7, which become
    // 51 to 57.
    for (int i = 0; i < 256; ++i) plus_fifty[i] = static_cast<std::uint8_t>(i + 50);
    struct Case {
        const char* name;
        std::function<void()> draw;
        Expect expect;
    };
    // The expected areas follow from start and length: the first fill covers columns -5 to 4 and
    // rows -3 to 2, leaving 0 to 4 and 0 to 2. Clipping on the left must also skip source pixels:
    // the line starting at -2 shows its third pixel in column 0. In the transparent brush case,
    // brush pixel (3, 1) falls on screen position (1, 0), which keeps its background. The zoomed
    // picture starts at row -5 and stops before screen row 3, so the 3 is an end row and not a
    // count of picture rows.
    const Case cases[] = {
        {"fill over the top-left corner", [] { fill_block(-5, -3, 10, 6, 200); }, inside(0, 0, 4, 2, 200)},
        {"fill over the bottom-right corner", [] { fill_block(28, 13, 10, 10, 200); }, inside(28, 13, 31, 15, 200)},
        {"fill wider than the screen", [] { fill_block(-100, 5, 300, 1, 200); }, inside(0, 5, 31, 5, 200)},
        {"fill right of the screen", [] { fill_block(32, 0, 5, 5, 200); }, inside(0, 0, -1, -1, 200)},
        {"fill of no width", [] { fill_block(3, 3, 0, 5, 200); }, inside(0, 0, -1, -1, 200)},
        {"pixels just outside",
         [] {
             // One step outside each of the four edges.
             put_screen_pixel(-1, 0, 200);
             put_screen_pixel(32, 0, 200);
             put_screen_pixel(0, 16, 200);
             put_screen_pixel(0, -1, 200);
         },
         inside(0, 0, -1, -1, 200)},
        {"row inverted from left of the screen", [] { invert_hline(-3, 4, 10); }, inverted(0, 4, 6, 4)},
        {"row inverted past the right edge", [] { invert_hline(30, 4, 10); }, inverted(30, 4, 31, 4)},
        {"column inverted past the bottom", [] { invert_vline(5, 14, 10); }, inverted(5, 14, 5, 15)},
        {"column inverted from above the screen", [] { invert_vline(5, -4, 6); }, inverted(5, 0, 5, 1)},
        {"inverting twice", [] { invert_hline(-3, 4, 40); invert_hline(-3, 4, 40); }, inside(0, 0, -1, -1, 0)},
        {"line from left of the screen", [] { write_screen_line(-2, 7, 6, line.data()); },
         [](int x, int y) { return y == 7 && x <= 3 ? line[x + 2] : -1; }},
        {"line past the right edge", [] { write_screen_line(29, 7, 6, line.data()); },
         [](int x, int y) { return y == 7 && x >= 29 ? line[x - 29] : -1; }},
        {"line below the screen", [] { write_screen_line(0, 16, 6, line.data()); }, inside(0, 0, -1, -1, 0)},
        {"transparent line from left of the screen", [] { write_screen_line_transparent(-3, 2, 8, line.data(), 9); },
         [](int x, int y) { return y == 2 && x <= 4 && line[x + 3] != 9 ? 200 : -1; }},
        {"mono line past the right edge", [] { write_screen_line_mono(27, 15, 9, line.data(), 9, 77); },
         [](int x, int y) { return y == 15 && x >= 27 && line[x - 27] != 9 ? 77 : -1; }},
        {"brush over the top-left corner", [] { show_brush(-2, -1, 0, 0, 4, 4, 0, 4); },
         [](int x, int y) { return x <= 1 && y <= 2 ? brush_at(x + 2, y + 1) : -1; }},
        {"brush with a transparent colour", [] { show_brush(-2, -1, 0, 0, 4, 4, brush_at(3, 1), 4); },
         [](int x, int y) { return x <= 1 && y <= 2 && !(x == 1 && y == 0) ? brush_at(x + 2, y + 1) : -1; }},
        {"mono brush over the bottom-right corner", [] { show_brush_mono(30, 14, 0, 0, 4, 4, brush_at(0, 1), 66, 4); },
         [](int x, int y) { return x >= 30 && y >= 14 && !(x == 30 && y == 15) ? 66 : -1; }},
        {"remap over the left edge", [plus_fifty] { remap_block(-4, 10, 8, 10, plus_fifty.data()); },
         [](int x, int y) { return x <= 3 && y >= 10 ? background(x, y) + 50 : -1; }},
        {"picture restored over the top-left corner", [] { restore_picture_block(-2, -2, 4, 4, width); },
         [](int x, int y) { return x <= 1 && y <= 1 ? 150 + (y * width + x) % 13 : -1; }},
        {"zoomed brush past the corner",
         [] { show_brush_zoomed(26, 13, 1, 2, 2, 40, 0, 4, work.data()); },
         [](int x, int y) { return x >= 26 && y >= 13 ? brush_at(1 + (x - 26) / 4, 2 + (y - 13) / 4) : -1; }},
        {"zoomed picture above the screen",
         [] { restore_picture_zoomed(-3, -5, 0, 0, 2, 3, width, work.data()); },
         [](int x, int y) { return x <= 4 && y <= 2 ? 150 + ((y + 5) / 4 * width + (x + 3) / 4) % 13 : -1; }},
    };
    for (const Case& c : cases) {
        // What an earlier case drew would otherwise count as a wrong pixel in the next one.
        paint_background();
        c.draw();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int wanted = c.expect(x, y);
                // The conversions to int make a failure print numbers, since a std::uint8_t would
                // be printed as a character.
                ASSERT_EQ(int{platform::frame_buffer_row(y)[x]}, wanted < 0 ? int{background(x, y)} : wanted)
                    << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(ScreenPrimitivesTest, RestoringThePictureStopsAtTheDrawingLimits) {
    // A 10 x 8 picture, smaller than the screen: the block reaches past its right and bottom edges.
    struct Case {
        int scroll_x, scroll_y;
    };
    // Unscrolled, the block may restore columns 5 to 9 and rows 4 to 7. Scrolled by (2, 1) the
    // picture ends at screen column 7 and row 6, and screen position (5, 4) shows picture position
    // (7, 5), which is 40 + 57 = 97.
    for (const Case c : {Case{0, 0}, Case{2, 1}}) {
        std::vector<std::uint8_t> small(10 * 8);
        // Values 40 to 119 count up through the picture, so no two positions share a colour and a
        // shifted copy is noticed.
        for (int i = 0; i < 80; ++i) small[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(40 + i);
        model::editing().main_pixels = small.data();
        model::editing().main_width = 10;
        model::editing().main_height = 8;
        View& v = view();
        v.scroll_x = c.scroll_x;
        v.scroll_y = c.scroll_y;
        v.limit_left = c.scroll_x;
        v.limit_top = c.scroll_y;
        // The limits are picture positions, not screen positions, so the right and bottom ones
        // stay the same when the view scrolls.
        v.limit_right = 9;
        v.limit_bottom = 7;
        paint_background();
        restore_picture_block(5, 4, 8, 8, 10);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int px = x + c.scroll_x, py = y + c.scroll_y;
                const bool restored = x >= 5 && x < 13 && y >= 4 && y < 12 && px <= 9 && py <= 7;
                ASSERT_EQ(platform::frame_buffer_row(y)[x], restored ? 40 + py * 10 + px : background(x, y))
                    << "scrolled by " << c.scroll_x << ", " << c.scroll_y << " at " << x << ", " << y;
            }
        }
    }
    // Each small picture is destroyed with its pass of the loop, so the state is pointed back at
    // the fixture's picture.
    model::editing().main_pixels = picture.data();
}

TEST_F(ScreenPrimitivesTest, MagnifiedRowsNeverOverrunTheLineBuffer) {
    // The driver's line buffer holds 32 bytes: at factor 20 only one source pixel fits.
    view().zoom = 20;
    std::uint8_t* line = screen_driver().line_buffer.data();
    struct Case {
        const char* name;
        std::function<void()> draw;
        int colour;  // of the one magnified pixel, which covers columns 0-19
    };
    // Four source pixels would need 80 bytes at this factor. All 16 rows show the first source
    // row, because a magnified pixel is 20 rows high.
    const Case cases[] = {
        {"brush", [line] { show_brush_zoomed(0, 0, 0, 0, 4, height, 0, 4, line); }, brush_at(0, 0)},
        {"mono brush", [line] { show_brush_mono_zoomed(0, 0, 0, 0, 4, height, 0, 66, 4, line); }, 66},
        {"picture under a brush", [line] { restore_picture_zoomed(0, 0, 0, 0, 4, height, width, line); }, 150},
        {"magnifier", [line] { show_picture_magnified(4, height, width, line); }, 150},
    };
    for (const Case& c : cases) {
        paint_background();
        c.draw();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(int{platform::frame_buffer_row(y)[x]}, x < 20 ? c.colour : int{background(x, y)})
                    << c.name << " at " << x << ", " << y;
    }
    std::array<std::uint8_t, 12> buffer;
    buffer.fill(0);
    const std::uint8_t source[5] = {1, 2, 3, 4, 5};
    // Five pixels at factor 5 would take 25 bytes. Of the 11 allowed, two whole pixels use 10; the
    // last one stays 0 because no part of a pixel is written.
    zoom_line(source, buffer.data(), 5, 5, 11);  // room for two pixels
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 12>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0}));
}

TEST_F(ScreenPrimitivesTest, ReadingALinePartlyOutsideFillsOnlyWhatIsOnTheScreen) {
    std::array<std::uint8_t, 8> buffer;
    buffer.fill(222);
    // The buffer keeps its alignment with the line: columns -2 and -1 leave the first two bytes
    // alone, columns 0 to 3 land in bytes 2 to 5, and the last two bytes lie past the length of 6.
    read_screen_line(-2, 3, 6, buffer.data());
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{222, 222, background(0, 3), background(1, 3), background(2, 3),
                                                   background(3, 3), 222, 222}));
    EXPECT_EQ(read_screen_pixel(-1, 3), 0);
    // The last pixel of the screen can still be read: (31 + 45) % 7 + 1 = 7.
    EXPECT_EQ(read_screen_pixel(31, 15), background(31, 15));
}

}  // namespace
}  // namespace kelvra::display
