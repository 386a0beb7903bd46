// The program through the headless backend as a user paints with it: clicks on menu buttons,
// drags on the picture, and the page and screen read back.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "drawing/lines.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/program_fixture.h"

namespace kelvra::tools {

inline constexpr platform::MouseButton left_click = platform::MouseButton::left;
inline constexpr platform::MouseButton right_click = platform::MouseButton::right;

struct Point {
    int x, y;
    friend auto operator<=>(const Point&, const Point&) = default;
};
using PointSet = std::set<Point>;

// The points of draw_line from a to b, both ends included.
inline PointSet line_points(Point a, Point b) {
    PointSet points{a};
    drawing::draw_line(a.x, a.y, b.x, b.y, 0, [&](int x, int y, std::uint8_t) { points.insert({x, y}); });
    return points;
}

inline PointSet joined(std::initializer_list<PointSet> sets) {
    PointSet all;
    for (const PointSet& s : sets) all.insert(s.begin(), s.end());
    return all;
}

class OperationTest : public testing::ProgramTest {
protected:
    // A click in the middle of a rectangular menu button.
    void queue_button(int n, platform::MouseButton mouse_button) {
        const model::MenuButton& b = model::menu_buttons()[static_cast<std::size_t>(n)];
        queue_click(b.x + b.width_m1 / 2, display::menu_bar().menu_top + b.y + b.height_m1 / 2, mouse_button);
    }
    void queue_click(int x, int y, platform::MouseButton mouse_button) { testing::click_at(backend(), {x, y}, mouse_button); }
    void queue_move(Point p) {
        backend().move_mouse(p.x, p.y);
        backend().end_batch();
    }
    // Press at the first point, move through the others with the button held, release at the last.
    void queue_drag(std::initializer_list<Point> path, platform::MouseButton mouse_button) {
        queue_drag(std::vector<Point>(path), mouse_button);
    }
    void queue_drag(const std::vector<Point>& path, platform::MouseButton mouse_button) {
        queue_move(path.front());
        backend().press_button(mouse_button);
        backend().end_batch();
        for (std::size_t i = 1; i < path.size(); ++i) queue_move(path[i]);
        backend().release_button(mouse_button);
        backend().end_batch();
    }
    void queue_check(std::function<void()> check) {
        backend().queue_call(std::move(check));
        backend().end_batch();
    }
    void click_button(int n, platform::MouseButton mouse_button) {
        queue_button(n, mouse_button);
        run();
    }
    void drag(std::initializer_list<Point> path, platform::MouseButton mouse_button) {
        queue_drag(path, mouse_button);
        run();
    }
    void drag(const std::vector<Point>& path, platform::MouseButton mouse_button) {
        queue_drag(path, mouse_button);
        run();
    }

    static std::uint8_t pixel(int x, int y) {
        const model::EditingState& s = model::editing();
        return s.main_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.main_width) +
                             static_cast<std::size_t>(x)];
    }
    static void fill_picture(std::uint8_t colour) {
        const model::EditingState& s = model::editing();
        std::fill_n(s.main_pixels, static_cast<std::size_t>(s.main_width) * static_cast<std::size_t>(s.main_height),
                    colour);
        display::hide_cursor_and_preview();
        display::redraw_views();
    }
    // The points of the page that do not hold `background`.
    static PointSet painted(std::uint8_t background = 0) {
        const model::EditingState& s = model::editing();
        PointSet points;
        for (int y = 0; y < s.main_height; ++y)
            for (int x = 0; x < s.main_width; ++x)
                if (pixel(x, y) != background) points.insert({x, y});
        return points;
    }
    // Whether the main view, with the cursor taken away, shows the page at every point above the
    // menu bar, so that no preview is left anywhere.
    ::testing::AssertionResult view_shows_page() const {
        display::hide_cursor_and_preview();
        const model::EditingState& s = model::editing();
        for (int y = 0; y < display::menu_bar().menu_top && y < s.main_height; ++y)
            for (int x = 0; x < s.main_width && x < platform::display().screen_width; ++x)
                if (screen(x, y) != pixel(x, y))
                    return ::testing::AssertionFailure() << "the screen shows " << int{screen(x, y)} << " at " << x
                                                         << ", " << y << " where the page holds " << int{pixel(x, y)};
        return ::testing::AssertionSuccess();
    }
};

}  // namespace kelvra::tools
