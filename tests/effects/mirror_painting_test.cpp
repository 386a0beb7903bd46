// Mirror painting as the user does it: a mirror switched with its key, then a tool's stroke on the
// picture, and the page and the screen read back.
#include "effects/mirror_painting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/mode_switching.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/keyboard_shortcuts.h"
#include "settings/settings.h"
#include "platform/platform.h"
#include "support/mouse_script.h"
#include "support/screen_reading.h"
#include "tools/operation_fixture.h"

namespace kelvra::effects {
namespace {

using tools::joined;
using tools::left_click;
using tools::Point;
using tools::PointSet;
using tools::right_click;

constexpr std::uint8_t ink = 15;

class MirrorPaintingTest : public tools::OperationTest {
protected:
    void SetUp() override {
        OperationTest::SetUp();
        testing::install_shipped_keyboard_file(program_folder());
        start();
    }
    // Types the key the shipped keyboard file gives the action.
    void press(const char* action) {
        const platform::KeyCode key = settings::shortcut_key_of(action);
        ASSERT_NE(key, 0u) << action;
        testing::type_with_modifiers(backend(), key);
        run();
    }
    void put_paintbrush_at(Point p) {
        queue_move(p);
        run();
    }
    static PointSet points_of(std::uint8_t colour) {
        const model::EditingState& s = model::editing();
        PointSet points;
        for (int y = 0; y < s.main_height; ++y)
            for (int x = 0; x < s.main_width; ++x)
                if (pixel(x, y) == colour) points.insert({x, y});
        return points;
    }
    static int width() { return model::editing().main_width; }
    static int height() { return model::editing().main_height; }
};

// Every point of `points` that lies inside the drawing limits, and its images across the axes
// whose sums are given (0: that mirror off) wherever they fall in the picture: an image under the
// menu bar or out of the view is painted too, an image of a point the limits keep out is not.
PointSet with_images(const PointSet& points, int sum_x, int sum_y) {
    const display::View& v = display::view();
    const model::EditingState& s = model::editing();
    PointSet all;
    const auto add = [&](Point p) {
        if (p.x >= 0 && p.x < s.main_width && p.y >= 0 && p.y < s.main_height) all.insert(p);
    };
    for (const Point& p : points) {
        if (p.x < v.limit_left || p.x > v.limit_right || p.y < v.limit_top || p.y > v.limit_bottom) continue;
        add(p);
        if (sum_x) add({sum_x - p.x, p.y});
        if (sum_y) add({p.x, sum_y - p.y});
        if (sum_x && sum_y) add({sum_x - p.x, sum_y - p.y});
    }
    return all;
}

// Whether both views, with the cursor taken away, show the page at every screen point above the
// menu bar where they show the picture: the main view left of the separator, the magnifier right
// of it.
::testing::AssertionResult views_show_page() {
    display::hide_cursor_and_preview();
    const display::View& v = display::view();
    const model::EditingState& s = model::editing();
    const auto shown = [&](int sx, int sy, Point p) -> ::testing::AssertionResult {
        if (p.x >= s.main_width || p.y >= s.main_height) return ::testing::AssertionSuccess();
        const int on_screen = platform::frame_buffer_row(sy)[sx],
                  in_page = s.main_pixels[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(s.main_width) +
                                          static_cast<std::size_t>(p.x)];
        if (on_screen == in_page) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "screen " << sx << ", " << sy << " shows " << on_screen
                                             << " for picture point " << p.x << ", " << p.y << " holding " << in_page;
    };
    for (int sy = 0; sy < display::menu_bar().menu_top; ++sy) {
        for (int sx = 0; sx < platform::display().screen_width; ++sx) {
            ::testing::AssertionResult right = ::testing::AssertionSuccess();
            if (sx < display::main_view_width()) right = shown(sx, sy, {sx + v.scroll_x, sy + v.scroll_y});
            else if (v.magnifier_on && sx >= v.magnifier_x)
                right = shown(sx, sy, {(sx - v.magnifier_x) / v.zoom + v.magnifier_scroll_x,
                                       sy / v.zoom + v.magnifier_scroll_y});
            if (!right) return right;
        }
    }
    return ::testing::AssertionSuccess();
}

// What the user paints stays inside the part of the picture the view shows; its images land in
// the whole picture, seen or not, the screen shows them only where a view shows them, and undo
// takes them all away.
TEST_F(MirrorPaintingTest, ImagesLandInTheWholePictureAndShowOnlyWhereAViewShowsThem) {
    struct Case {
        const char* name;
        std::vector<const char*> view_keys;  // typed with the mouse at `view_at` first
        Point view_at;
        const char* mirror;
        int brush_size;  // a square paintbrush, 1: a single pixel
        Point click;     // on the screen
        int sum_x, sum_y;  // 0: that mirror off
    };
    const Case cases[] = {
        {"near the top, its image under the menu bar", {}, {0, 0}, "Vertical mirror", 1, {100, 10}, 0, 479},
        {"scrolled down, near the bottom: its image above the view", {"Scroll Down"}, {0, 0}, "Vertical mirror", 1,
         {100, 430}, 0, 479},
        {"magnifier on: its image right of the separator, out of both views", {"Magnifier mode"}, {100, 200},
         "Horizontal mirror", 1, {20, 100}, 639, 0},
        {"a square stamp whose image is partly under the menu bar", {}, {0, 0}, "Vertical mirror", 5, {100, 44}, 0,
         479},
        {"a square stamp cut by the separator: the image of the part painted", {"Magnifier mode"}, {100, 200},
         "Horizontal mirror", 5, {184, 100}, 639, 0},
    };
    ASSERT_EQ(width(), 640);
    ASSERT_EQ(height(), 480);
    ASSERT_EQ(platform::display().screen_width, 640);
    ASSERT_EQ(platform::display().screen_height, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_drawing_modes();
        put_paintbrush_at(c.view_at);
        for (const char* key : c.view_keys) press(key);
        press(c.mirror);
        click_button(model::freehand_button, left_click);
        model::editing().paintbrush.kind = model::paintbrush_square;
        model::set_paintbrush_size(c.brush_size, c.brush_size);
        const display::View& v = display::view();
        ASSERT_TRUE(c.view_keys.empty() || v.scroll_y > 0 || v.magnifier_on);
        put_paintbrush_at(c.click);
        fill_picture(0);
        const int menu_top = display::menu_bar().menu_top;
        const std::vector<std::uint8_t> menu = testing::screen_rect(0, menu_top, 640, 480 - menu_top);
        const Point at{c.click.x + v.scroll_x, c.click.y + v.scroll_y};
        PointSet stamp;
        for (int dy = -c.brush_size / 2; dy <= c.brush_size / 2; ++dy)
            for (int dx = -c.brush_size / 2; dx <= c.brush_size / 2; ++dx) stamp.insert({at.x + dx, at.y + dy});
        drag({c.click, c.click}, left_click);
        EXPECT_EQ(painted(), with_images(stamp, c.sum_x, c.sum_y));
        EXPECT_EQ(painted().size(), 2 * with_images(stamp, 0, 0).size()) << "every painted point has its image";
        EXPECT_TRUE(views_show_page());
        EXPECT_EQ(testing::screen_rect(0, menu_top, 640, 480 - menu_top), menu) << "the menu bar is untouched";
        click_button(model::undo_button, left_click);
        EXPECT_EQ(painted(), PointSet{}) << "one undo takes the images away too";
        EXPECT_TRUE(views_show_page());
        if (v.magnifier_on) press("Magnifier mode");
        if (v.scroll_y != 0) press("Scroll Up");
        ASSERT_EQ(v.scroll_y, 0);
    }
}

TEST_F(MirrorPaintingTest, EachToolsStrokeLandsAtItsImagesAcrossTheAxesInForce) {
    struct Tool {
        const char* name;
        int button;
        std::vector<Point> path;
        bool in_a_box = false;  // the fill's closed outline, in a colour of its own, drawn first
    };
    // Each tool paints in the top-left part of the picture, left of and above every axis below.
    const Tool tools[] = {
        {"continuous freehand", model::freehand_button, {{20, 20}, {45, 31}, {38, 60}}},
        {"line", model::lines_button, {{12, 70}, {30, 40}, {70, 52}}},
        {"empty rectangle", model::empty_rectangles_button, {{15, 18}, {40, 30}, {61, 47}}},
        {"filled circle", model::filled_circles_button, {{40, 40}, {44, 48}, {49, 45}}},
        {"filled rectangle", model::filled_rectangles_button, {{30, 22}, {52, 37}}},
        {"flood fill inside a box", model::fill_button, {{40, 35}}, true},
    };
    const auto stroke = [this](const Tool& tool) {
        if (tool.in_a_box) {
            model::EditingState& s = model::editing();
            for (int x = 20; x <= 60; ++x) s.main_pixels[20 * s.main_width + x] = s.main_pixels[50 * s.main_width + x] = 5;
            for (int y = 20; y <= 50; ++y) s.main_pixels[y * s.main_width + 20] = s.main_pixels[y * s.main_width + 60] = 5;
            display::hide_cursor_and_preview();
            display::redraw_views();
        }
        click_button(tool.button, left_click);
        drag(tool.path, left_click);
    };
    struct Axes {
        const char* name;
        const char* keys[2];  // the actions typed, with the paintbrush at `at` for those "at paintbrush"
        Point at;
        std::function<int()> sum_x, sum_y;  // 0: that mirror off
    };
    const Axes axes[] = {
        {"no mirror", {nullptr, nullptr}, {0, 0}, [] { return 0; }, [] { return 0; }},
        {"horizontal, centre", {"Horizontal mirror", nullptr}, {0, 0}, [] { return width() - 1; }, [] { return 0; }},
        {"vertical, centre", {"Vertical mirror", nullptr}, {0, 0}, [] { return 0; }, [] { return height() - 1; }},
        {"both, centre", {"Horizontal mirror", "Vertical mirror"}, {0, 0}, [] { return width() - 1; },
         [] { return height() - 1; }},
        {"horizontal through column 90", {"Horizontal mirror at paintbrush", nullptr}, {90, 150}, [] { return 180; },
         [] { return 0; }},
        {"horizontal centre, vertical through row 120", {"Horizontal mirror", "Vertical mirror at paintbrush"},
         {200, 120}, [] { return width() - 1; }, [] { return 240; }},
        {"both through (101, 83)", {"Horizontal mirror at paintbrush", "Vertical mirror at paintbrush"}, {101, 83},
         [] { return 202; }, [] { return 166; }},
    };
    // What each tool paints with no mirror, the table's own reference.
    std::vector<PointSet> plain;
    for (const Tool& tool : tools) {
        fill_picture(0);
        stroke(tool);
        plain.push_back(points_of(ink));
        ASSERT_FALSE(plain.back().empty()) << tool.name;
    }
    for (const Axes& a : axes) {
        for (std::size_t t = 0; t < std::size(tools); ++t) {
            SCOPED_TRACE(std::string(a.name) + ", " + tools[t].name);
            reset_drawing_modes();
            put_paintbrush_at(a.at);
            for (const char* action : a.keys)
                if (action) press(action);
            fill_picture(0);
            stroke(tools[t]);
            EXPECT_EQ(points_of(ink), with_images(plain[t], a.sum_x(), a.sum_y()));
            EXPECT_EQ(painted().size(), points_of(ink).size() + points_of(5).size()) << "nothing but the stroke";
            EXPECT_TRUE(view_shows_page());
        }
    }
}

// Shade with feedback steps a pixel once for each time it is painted.
TEST_F(MirrorPaintingTest, APointOnTheAxisOrSharedByItsImagesIsPaintedOncePerStamp) {
    settings::settings().fx_feedback = 1;
    DrawingModes& m = drawing_modes();
    for (int i = 0; i < 255; ++i) m.shade_forward[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    m.shade_on = true;
    m.colour_effect = ColourEffect::shade;
    put_paintbrush_at({100, 60});
    press("Horizontal mirror at paintbrush");
    press("Vertical mirror at paintbrush");
    click_button(model::freehand_button, left_click);
    fill_picture(0);
    // Down the vertical axis: every point is its own horizontal image.
    drag({{100, 10}, {100, 30}}, left_click);
    PointSet column = tools::line_points({100, 10}, {100, 30});
    EXPECT_EQ(painted(), with_images(column, 0, 120));
    for (const Point& p : painted()) EXPECT_EQ(pixel(p.x, p.y), 1) << p.x << ", " << p.y;
    // The centre of both axes: all four images are one point.
    fill_picture(0);
    drag({{100, 60}, {100, 60}}, left_click);
    EXPECT_EQ(painted(), (PointSet{{100, 60}}));
    EXPECT_EQ(pixel(100, 60), 1);
    // A 3 x 3 square across the vertical axis overlaps its image in two columns of three.
    model::editing().paintbrush.kind = model::paintbrush_square;
    model::set_paintbrush_size(3, 3);
    fill_picture(0);
    drag({{99, 20}, {99, 20}}, left_click);
    for (int y = 19; y <= 21; ++y)
        for (int x = 98; x <= 102; ++x) EXPECT_EQ(pixel(x, y), 1) << x << ", " << y;
    EXPECT_EQ(painted().size(), 2u * 15u) << "the square, its image and the two below the other axis";
    // A filled rectangle across the vertical axis covers its own image: each point once.
    click_button(model::filled_rectangles_button, left_click);
    fill_picture(0);
    drag({{95, 20}, {103, 24}}, left_click);
    for (int y = 20; y <= 24; ++y)
        for (int x = 95; x <= 105; ++x) EXPECT_EQ(pixel(x, y), 1) << x << ", " << y;
    EXPECT_EQ(painted().size(), 2u * 11u * 5u);
}

TEST_F(MirrorPaintingTest, TheBrushLandsFlippedAtItsImages) {
    model::EditingState& s = model::editing();
    // The brush 1 2 3 / 4 0 0 (0, the back colour, is transparent) with its handle at its top left.
    s.brush.pixels = std::make_unique<std::uint8_t[]>(6);
    const std::uint8_t cells[] = {1, 2, 3, 4, 0, 0};
    std::copy(std::begin(cells), std::end(cells), s.brush.pixels.get());
    s.brush.width = 3;
    s.brush.height = 2;
    s.brush.handle_x = s.brush.handle_y = 0;
    s.back_colour = 0;
    s.paintbrush.kind = model::paintbrush_colour_brush;
    press("Horizontal mirror");
    put_paintbrush_at({60, 100});
    press("Vertical mirror at paintbrush");
    click_button(model::freehand_button, left_click);
    s.paintbrush.kind = model::paintbrush_colour_brush;
    fill_picture(0);
    drag({{10, 20}, {10, 20}}, left_click);
    const int right = width() - 1, bottom = 200;  // the vertical axis through row 100
    const auto row = [](int x, int y, int n) {
        std::vector<int> values;
        for (int i = 0; i < n; ++i) values.push_back(pixel(x + i, y));
        return values;
    };
    EXPECT_EQ(row(10, 20, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row(10, 21, 3), (std::vector<int>{4, 0, 0}));
    EXPECT_EQ(row(right - 12, 20, 3), (std::vector<int>{3, 2, 1})) << "left to right";
    EXPECT_EQ(row(right - 12, 21, 3), (std::vector<int>{0, 0, 4}));
    EXPECT_EQ(row(10, bottom - 21, 3), (std::vector<int>{4, 0, 0})) << "top to bottom";
    EXPECT_EQ(row(10, bottom - 20, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row(right - 12, bottom - 21, 3), (std::vector<int>{0, 0, 4})) << "both";
    EXPECT_EQ(row(right - 12, bottom - 20, 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(painted().size(), 16u);
    EXPECT_TRUE(view_shows_page());
}

TEST_F(MirrorPaintingTest, TheDrawingModesActOnEachImageAtItsOwnPlace) {
    struct Case {
        const char* name;
        std::function<void(DrawingModes&)> setup;
        std::uint8_t left_before, right_before;  // the picture left and right of the centre line
        std::uint8_t left_after, right_after;    // at (100, 50) and at its image
    };
    const Case cases[] = {
        {"shade", [](DrawingModes& m) {
             m.shade_forward[20] = 21;
             m.shade_forward[30] = 31;
             m.shade_on = true;
             m.colour_effect = ColourEffect::shade;
         }, 20, 30, 21, 31},
        {"stencil keeps colour 20 from paint", [](DrawingModes& m) {
             m.stencil_table[20] = 1;
             m.stencil_on = true;
         }, 20, 30, 20, ink},
        // Column 100 is open, column 539 closed.
        {"sieve", [](DrawingModes& m) {
             m.sieve.width = 2;
             m.sieve.height = 1;
             m.sieve.cells[0] = 1;                  // column 0
             m.sieve.cells[sieve_size] = 0;         // column 1
             m.sieve_on = true;
         }, 20, 20, ink, 20},
        // The brush 7 8 repeats from column 0: column 100 takes 7, column 539 takes 8.
        {"tiling", [](DrawingModes& m) {
             model::Brush& b = model::editing().brush;
             b.pixels = std::make_unique<std::uint8_t[]>(2);
             b.pixels[0] = 7;
             b.pixels[1] = 8;
             b.width = 2;
             b.height = 1;
             set_colour_effect(m, ColourMode::tiling, true);
         }, 20, 20, 7, 8},
        {"mask of the spare page", [](DrawingModes& m) {
             m.mask_table[5] = 1;
             m.mask_on = true;
             const model::EditingState& s = model::editing();
             s.spare_pixels[50 * s.spare_width + s.main_width - 1 - 100] = 5;
         }, 20, 20, ink, 20},
    };
    settings::settings().fx_feedback = 0;
    click_button(model::freehand_button, left_click);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_drawing_modes();
        c.setup(drawing_modes());
        press("Horizontal mirror");
        const model::EditingState& s = model::editing();
        for (int y = 0; y < s.main_height; ++y)
            for (int x = 0; x < s.main_width; ++x)
                s.main_pixels[y * s.main_width + x] = x < s.main_width / 2 ? c.left_before : c.right_before;
        drag({{100, 50}, {100, 50}}, left_click);
        EXPECT_EQ(pixel(100, 50), c.left_after);
        EXPECT_EQ(pixel(width() - 1 - 100, 50), c.right_after);
        std::fill_n(s.spare_pixels, s.spare_width * s.spare_height, 0);
    }
}

// Smear drags what lies under each image along that image's own stroke.
TEST_F(MirrorPaintingTest, SmearDragsThePixelsUnderEachImageAlongItsOwnStroke) {
    settings::settings().fx_feedback = 0;
    fill_picture(20);
    model::EditingState& s = model::editing();
    const int right = width() - 1;
    s.main_pixels[50 * s.main_width + 20] = 40;
    s.main_pixels[50 * s.main_width + right - 20] = 41;
    display::hide_cursor_and_preview();
    display::redraw_views();
    press("Smear mode");
    press("Horizontal mirror");
    click_button(model::freehand_button, left_click);
    drag({{10, 50}, {30, 50}}, left_click);
    EXPECT_EQ(pixel(21, 50), 40);
    EXPECT_EQ(pixel(right - 21, 50), 41);
    EXPECT_EQ(painted(20), (PointSet{{21, 50}, {right - 21, 50}}));
    EXPECT_TRUE(view_shows_page());
}

TEST_F(MirrorPaintingTest, OneUndoTakesTheWholeMirroredStrokeAway) {
    fill_picture(3);
    press("Horizontal mirror");
    put_paintbrush_at({100, 150});
    press("Vertical mirror at paintbrush");
    click_button(model::freehand_button, left_click);
    drag({{20, 20}, {60, 35}, {70, 80}}, left_click);
    EXPECT_EQ(points_of(ink).size(), 4 * (tools::joined({tools::line_points({20, 20}, {60, 35}),
                                                         tools::line_points({60, 35}, {70, 80})})
                                              .size()));
    click_button(model::undo_button, left_click);
    EXPECT_TRUE(points_of(ink).empty());
    EXPECT_EQ(points_of(3).size(), static_cast<std::size_t>(width() * height()));
    EXPECT_TRUE(view_shows_page());
}

TEST_F(MirrorPaintingTest, TheSwitchesShowOnTheDrawingModesButtonAndTheirKeysTurnThemOff) {
    // The top edge of the drawing modes button: dark while it shows pressed.
    const auto button_pressed = [this] {
        return screen(124, display::menu_bar().menu_top + 1) == colour::menu_colours().menu_dark;
    };
    press("Horizontal mirror");
    EXPECT_TRUE(drawing_modes().mirror_horizontal_on);
    EXPECT_TRUE(button_pressed());
    press("Horizontal mirror");
    EXPECT_FALSE(drawing_modes().mirror_horizontal_on);
    EXPECT_FALSE(button_pressed());
    // Through the paintbrush, then the plain key: off, and on again about the centre line.
    put_paintbrush_at({90, 40});
    press("Vertical mirror at paintbrush");
    EXPECT_EQ(mirror_sum_y(drawing_modes(), height()), 80);
    press("Vertical mirror");
    EXPECT_FALSE(drawing_modes().mirror_vertical_on);
    press("Vertical mirror");
    EXPECT_EQ(mirror_sum_y(drawing_modes(), height()), height() - 1);
}

TEST_F(MirrorPaintingTest, TheViewMarksEachAxisWithDotsInTheMenuColoursThatNeverReachThePicture) {
    const auto& c = colour::menu_colours();
    fill_picture(3);
    put_paintbrush_at({300, 200});
    press("Horizontal mirror");  // the axis between columns 319 and 320 of the 640 x 480 picture
    put_paintbrush_at({50, 60});
    press("Vertical mirror at paintbrush");  // the axis along row 60
    ASSERT_EQ(width(), 640);
    ASSERT_TRUE(display::cursor().shown);
    for (int x : {319, 320}) {
        EXPECT_EQ(screen(x, 0), c.menu_white);
        EXPECT_EQ(screen(x, 1), 3) << "a gap between the dots";
        EXPECT_EQ(screen(x, 2), c.menu_black);
        EXPECT_EQ(screen(x, 200), c.menu_white);
    }
    EXPECT_EQ(screen(318, 0), 3);
    EXPECT_EQ(screen(0, 60), c.menu_white);
    EXPECT_EQ(screen(1, 60), 3);
    EXPECT_EQ(screen(2, 60), c.menu_black);
    EXPECT_EQ(screen(200, 61), 3);
    EXPECT_EQ(points_of(3).size(), static_cast<std::size_t>(width() * height())) << "the picture is untouched";
    EXPECT_TRUE(view_shows_page()) << "hidden with the cursor";
    // Switched off, the marks go and the view shows the picture even with the cursor shown.
    display::show_cursor();
    press("Horizontal mirror");
    press("Vertical mirror");
    ASSERT_TRUE(display::cursor().shown);
    EXPECT_EQ(screen(319, 0), 3);
    EXPECT_EQ(screen(0, 60), 3);
}

// Near the top, so that the images across the horizontal centre line lie under the menu bar.
TEST_F(MirrorPaintingTest, PixelPerfectFreehandGivesTheCornersOfTheImagesBackToo) {
    fill_picture(3);
    press("Horizontal mirror");
    press("Vertical mirror");
    press("Pixel-perfect freehand drawing");
    std::vector<Point> staircase{{100, 10}};  // ten one-pixel steps, right then down
    for (int i = 0; i < 10; ++i) {
        staircase.push_back({101 + i, 10 + i});
        staircase.push_back({101 + i, 11 + i});
    }
    drag(staircase, left_click);
    PointSet diagonal;
    for (int i = 0; i <= 10; ++i) diagonal.insert({100 + i, 10 + i});
    EXPECT_EQ(points_of(ink), with_images(diagonal, width() - 1, height() - 1));
    EXPECT_EQ(points_of(3).size(), static_cast<std::size_t>(width() * height()) - 4 * diagonal.size());
    EXPECT_TRUE(view_shows_page());
}

// Whether drawing the views again changes nothing above the menu bar, the magnifier included.
::testing::AssertionResult views_show_picture() {
    display::hide_cursor_and_preview();
    const int width = platform::display().screen_width;
    const std::vector<std::uint8_t> shown = testing::screen_rect(0, 0, width, display::menu_bar().menu_top);
    display::redraw_views();
    const std::vector<std::uint8_t> picture = testing::screen_rect(0, 0, width, display::menu_bar().menu_top);
    for (std::size_t n = 0; n < shown.size(); ++n)
        if (shown[n] != picture[n])
            return ::testing::AssertionFailure() << "the screen shows " << int{shown[n]} << " at " << n % width << ", "
                                                 << n / width << " where the picture gives " << int{picture[n]};
    return ::testing::AssertionSuccess();
}

TEST_F(MirrorPaintingTest, AnOutlineInvertedOverAnAxisDotLeavesTheMagnifierAsItWas) {
    fill_picture(3);
    display::magnifier_on_at(100, 100);
    const display::View& v = display::view();
    // A point of the magnified area on an even screen row, where the axis through it has a dot.
    const Point on_axis{v.magnifier_scroll_x + 4, v.magnifier_scroll_y + 4};
    ASSERT_EQ((on_axis.y - v.scroll_y) % 2, 0);
    put_paintbrush_at(on_axis);
    press("Horizontal mirror at paintbrush");
    press("Rotate by any angle");  // the cursor becomes the brush's outline, over the paintbrush point
    ASSERT_TRUE(display::cursor().shown);
    ASSERT_EQ(display::cursor().look, display::CursorLook::brush_outline);
    EXPECT_TRUE(views_show_picture());
}

}  // namespace
}  // namespace kelvra::effects
