// The drawing tools as a user drives them through the headless backend: menu buttons clicked
// where they are drawn, presses, moves and releases over the picture, each taking a main-loop
// iteration of its own unless said otherwise. Events are queued, then run().
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"

namespace kelvra::testing {

// A picture of the program's page size, for the pixels a test expects.
struct ExpectedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    void operator()(int x, int y, std::uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
};

class ToolTest : public ProgramTest {
protected:
    // A click on menu button n, with the left (0) or right (1) mouse button.
    void choose(int n, platform::MouseButton button = left_button) { click_menu_button(backend(), n, button); }
    void move(int x, int y) {
        backend().move_mouse(x, y);
        backend().end_batch();
    }
    void press(int x, int y, platform::MouseButton button = left_button) {
        move(x, y);
        backend().press_button(button);
        backend().end_batch();
    }
    void release(platform::MouseButton button = left_button) {
        backend().release_button(button);
        backend().end_batch();
    }
    void click(int x, int y, platform::MouseButton button = left_button) { click_at(backend(), {x, y}, button); }
    // Press at the first point, move through the others, release at the last.
    void drag(std::initializer_list<std::pair<int, int>> path, platform::MouseButton button = left_button) {
        testing::drag(backend(), path, button);
    }
    // Runs the main loop over what was queued; the cursor is hidden afterwards, so that the
    // screen shows only the picture and what the tools drew.
    void run() {
        ProgramTest::run();
        display::hide_cursor_and_preview();
    }

    // After a test changed the page itself: the views show it, with the cursor out of the way.
    void redraw() {
        display::hide_cursor_and_preview();
        display::redraw_views();
    }

    std::uint8_t page(int x, int y) const {
        const model::EditingState& s = model::editing();
        return s.main_pixels[static_cast<std::size_t>(y * s.main_width + x)];
    }
    std::vector<std::uint8_t> page_pixels() const {
        const model::EditingState& s = model::editing();
        return {s.main_pixels, s.main_pixels + static_cast<std::size_t>(s.main_width) * s.main_height};
    }
    // The page as it is now, to draw the expected result on.
    ExpectedPicture expected() const {
        const model::EditingState& s = model::editing();
        return {s.main_width, s.main_height, page_pixels()};
    }
    // Whether the main view shows exactly the page: no preview, marker or inverted edge is left.
    ::testing::AssertionResult screen_shows_page() const {
        const int rows = display::menu_bar().menu_top;
        const int columns = platform::display().screen_width;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                if (screen(x, y) != page(x, y))
                    return ::testing::AssertionFailure() << "the screen differs from the page at (" << x << ", " << y
                                                         << "): " << int(screen(x, y)) << " for " << int(page(x, y));
        return ::testing::AssertionSuccess();
    }
    int stack_size() const { return model::editing().operation_stack.size; }
    int history_pages() const { return model::editing().main_pages.count; }
};

}  // namespace kelvra::testing
