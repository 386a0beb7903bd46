/*
 * Checks what is on screen by comparing pixels. For text, shows_text_in draws the expected string
 * over the same place and looks for bytes that changed; the checks for boxes and the status area
 * work out where each string belongs and go through it. A failed text check therefore leaves the
 * expected text in the frame buffer, and a second check of that place would pass. The output check
 * draws nothing: it compares the backend's surface with the frame buffer seen through the palette.
 */
#include "support/screen_reading.h"

#include <algorithm>
#include <string>

#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "display/text_output.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::testing {

// Nothing is clipped, so the rectangle must lie inside the frame buffer. The pixel at column c of
// row r in the rectangle ends up at index r * width + c.
std::vector<std::uint8_t> screen_rect(int x, int y, int width, int height) {
    std::vector<std::uint8_t> bytes;
    for (int row = y; row < y + height; ++row) {
        const std::uint8_t* line = platform::frame_buffer_row(row);
        bytes.insert(bytes.end(), line + x, line + x + width);
    }
    return bytes;
}

::testing::AssertionResult shows_text(int x, int y, std::string_view text) {
    const auto& colours = colour::menu_colours();
    return shows_text_in(x, y, text, colours.menu_black, colours.menu_light);
}

::testing::AssertionResult shows_text_in(int x, int y, std::string_view text, std::uint8_t foreground,
                                         std::uint8_t background) {
    // Each character takes a cell of 8 x 8 pixels, so two characters compare 16 x 8 bytes.
    const int width = 8 * static_cast<int>(text.size());
    const std::vector<std::uint8_t> before = screen_rect(x, y, width, 8);
    display::print_text(x, y, text, foreground, background);
    const std::vector<std::uint8_t> after = screen_rect(x, y, width, 8);
    // If the font drew nothing, the comparison below could pass without proving anything, so both
    // colours must occur. Text that is empty or all spaces is exempt, as it has no foreground
    // pixels to show.
    if (std::string(text).find_first_not_of(' ') != std::string::npos &&
        (std::count(after.begin(), after.end(), foreground) == 0 ||
         std::count(after.begin(), after.end(), background) == 0))
        return ::testing::AssertionFailure() << "the font draws nothing for \"" << text << "\"";
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] != after[i]) {
            // The index is turned back into a place: with a width of 16, byte 27 is column 11 of
            // row 1, in character 1.
            const int column = static_cast<int>(i) % width;
            return ::testing::AssertionFailure()
                   << "the screen differs from \"" << text << "\" in character " << column / 8 << " ('"
                   << text[static_cast<std::size_t>(column / 8)] << "'), pixel " << x + column << ", "
                   << y + static_cast<int>(i) / width << ": " << int{before[i]} << " instead of " << int{after[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult shows_message_box(std::string_view title, const std::vector<std::string>& lines) {
    const platform::Display& screen = platform::display();
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    // The longest line plus 20 pixels, but at least 120: 30 characters give 260, while 5 would
    // give 60 and so take 120.
    const int width = std::max(8 * static_cast<int>(longest) + 20, 120);
    // One line makes a box 60 high, and each further line adds 10, so three lines make 80.
    const int height = 60 + 10 * (static_cast<int>(lines.size()) - 1);
    const int x = (screen.screen_width - width) / 2, y = (screen.screen_height - height) / 2;
    if (auto shown = shows_text(x + (width - 8 * static_cast<int>(title.size())) / 2, y + 3, title); !shown)
        return shown << " (the title)";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int length = static_cast<int>(lines[i].size());
        // Each line is centred on its own, 4 pixels being half a character: 5 characters in a box
        // 120 wide start at 60 - 20 = 40.
        if (auto shown = shows_text(x + width / 2 - 4 * length, y + 20 + 10 * static_cast<int>(i), lines[i]); !shown)
            return shown << " (line " << i + 1 << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult status_area_shows(std::string_view text) {
    std::string line(text);
    // The padding spaces are drawn and compared too, so the remains of a longer earlier message
    // count as a difference. Text wider than the area is cut to it.
    line.resize(static_cast<std::size_t>(display::status_area_width() / 8), ' ');
    return shows_text(18, display::menu_bar().status_row, line);
}

::testing::AssertionResult error_box_shows(std::string_view text) {
    const ui::Windows& w = ui::windows();
    if (!w.open) return ::testing::AssertionFailure() << "no window is open to show \"" << text << "\"";
    // The 40 is the width of the five letters of the title: in a window 120 wide it starts at 40.
    if (!shows_text(w.window_x + ((w.window_width - 40) >> 1), w.window_y + 3, "Error"))
        return ::testing::AssertionFailure() << "the open window is not titled Error";
    // The box's lines, centred as a block from y = 20, 10 pixels apart.
    const auto columns = static_cast<std::size_t>((platform::display().screen_width - 20) / 8);
    // On a screen 640 wide, a line has room for (640 - 20) / 8 = 77 characters.
    const std::vector<std::string> lines = ui::message_lines(text, columns);
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    // All lines share the left edge of the widest one, unlike those of shows_message_box: 20
    // characters in a window 200 wide put every line at 20.
    const int x = w.window_x + (w.window_width - 8 * static_cast<int>(widest)) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto shown = shows_text(x, w.window_y + 20 + 10 * static_cast<int>(i), lines[i]); !shown)
            return shown << " (line " << i + 1 << " of the error box)";
    // Two lines need a height of 70. The button is only counted; its label is not looked at.
    if (w.buttons.size() != 1 || w.window_height != 50 + 10 * static_cast<int>(lines.size()))
        return ::testing::AssertionFailure() << "the box is not " << lines.size() << " lines and an OK button";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult output_shows_frame_buffer(const platform::HeadlessBackend& backend) {
    const platform::Display& d = platform::display();
    const platform::OutputLayout& l = d.output;
    const model::Palette& palette = model::editing().main_palette;
    for (int y = 0; y < d.screen_height; ++y) {
        for (int x = 0; x < d.screen_width; ++x) {
            const platform::RgbColour& c = palette[platform::frame_buffer_row(y)[x]];
            // Packed as 0xRRGGBB: red 1, green 2, blue 3 make 0x010203.
            const auto wanted = static_cast<std::uint32_t>((c.r << 16) | (c.g << 8) | c.b);
            // Every surface pixel of the frame buffer pixel's square.
            for (int j = 0; j < l.scale; ++j)
                for (int i = 0; i < l.scale; ++i) {
                    // With left = 10 and a scale of 2, column 3 of the frame buffer covers surface
                    // columns 16 and 17. Surface pixels outside the scaled picture are not
                    // checked.
                    const int sx = l.left + x * l.scale + i, sy = l.top + y * l.scale + j;
                    if (backend.surface_pixel(sx, sy) != wanted)
                        return ::testing::AssertionFailure() << "the output at " << sx << ", " << sy << " (frame buffer "
                                                             << x << ", " << y << ") is " << backend.surface_pixel(sx, sy)
                                                             << " instead of " << wanted;
                }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kelvra::testing
