// Reading the frame buffer in tests: rectangles of it, and text as the program's font draws it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_backend.h"

namespace kelvra::testing {

// The frame buffer bytes of a rectangle, row by row.
std::vector<std::uint8_t> screen_rect(int x, int y, int width, int height);
// Whether the screen shows `text` black on light at (x, y): drawing it there again changes
// nothing, and the glyphs left pixels of both colours.
::testing::AssertionResult shows_text(int x, int y, std::string_view text);
// The same in other colours.
::testing::AssertionResult shows_text_in(int x, int y, std::string_view text, std::uint8_t foreground,
                                         std::uint8_t background);
// Whether the screen shows the message box of confirm or warn titled `title` ("Confirmation",
// "Warning!"), centred on the screen, with these lines of text centred in it, one under another.
::testing::AssertionResult shows_message_box(std::string_view title, const std::vector<std::string>& lines);
// Whether the status text area (from x = 18, as wide as the screen allows) shows exactly `text`,
// followed by light up to the area's end.
::testing::AssertionResult status_area_shows(std::string_view text);
// Whether the open window is the program's "Error" box showing `text`, broken into its lines as
// the box breaks it, with its OK button. Run it while the box is up (a queued call).
::testing::AssertionResult error_box_shows(std::string_view text);
// Whether the 32-bit output shows the whole frame buffer in the colours of the palette on screen, at
// the output's scale and place.
::testing::AssertionResult output_shows_frame_buffer(const platform::HeadlessBackend& backend);

}  // namespace kelvra::testing
