/*
 * Draws the cursor and the paintbrush preview over a patterned picture and compares the whole
 * frame buffer with an expected one. A typical test sets a shape, a paintbrush and a mouse
 * position, copies the frame, calls show_cursor(), compares, calls hide_cursor_and_preview() and
 * expects the copy back. Expected frames come from hand-made pixel lists or from with_sprite() and
 * with_paintbrush(), which work out the pixels on their own. Editing state, settings and view are
 * global, so a test first sets the fields it relies on. The last two tests play a script of events
 * through the main loop instead.
 */
#include "display/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "colour/menu_colours.h"
#include "display/menu_bar.h"
#include "display/paintbrush_preview.h"
#include "display/skin.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "support/program_fixture.h"
#include "support/screen_reading.h"
#include "tools/operation_engine.h"

namespace kelvra::display {
namespace {

// Values run from 1 to 251. One step right adds 3 and one step down adds 7, so pixels put back in
// the wrong place show up: (0, 0) is 1, (1, 0) is 4, (0, 1) is 8, and (84, 0) wraps to 252 % 251 +
// 1 = 2.
std::uint8_t pattern(int x, int y) { return static_cast<std::uint8_t>((3 * x + 7 * y) % 251 + 1); }

std::vector<std::uint8_t> frame() {
    // A copy, so later drawing leaves it unchanged. It takes the frame buffer as rows of
    // screen_width bytes without gaps, and the tests index it as y * screen_width() + x.
    const platform::Display& d = platform::display();
    return {d.frame_buffer, d.frame_buffer + static_cast<std::size_t>(d.screen_width) * d.screen_height};
}

int screen_width() { return platform::display().screen_width; }
int top() { return menu_bar().menu_top; }

// The first screen pixel where two frames differ, for the failure message.
std::string first_difference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& wanted) {
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != wanted[i])
            return "screen " + std::to_string(static_cast<int>(i) % screen_width()) + ", " +
                   std::to_string(static_cast<int>(i) / screen_width()) + " is " + std::to_string(got[i]) +
                   " instead of " + std::to_string(wanted[i]);
    return "no difference";
}

// Both arguments are evaluated again when the comparison fails, so an argument like frame() must
// give the same result twice. The message names the first wrong pixel, which EXPECT_EQ on vectors
// this long would not pick out.
#define EXPECT_FRAME(got, wanted) EXPECT_TRUE((got) == (wanted)) << first_difference(got, wanted)

class CursorTest : public testing::ProgramTest {
protected:
    // The program with a patterned picture on screen and its cursor taken away, as code between
    // two polls sees it.
    void start_with_picture(int width = 640, int height = 480) {
        start();
        // The cursor comes off before the picture changes; hiding it afterwards would put old
        // pixels back over the new picture.
        hide_cursor_and_preview();
        use_picture(width, height);
    }
    static void use_picture(int width, int height) {
        model::EditingState& s = model::editing();
        // A new page is made only for a new size; otherwise the pixels are just written again. A
        // failed ASSERT leaves this function but not the test that called it.
        if (width != s.main_width || height != s.main_height) {
            ASSERT_TRUE(pages::new_main_page(true, width, height));
            reset_view_for_new_picture();
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) s.main_pixels[static_cast<std::size_t>(y) * width + x] = pattern(x, y);
        redraw_views();
    }
    static void put_mouse(int x, int y, platform::MouseButtons buttons = {}) {
        // Sets position and buttons directly, without events. update_paintbrush_position() must
        // follow, as it turns the screen point into the picture point where the preview is drawn.
        platform::set_mouse_position(x, y);
        platform::input().mouse_buttons = buttons;
        update_paintbrush_position();
    }
    static void magnify_at(int x, int y) {
        // The scroll position is stored first because turning the magnifier on can move the main
        // view: at (120, 100) in a picture 240 pixels wide its left limit becomes 27.
        view().saved_scroll_x = view().scroll_x;
        view().saved_scroll_y = view().scroll_y;
        magnifier_on_at(x, y);
    }
    static void use_paintbrush(std::uint8_t kind, int width, int height) {
        model::editing().paintbrush.kind = kind;
        model::set_paintbrush_size(width, height);
    }
    // A 5 x 3 brush with its handle in the middle and a transparent (back colour) corner.
    static void use_brush() {
        model::Brush& b = model::editing().brush;
        b.width = 5;
        b.height = 3;
        b.handle_x = 2;
        b.handle_y = 1;
        b.pixels.reset(new std::uint8_t[15]);
        // The pixels are 200 to 214, row by row, so a misplaced one is noticed. The corner takes
        // the back colour of this moment; changing that colour later would make the corner opaque.
        for (int i = 0; i < 15; ++i) b.pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(200 + i);
        b.pixels[0] = model::editing().back_colour;
    }
    // Where a sprite would be drawn: `before` with the sprite's opaque pixels at the mouse.
    static std::vector<std::uint8_t> with_sprite(std::vector<std::uint8_t> before, int sprite, int mx, int my) {
        const Skin& k = skin();
        const int left = mx - k.cursor_hot_x[static_cast<std::size_t>(sprite)];
        const int up = my - k.cursor_hot_y[static_cast<std::size_t>(sprite)];
        for (int row = 0; row < cursor_size; ++row) {
            for (int column = 0; column < cursor_size; ++column) {
                const int x = left + column, y = up + row;
                // Sprites lie one below the other in a strip cursor_size wide, so sprite 2 begins
                // at row 2 * cursor_size.
                const std::uint8_t p =
                    k.cursors[static_cast<std::size_t>((sprite * cursor_size + row) * cursor_size + column)];
                // Pixels beyond an edge are dropped. Written anyway, a column left of 0 would
                // appear at the end of the row above, as the frame is one run of bytes.
                if (x >= 0 && y >= 0 && x < screen_width() && y < platform::display().screen_height &&
                    p != colour::menu_colours().menu_transparent)
                    before[static_cast<std::size_t>(y) * screen_width() + x] = p;
            }
        }
        return before;
    }
};

struct Look {
    int shape;
    int aspect;
    const char* name;
    bool rotating = false;
};

// cursor_aspect is varied for shapes 1 and 2 alone, where it chooses between solid, inverted and
// thin; the other shapes use 1.
constexpr Look looks[] = {
    {0, 1, "arrow"},          {1, 0, "solid cross"},     {1, 1, "inverted cross"},
    {1, 2, "thin cross"},     {2, 0, "solid target"},    {2, 1, "inverted target"},
    {2, 2, "thin target"},    {3, 1, "busy"},            {4, 1, "adjust picture"},
    {5, 1, "separator"},      {8, 1, "view lines"},      {9, 1, "magnifier frame"},
    {10, 1, "brush outline"}, {6, 1, "brush outline 6"}, {10, 1, "turned brush outline", true},
};

struct Kind {
    std::uint8_t kind;
    const char* name;
};

constexpr Kind kinds[] = {
    {model::paintbrush_disc, "disc"},
    {model::paintbrush_point, "point"},
    {model::paintbrush_colour_brush, "brush"},
    {model::paintbrush_monochrome_brush, "mono brush"},
};

struct Spot {
    int x, y;  // a y of -1 means the row above the menu bar, -2 a row inside it
    const char* name;
};

// The row of the menu bar is known only once the program runs, so the table holds -1 and -2 and
// the test works out the rows: with menu_top at 436 they are 435 and 456.
constexpr Spot spots[] = {
    {0, 0, "top-left corner"},         {639, 0, "top-right corner"},      {0, -1, "bottom-left corner"},
    {639, -1, "bottom-right corner"},  {320, 0, "top edge"},              {0, 200, "left edge"},
    {639, 200, "right edge"},          {320, -1, "bottom edge"},          {300, 200, "middle"},
    {3, 4, "near the top-left"},       {320, -2, "over the menu bar"},    {639, 479, "screen's last pixel"},
    {189, 100, "separator"},           {500, 100, "magnifier"},           {636, -1, "magnifier's corner"},
};

TEST_F(CursorTest, ShowingThenHidingLeavesTheScreenAsItWasForEveryShapeAndPlace) {
    start_with_picture();
    use_brush();
    for (const bool magnified : {false, true}) {
        if (magnified) magnify_at(300, 200);
        for (const Look& look : looks) {
            for (const Kind& kind : kinds) {
                // The preview goes with shapes 1 and 2 only, so the other nine looks need just one
                // kind. That makes 6 * 4 + 9 = 33 combinations at 15 spots, done without and then
                // with the magnifier.
                if (look.shape != 1 && look.shape != 2 && kind.kind != model::paintbrush_disc) continue;
                for (const Spot& spot : spots) {
                    SCOPED_TRACE(std::string(look.name) + ", " + kind.name + ", " + spot.name +
                                 (magnified ? ", magnifier on" : ""));
                    model::editing().cursor_shape = static_cast<std::uint8_t>(look.shape);
                    settings::settings().cursor_aspect = look.aspect;
                    model::editing().rotation_in_progress = look.rotating;
                    model::editing().rotation_centre_x = 300;
                    model::editing().rotation_centre_y = 200;
                    use_paintbrush(kind.kind, 7, 7);
                    put_mouse(spot.x, spot.y == -1 ? top() - 1 : spot.y == -2 ? top() + 20 : spot.y);
                    const std::vector<std::uint8_t> before = frame();
                    show_cursor();
                    // An outline hanging off the picture at a corner may leave nothing visible.
                    const bool outline = look.shape == 6 || look.shape == 10;
                    // Hiding would pass trivially if showing had drawn nothing, so a change is
                    // required first.
                    EXPECT_TRUE(outline || frame() != before) << "nothing was drawn";
                    hide_cursor_and_preview();
                    EXPECT_FRAME(frame(), before);
                }
            }
        }
    }
}

TEST_F(CursorTest, ASpriteAtTheScreensEdgeIsCutAndHidingRestoresOnlyWhatWasDrawn) {
    start_with_picture();
    struct Case {
        int shape, aspect, sprite, x, y;
        const char* name;
    };
    const Case cases[] = {
        {1, 0, 1, 2, 3, "cross at the top-left"},
        {1, 0, 1, 0, 300, "cross at the left edge"},
        {2, 2, 7, 320, 1, "thin target at the top edge"},
        {0, 1, 0, 632, 474, "arrow at the bottom-right"},
        {0, 1, 0, 639, 100, "arrow at the right edge"},
        {3, 1, 3, 0, 0, "busy at the top-left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::editing().cursor_shape = static_cast<std::uint8_t>(c.shape);
        settings::settings().cursor_aspect = c.aspect;
        put_mouse(c.x, c.y);
        const std::vector<std::uint8_t> before = frame();
        // Only the sprite may change the frame here, so the preview is switched off until the case
        // is done.
        model::editing().hide_paintbrush_preview = true;
        show_cursor();
        EXPECT_FRAME(frame(), with_sprite(before, c.sprite, c.x, c.y));
        hide_cursor_and_preview();
        EXPECT_FRAME(frame(), before);
        model::editing().hide_paintbrush_preview = false;
    }
}

TEST_F(CursorTest, OverTheMenuBarAndTheSeparatorTheCursorIsTheArrowExceptWhenBusy) {
    start_with_picture();
    magnify_at(300, 200);
    const View& v = view();
    struct Case {
        int shape, x, y;
        bool dialog;
        int drawn;
    };
    // The points sit on the borders: top() is already menu bar and top() - 1 still view,
    // magnifier_x - 1 still separator and magnifier_x already magnifier. Shape 3 is kept in both
    // places, and shape 5 is kept over the separator while a dialog is active.
    const Case cases[] = {
        {1, 100, top() + 10, false, 0}, {2, 100, top() + 10, false, 0}, {8, 100, top(), false, 0},
        {9, 600, 479, false, 0},        {10, 100, top() + 10, false, 0}, {1, v.separator_x, 100, false, 0},
        {8, v.magnifier_x - 1, 100, false, 0}, {3, 100, top() + 10, false, 3}, {3, v.separator_x, 100, false, 3},
        {1, 100, top() - 1, false, 1},  {1, v.magnifier_x, 100, false, 1}, {5, v.separator_x, 100, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        model::editing().cursor_shape = static_cast<std::uint8_t>(c.shape);
        menu_bar().dialog_active = c.dialog;
        put_mouse(c.x, c.y);
        EXPECT_EQ(effective_cursor_shape(), c.drawn);
    }
    menu_bar().dialog_active = false;
    // During a drawing operation the arrow itself is drawn, without any paintbrush preview.
    model::editing().cursor_shape = 1;
    put_mouse(100, top() + 10);
    const std::vector<std::uint8_t> before = frame();
    show_cursor();
    EXPECT_FRAME(frame(), with_sprite(before, 0, 100, top() + 10));
    hide_cursor_and_preview();
}

// Pixels the inverted cross and target change, by hand.
struct InvertedCase {
    int shape, x, y;
    std::vector<std::pair<int, int>> pixels;  // a y of -1 - n means row menu_top - 1 - n
};

TEST_F(CursorTest, TheInvertedCrossAndTargetChangeOnlyTheirArmPixelsOnTheScreen) {
    start_with_picture();
    settings::settings().cursor_aspect = 1;
    model::editing().hide_paintbrush_preview = true;
    // The cross's arms cover distances 3 to 6 from the mouse, so at (2, 2) only the right and
    // lower arms, 5 to 8, are on the screen. The target's arms cover 3 to 5, each closed by a bar
    // three pixels wide at distance 6: above (10, 10) that is rows 5 to 7 and then columns 9 to 11
    // of row 4.
    const InvertedCase cases[] = {
        {1, 2, 2, {{5, 2}, {6, 2}, {7, 2}, {8, 2}, {2, 5}, {2, 6}, {2, 7}, {2, 8}}},
        {2, 10, 10, {{10, 5}, {10, 6}, {10, 7}, {10, 13}, {10, 14}, {10, 15}, {5, 10},  {6, 10},
                     {7, 10}, {13, 10}, {14, 10}, {15, 10}, {9, 4},  {10, 4},  {11, 4},  {9, 16},
                     {10, 16}, {11, 16}, {4, 9},  {4, 10},  {4, 11},  {16, 9},  {16, 10}, {16, 11}}},
        // At the left edge just above the menu bar the bars lose their ends off the screen.
        {2, 0, -1, {{0, -6}, {0, -5}, {0, -4}, {3, -1}, {4, -1}, {5, -1}, {0, -7}, {1, -7}, {6, -2}, {6, -1}}},
        // The cross's lower arm stops above the menu bar, its right arm at the last column.
        {1, 635, -5, {{629, -5}, {630, -5}, {631, -5}, {632, -5}, {638, -5}, {639, -5}, {635, -11}, {635, -10},
                      {635, -9}, {635, -8}, {635, -2}, {635, -1}}},
    };
    for (const InvertedCase& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        model::editing().cursor_shape = static_cast<std::uint8_t>(c.shape);
        const int my = c.y < 0 ? top() + c.y : c.y;
        put_mouse(c.x, my);
        const std::vector<std::uint8_t> before = frame();
        std::vector<std::uint8_t> wanted = before;
        for (const auto& [x, y] : c.pixels) {
            const std::size_t at = static_cast<std::size_t>(y < 0 ? top() + y : y) * screen_width() + x;
            // The operator ~ works on int, so ~5 gives -6; the cast brings it back to the byte
            // 250.
            wanted[at] = static_cast<std::uint8_t>(~wanted[at]);
        }
        show_cursor();
        EXPECT_FRAME(frame(), wanted);
        hide_cursor_and_preview();
        EXPECT_FRAME(frame(), before);
    }
}

TEST_F(CursorTest, TheBrushOutlineIsInvertedAroundThePaintbrushAndTurnedDuringARotation) {
    start_with_picture();
    model::EditingState& s = model::editing();
    s.brush.width = 5;
    s.brush.height = 4;
    s.cursor_shape = 10;
    struct Case {
        bool rotating;
        int x, y;
        std::vector<std::pair<int, int>> pixels;
        const char* name;
    };
    // The line and the outline each invert their pixels, so a pixel on both is inverted twice and
    // keeps its value. That is why (100, 100) is not in the first list and (202, 198) not in the
    // second. The 5 x 4 outline has 14 pixels; less the shared one and with 3 more for the line,
    // 16 are listed.
    const Case cases[] = {
        // Columns 96 to 100 and rows 99 to 102, and the line from the brush's centre (97, 100),
        // which meets the right side at the paintbrush.
        {false, 100, 100, {{97, 100}, {98, 100}, {99, 100}, {97, 99}, {98, 99}, {99, 99}, {100, 99}, {100, 101},
                           {100, 102}, {96, 102}, {97, 102}, {98, 102}, {99, 102}, {96, 99}, {96, 100}, {96, 101}},
         "still"},
        // Turned by 45 degrees about (200, 200): the corners (199, 200), (201, 197), (204, 199) and
        // (201, 202); the line to the paintbrush crosses a side at (202, 198).
        {true, 210, 190, {{200, 200}, {201, 199}, {203, 197}, {204, 196}, {205, 195}, {206, 194}, {207, 193},
                          {208, 192}, {209, 191}, {210, 190}, {200, 199}, {200, 198}, {201, 197}, {203, 198},
                          {204, 199}, {203, 200}, {202, 201}, {201, 202}, {200, 201}, {199, 200}},
         "turned"},
    };
    // From this centre to the mouse at (210, 190) is 10 right and 10 up, which gives the 45
    // degrees of the turned case.
    s.rotation_centre_x = 200;
    s.rotation_centre_y = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.rotation_in_progress = c.rotating;
        put_mouse(c.x, c.y);
        const std::vector<std::uint8_t> before = frame();
        std::vector<std::uint8_t> wanted = before;
        for (const auto& [x, y] : c.pixels) {
            const std::size_t at = static_cast<std::size_t>(y) * screen_width() + x;
            wanted[at] = static_cast<std::uint8_t>(~wanted[at]);
        }
        show_cursor();
        EXPECT_FRAME(frame(), wanted);
        hide_cursor_and_preview();
        EXPECT_FRAME(frame(), before);
    }
    // Starting another operation ends the rotation.
    tools::start_operation(0);
    EXPECT_FALSE(s.rotation_in_progress);
}

// What a click would paint, as the preview must show it: every picture point the paintbrush
// covers inside the drawing limits, in the main view and as a block in the magnifier.
std::vector<std::uint8_t> with_paintbrush(std::vector<std::uint8_t> screen, int px, int py) {
    const model::EditingState& s = model::editing();
    const View& v = view();
    // Each kind has its own size and handle: a point is one pixel, a brush uses the brush's own
    // values, and the rest use the paintbrush's. The 5 x 3 brush with handle (2, 1) at (120, 100)
    // thus covers columns 118 to 122 and rows 99 to 101.
    const bool brush = s.paintbrush.kind == model::paintbrush_colour_brush ||
                       s.paintbrush.kind == model::paintbrush_monochrome_brush;
    const int w = s.paintbrush.kind == model::paintbrush_point ? 1 : brush ? s.brush.width : s.paintbrush.width;
    const int h = s.paintbrush.kind == model::paintbrush_point ? 1 : brush ? s.brush.height : s.paintbrush.height;
    const int hx = s.paintbrush.kind == model::paintbrush_point ? 0 : brush ? s.brush.handle_x : s.paintbrush.offset_x;
    const int hy = s.paintbrush.kind == model::paintbrush_point ? 0 : brush ? s.brush.handle_y : s.paintbrush.offset_y;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const int x = px - hx + i, y = py - hy + j;
            // Points outside the drawing limits are left out of both views, so this comes before
            // the magnifier's part.
            if (x < v.limit_left || x > v.limit_right || y < v.limit_top || y > v.limit_bottom) continue;
            int colour = s.fore_colour;
            if (brush) {
                // A brush pixel in the back colour is transparent. The monochrome brush uses the
                // brush only as a mask and paints with the fore colour.
                const std::uint8_t b = s.brush.pixels[static_cast<std::size_t>(j * s.brush.width + i)];
                if (b == s.back_colour) continue;
                if (s.paintbrush.kind == model::paintbrush_colour_brush) colour = b;
            } else if (s.paintbrush.kind != model::paintbrush_point &&
                       !s.paintbrush.mask[static_cast<std::size_t>(j * model::paintbrush_capacity + i)]) {
                continue;
            }
            screen[static_cast<std::size_t>(y - v.scroll_y) * screen_width() + (x - v.scroll_x)] =
                static_cast<std::uint8_t>(colour);
            if (!v.magnifier_on || x < v.magnifier_scroll_x || x > v.magnifier_right || y < v.magnifier_scroll_y ||
                y > v.magnifier_bottom)
                continue;
            // One picture point fills a square of zoom pixels a side. With the magnifier starting
            // at picture column 64 and zoom 4, column 120 begins 56 * 4 = 224 pixels right of
            // magnifier_x.
            const int column = v.magnifier_x + (x - v.magnifier_scroll_x) * v.zoom;
            const int row = (y - v.magnifier_scroll_y) * v.zoom;
            // Where zoom does not divide the height, a last block could reach into the menu bar:
            // 436 rows hold 54 and a half blocks of 8.
            for (int r = row; r < std::min(row + v.zoom, top()); ++r)
                for (int c = column; c < column + v.zoom; ++c)
                    screen[static_cast<std::size_t>(r) * screen_width() + c] = static_cast<std::uint8_t>(colour);
        }
    }
    return screen;
}

TEST_F(CursorTest, TheViewLinesCrossThePaintbrushInBothViewsOnlyInsideTheLimits) {
    start_with_picture(300, 200);
    model::editing().cursor_shape = 8;
    // Reads the screen as it is at the call, so it has to be used between showing and hiding.
    auto inverted = [](const std::vector<std::uint8_t>& before, int x, int y) {
        const std::size_t at = static_cast<std::size_t>(y) * screen_width() + x;
        return frame()[at] == static_cast<std::uint8_t>(~before[at]);
    };
    struct Probe {
        int x, y;
        bool inverted;
    };
    struct Case {
        int x, y;
        std::vector<Probe> probes;
        const char* name;
    };
    // With the mouse at y 300, below the 200 rows, the horizontal line is missing and the vertical
    // one stays; at x 400 it is the other way round. Lines run through the whole view, to column
    // 639, even though the picture ends at 299. The crossing pixel is inverted twice and so
    // unchanged.
    const Case plain[] = {
        {100, 150, {{0, 150, true}, {639, 150, true}, {100, 0, true}, {100, 435, true}, {100, 150, false}},
         "inside the picture"},
        {100, 300, {{0, 300, false}, {100, 0, true}, {100, 435, true}}, "below the picture"},
        {400, 100, {{0, 100, true}, {400, 0, false}, {400, 300, false}}, "right of the picture"},
    };
    for (const Case& c : plain) {
        SCOPED_TRACE(c.name);
        put_mouse(c.x, c.y);
        const std::vector<std::uint8_t> before = frame();
        show_cursor();
        for (const Probe& p : c.probes) EXPECT_EQ(inverted(before, p.x, p.y), p.inverted) << p.x << ", " << p.y;
        hide_cursor_and_preview();
    }
    // In the magnifier the lines are bands of zoom pixels, and the block where they cross keeps
    // its colour.
    use_picture(640, 480);
    magnify_at(300, 200);
    const View& v = view();
    const int z = v.zoom;
    // One pixel into the block that lies 10 points right and 20 down from the magnifier's corner;
    // at zoom 4 the bands are rows 80 to 83 and columns 40 to 43 from magnifier_x.
    put_mouse(v.magnifier_x + 10 * z + 1, 20 * z + 1);
    const int px = v.magnifier_scroll_x + 10, py = v.magnifier_scroll_y + 20;
    const std::vector<std::uint8_t> before = frame();
    show_cursor();
    EXPECT_TRUE(inverted(before, px - v.scroll_x, 0));
    EXPECT_TRUE(inverted(before, 0, py - v.scroll_y));
    for (int i = 0; i < z; ++i) {
        EXPECT_TRUE(inverted(before, v.magnifier_x, 20 * z + i));
        EXPECT_TRUE(inverted(before, 639, 20 * z + i));
        EXPECT_TRUE(inverted(before, v.magnifier_x + 10 * z + i, 0));
        EXPECT_TRUE(inverted(before, v.magnifier_x + 10 * z + i, top() - 1));
        EXPECT_FALSE(inverted(before, v.magnifier_x + 10 * z + i, 20 * z + i));
    }
    EXPECT_FALSE(inverted(before, v.magnifier_x + 10 * z - 1, 0));
    EXPECT_FALSE(inverted(before, v.magnifier_x, 20 * z + z));
    hide_cursor_and_preview();
    EXPECT_FRAME(frame(), before);
}

TEST_F(CursorTest, HidingTheCursorLeavesTheArrowTheBusyCursorAndThePreview) {
    start_with_picture();
    model::EditingState& s = model::editing();
    s.hide_cursor = true;
    settings::settings().cursor_aspect = 0;
    use_paintbrush(model::paintbrush_disc, 5, 5);
    struct Case {
        int shape;
        bool sprite;
    };
    // Shapes 0 and 3 are drawn as sprites with the same number, so c.shape can serve as the
    // sprite. Shapes 1 and 2 lose their sprite but keep the preview, and 4 and 5 leave the screen
    // unchanged.
    const Case cases[] = {{0, true}, {3, true}, {1, false}, {2, false}, {4, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape));
        s.cursor_shape = static_cast<std::uint8_t>(c.shape);
        put_mouse(200, 200);
        const std::vector<std::uint8_t> before = frame();
        std::vector<std::uint8_t> wanted = c.shape == 1 || c.shape == 2 ? with_paintbrush(before, 200, 200) : before;
        if (c.sprite) wanted = with_sprite(wanted, c.shape, 200, 200);
        show_cursor();
        EXPECT_FRAME(frame(), wanted);
        hide_cursor_and_preview();
    }
}

TEST_F(CursorTest, ThePreviewShowsWhatAClickWouldPaintInBothViewsInsideTheLimits) {
    // The main view shows columns 27 to 212 of the picture, the magnifier columns 64 to 175 and
    // rows 46 to 154.
    start_with_picture(240, 200);
    use_brush();
    model::editing().hide_cursor = true;  // the preview alone
    model::editing().fore_colour = 9;
    magnify_at(120, 100);
    const View& v = view();
    // The cases are placed by these borders, so other numbers stop the test before it gives
    // misleading failures. The magnifier is centred on (120, 100): 112 columns from 120 - 56 = 64
    // and 109 rows from 100 - 54 = 46.
    ASSERT_EQ(v.limit_left, 27);
    ASSERT_EQ(v.limit_right, 212);
    ASSERT_EQ(v.magnifier_scroll_x, 64);
    ASSERT_EQ(v.magnifier_scroll_y, 46);
    struct Case {
        std::uint8_t kind;
        int x, y;  // picture point
        const char* name;
    };
    // The mono brush at (28, 0) would cover columns 26 to 30 and rows -1 to 1, so column 26 and
    // row -1 are cut. The colour brush at 175 covers 173 to 177, of which the magnifier shows
    // those up to 175 and the main view all.
    const Case cases[] = {
        {model::paintbrush_disc, 120, 100, "disc in both views"},
        {model::paintbrush_square, 212, 199, "square cut at the main view's edge and the picture's bottom"},
        {model::paintbrush_point, 120, 100, "point"},
        {model::paintbrush_point, 40, 180, "point outside the magnifier"},
        {model::paintbrush_colour_brush, 120, 100, "brush in its colours"},
        {model::paintbrush_monochrome_brush, 28, 0, "mono brush cut at the top-left"},
        {model::paintbrush_colour_brush, 175, 100, "brush across the magnifier's right edge"},
        {model::paintbrush_disc, 120, 154, "disc across the magnifier's bottom"},
        {model::paintbrush_disc, 120, 199, "disc across the picture's bottom"},
        {model::paintbrush_disc, 120, 300, "below the picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_paintbrush(c.kind, 7, 7);
        put_mouse(c.x - v.scroll_x, c.y - v.scroll_y);
        const std::vector<std::uint8_t> before = frame();
        show_cursor();
        EXPECT_FRAME(frame(), with_paintbrush(before, c.x, c.y));
        hide_cursor_and_preview();
        EXPECT_FRAME(frame(), before);
    }
    // From inside the magnifier the preview lands on the picture point under the mouse.
    use_paintbrush(model::paintbrush_disc, 5, 5);
    put_mouse(v.magnifier_x + 10 * v.zoom + 1, 20 * v.zoom + 2);
    ASSERT_EQ(model::editing().paintbrush_x, v.magnifier_scroll_x + 10);
    const std::vector<std::uint8_t> before = frame();
    show_cursor();
    EXPECT_FRAME(frame(), with_paintbrush(before, v.magnifier_scroll_x + 10, v.magnifier_scroll_y + 20));
    hide_cursor_and_preview();
    EXPECT_FRAME(frame(), before);
}

TEST_F(CursorTest, NoPreviewIsShownWhileAMouseButtonIsHeld) {
    start_with_picture();
    model::EditingState& s = model::editing();
    s.hide_cursor = true;
    use_paintbrush(model::paintbrush_disc, 9, 9);
    for (const platform::MouseButtons buttons : {platform::MouseButtons(platform::MouseButton::left), platform::MouseButtons(platform::MouseButton::right), platform::MouseButtons(platform::MouseButton::left) | platform::MouseButton::right}) {
        put_mouse(200, 200, buttons);
        const std::vector<std::uint8_t> before = frame();
        show_cursor();
        EXPECT_FRAME(frame(), before);
        hide_cursor_and_preview();
    }
    // A button that goes down while the preview is shown (a wait for a release does that)
    // still lets the hiding take the preview away, and one that comes up shows none.
    put_mouse(200, 200, {});
    const std::vector<std::uint8_t> before = frame();
    show_cursor();
    ASSERT_NE(frame(), before);
    // Written straight to the input state, without put_mouse(), so that only the button changes
    // between showing and hiding. Hiding has to go by what was drawn and not by the buttons as
    // they are now.
    platform::input().mouse_buttons = platform::MouseButton::left;
    hide_cursor_and_preview();
    EXPECT_FRAME(frame(), before);
    show_cursor();
    platform::input().mouse_buttons = {};
    hide_cursor_and_preview();
    EXPECT_FRAME(frame(), before);
}

// The frame of shape 9 without the small cross at the mouse: its bounding box on the screen.
struct Box {
    // Starts inside out, so the first pixel found sets all four sides. With none found the width
    // comes out as -1 - 1048576 + 1 and the size checks fail.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Box frame_box(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, int mx, int my) {
    Box b;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        const int x = static_cast<int>(i) % screen_width(), y = static_cast<int>(i) / screen_width();
        // Frame pixels under the small cross are skipped as well, but the rest of the frame still
        // gives the box: with the mouse at column 10 of the one-row picture, columns 7 to 13 are
        // passed over and the frame's ends still count.
        if ((y == my && std::abs(x - mx) <= 3) || (x == mx && std::abs(y - my) <= 3)) continue;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

TEST_F(CursorTest, TheMagnifierFrameStaysInsideTheVisiblePicture) {
    struct Case {
        int picture_width, picture_height, scroll_x, scroll_y, x, y;
        const char* name;
    };
    // Scrolling by 360 and 364 is the furthest a 1000 x 800 picture goes in a view of 640 x 436.
    const Case cases[] = {
        {640, 480, 0, 0, 320, 200, "middle"},
        {640, 480, 0, 0, 2, 3, "top-left corner"},
        {640, 480, 0, 0, 639, 435, "bottom-right corner"},
        {1000, 800, 200, 100, 639, 435, "scrolled picture's bottom-right"},
        {1000, 800, 360, 364, 100, 100, "scrolled to the picture's end"},
        {100, 60, 0, 0, 90, 50, "picture smaller than the magnifier"},
        {100, 60, 0, 0, 400, 300, "mouse beyond a small picture"},
        {300, 1, 0, 0, 10, 0, "one-row picture"},
    };
    start_with_picture();
    model::editing().cursor_shape = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_picture(c.picture_width, c.picture_height);
        View& v = view();
        v.scroll_x = c.scroll_x;
        v.scroll_y = c.scroll_y;
        // The scroll position was set by hand, so the limits have to be worked out again before
        // the views are drawn and the mouse is placed.
        compute_limits();
        redraw_views();
        put_mouse(c.x, c.y);
        const std::vector<std::uint8_t> before = frame();
        show_cursor();
        const Box b = frame_box(before, frame(), c.x, c.y);
        hide_cursor_and_preview();
        EXPECT_FRAME(frame(), before);
        EXPECT_GE(b.left, 0);
        EXPECT_GE(b.top, 0);
        EXPECT_LE(b.right, v.limit_right - v.scroll_x);
        EXPECT_LE(b.bottom, v.limit_bottom - v.scroll_y);
        // A picture smaller than the magnifier is framed whole: 100 x 60 gives a 100 x 60 frame.
        EXPECT_EQ(b.right - b.left + 1, std::min(v.magnifier_width, c.picture_width));
        EXPECT_EQ(b.bottom - b.top + 1, std::min(v.magnifier_height, c.picture_height));
        // The magnifier then opens on exactly the framed area.
        magnify_at(c.x, c.y);
        // The scroll of the case is used and not v.scroll_x, which turning the magnifier on may
        // have changed.
        EXPECT_EQ(v.magnifier_scroll_x, b.left + c.scroll_x);
        EXPECT_EQ(v.magnifier_scroll_y, b.top + c.scroll_y);
        magnifier_off();
    }
}

// The view area against the picture: what the user sees with nothing left over it.
::testing::AssertionResult view_shows_picture() {
    const model::EditingState& s = model::editing();
    // Compares screen (x, y) with picture (x, y), so it needs an unscrolled view and a picture at
    // least as large as the view. It reads the frame buffer, where the cursor is already taken
    // away, and not the output shown to the user.
    for (int y = 0; y < top(); ++y)
        for (int x = 0; x < screen_width(); ++x)
            if (platform::frame_buffer_row(y)[x] != s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x])
                return ::testing::AssertionFailure() << "screen " << x << ", " << y << " differs from the picture";
    return ::testing::AssertionSuccess();
}

// The checks run in the pump after the one in which the loop last waited: the output shows what
// the loop showed before it waited, and the frame buffer has the cursor taken away.
TEST_F(CursorTest, MovingTheMouseOverThePictureShowsTheCursorAndPreviewThereAndLeavesNothingBehind) {
    start_with_picture();
    settings::settings().cursor_aspect = 1;
    use_paintbrush(model::paintbrush_disc, 3, 3);
    // An operation with the drawing tools' cursor that paints nothing: only the cursor changes the screen.
    tools::start_operation(30);
    const model::EditingState& s = model::editing();
    auto picture_at = [&s](int x, int y) { return s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x]; };
    // Reads the output surface, whose pixels are 0xRRGGBB, so the colour index goes through the
    // palette first.
    auto shows = [this, &s](int x, int y, std::uint8_t index) {
        const platform::RgbColour& c = s.main_palette[index];
        return backend().surface_pixel(x, y) == static_cast<std::uint32_t>((c.r << 16) | (c.g << 8) | c.b);
    };
    // What the user sees at the mouse: the paintbrush in the fore colour and an inverted cross.
    auto check_cursor_at = [&](int x, int y) {
        SCOPED_TRACE("mouse at " + std::to_string(x) + ", " + std::to_string(y));
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (i == 0 || j == 0) {
                    EXPECT_TRUE(shows(x + i, y + j, s.fore_colour)) << i << ", " << j;
                }
        // The arms start at distance 3; the pixel at distance 2 is a gap that must show the
        // picture.
        for (int d = 3; d <= 6; ++d) {
            EXPECT_TRUE(shows(x + d, y, static_cast<std::uint8_t>(~picture_at(x + d, y)))) << d;
            EXPECT_TRUE(shows(x, y - d, static_cast<std::uint8_t>(~picture_at(x, y - d)))) << d;
        }
        EXPECT_TRUE(shows(x + 2, y, picture_at(x + 2, y)));
        EXPECT_TRUE(view_shows_picture());
    };
    backend().move_mouse(100, 100);
    // The first call ends the batch with the move and the second adds an empty one, so the check
    // comes a batch later than the move.
    backend().end_batch();
    backend().end_batch();
    backend().queue_call([&] { check_cursor_at(100, 100); });
    backend().move_mouse(300, 200);
    backend().end_batch();
    backend().end_batch();
    backend().queue_call([&] {
        check_cursor_at(300, 200);
        EXPECT_TRUE(shows(100, 100, picture_at(100, 100)));
        EXPECT_TRUE(shows(100, 97, picture_at(100, 97)));
    });
    // While the button is held the screen under the paintbrush shows the picture itself.
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    backend().move_mouse(310, 205);
    backend().end_batch();
    backend().end_batch();
    backend().queue_call([&] {
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) EXPECT_TRUE(shows(310 + i, 205 + j, picture_at(310 + i, 205 + j)));
    });
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    backend().move_mouse(400, 300);
    backend().end_batch();
    backend().end_batch();
    backend().queue_call([&] { check_cursor_at(400, 300); });
    // The queued checks hold references to the locals above and run in here, before those go out
    // of scope.
    run_until_script_ends();
}

TEST_F(CursorTest, TheSystemPointerIsHiddenWhileTheProgramIsActive) {
    start();
    EXPECT_FALSE(backend().system_pointer_shown);
    // A focus event with 0 takes the focus away and 1 gives it back; the queued call looks at the
    // pointer in between.
    backend().queue({platform::Event::Kind::focus, 0});
    backend().queue_call([this] { EXPECT_TRUE(backend().system_pointer_shown); });
    backend().queue({platform::Event::Kind::focus, 1});
    backend().end_batch();
    run_until_script_ends();
    EXPECT_FALSE(backend().system_pointer_shown);
}

}  // namespace
}  // namespace kelvra::display
