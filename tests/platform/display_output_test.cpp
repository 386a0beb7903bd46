#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "support/temp_directory.h"

namespace kelvra::platform {
namespace {

class DisplayOutputTest : public ::testing::Test {
protected:
    // The size and depth must be set before init_display, which opens the output with them.
    void open(int width, int height, int depth = 32) {
        session.backend().surface_depth = depth;
        display().screen_width = width;
        display().screen_height = height;
        ASSERT_TRUE(init_display(false));
        present_screen();  // the first present shows everything
    }
    // A row is pending while its width is not 0; a full refresh is pending without any row being
    // marked, so both have to be checked.
    bool any_row_pending() const {
        for (const DirtyRow& row : display().dirty_rows)
            if (row.width != 0) return true;
        return display().full_refresh == full_refresh_pending;
    }
    HeadlessSession session;
};

TEST_F(DisplayOutputTest, WholeScreenChangeSetsTheFullRefreshMarkerInsteadOfRows) {
    open(64, 32);
    mark_rows_dirty(0, 0, 64, 32);
    EXPECT_EQ(display().full_refresh, full_refresh_pending);
    for (const DirtyRow& row : display().dirty_rows) EXPECT_EQ(row.width, 0);
}

TEST_F(DisplayOutputTest, RowsOutsideTheScreenAreIgnoredAndPartialChangesMarkWholeRows) {
    open(64, 32);
    // Clipping leaves rows 0 and 1 here, and rows 30 and 31 of the next call. The three columns
    // 10..12 widen to the full row, 0..63.
    mark_rows_dirty(10, -5, 3, 7);   // rows -5..1
    mark_rows_dirty(0, 30, 64, 10);  // rows 30..39
    EXPECT_EQ(display().full_refresh, rows_only);
    for (int y = 0; y < 32; ++y) {
        const bool expected = y <= 1 || y >= 30;
        EXPECT_EQ(display().dirty_rows[y].width, expected ? 64 : 0) << "row " << y;
        if (expected) {
            EXPECT_EQ(display().dirty_rows[y].first_column, 0);
        }
    }
}

TEST_F(DisplayOutputTest, PresentConvertsOnlyDirtyRowsAndLeavesNothingPending) {
    open(16, 8);
    PaletteColours palette{};
    palette[5] = {10, 20, 30};
    palette[6] = {255, 128, 1};
    set_palette(palette);
    // Uses up the full redraw caused by the palette change, so that the next present covers the
    // marked rows alone.
    present_screen();
    frame_buffer_row(3)[2] = 5;
    frame_buffer_row(4)[2] = 6;
    frame_buffer_row(7)[0] = 6;  // changed without being reported: must not reach the output
    mark_rows_dirty(2, 3, 1, 2);
    present_screen();
    const HeadlessBackend& out = session.backend();
    // The colour is packed as red, green, blue: 10, 20, 30 are 0x0A, 0x14, 0x1E.
    EXPECT_EQ(out.surface_pixel(2, 3), 0x0A141Eu);
    EXPECT_EQ(out.surface_pixel(2, 4), 0xFF8001u);
    EXPECT_EQ(out.surface_pixel(0, 7), 0u);
    EXPECT_EQ(out.last_show_first, 3);
    EXPECT_EQ(out.last_show_rows, 2);
    EXPECT_FALSE(any_row_pending());
    const int shows = out.shows;
    present_screen();  // nothing changed: nothing is shown
    EXPECT_EQ(out.shows, shows);
}

// The cursor hidden and shown again at the same place, a status text written again: rows are
// reported changed that show what the output shows already, and showing them again is wasted work.
TEST_F(DisplayOutputTest, OnlyRowsWhosePixelsChangedSinceTheLastPresentAreShown) {
    open(16, 8);
    const HeadlessBackend& out = session.backend();
    const int shows = out.shows;
    mark_rows_dirty(0, 2, 16, 3);
    present_screen();
    EXPECT_EQ(out.shows, shows) << "nothing changed";
    EXPECT_FALSE(any_row_pending());

    frame_buffer_row(3)[5] = 4;
    mark_rows_dirty(0, 2, 16, 3);
    present_screen();
    EXPECT_EQ(out.shows, shows + 1);
    EXPECT_EQ(out.last_show_first, 3);
    EXPECT_EQ(out.last_show_rows, 1);

    frame_buffer_row(3)[5] = 0;  // drawn back: that is a change from what is shown
    mark_rows_dirty(0, 3, 16, 1);
    present_screen();
    EXPECT_EQ(out.shows, shows + 2);
    EXPECT_EQ(out.surface_pixel(5, 3), 0u);

    frame_buffer_row(6)[0] = 4;  // changed and drawn back between two presents
    frame_buffer_row(6)[0] = 0;
    mark_rows_dirty(0, 6, 16, 1);
    present_screen();
    EXPECT_EQ(out.shows, shows + 2);

    mark_rows_dirty(0, 0, 16, 8);  // the whole screen, as after an expose, is always shown
    present_screen();
    EXPECT_EQ(out.shows, shows + 3);
}

TEST_F(DisplayOutputTest, ARowThatCouldNotBeShownIsShownAtTheNextPresent) {
    open(16, 8);
    HeadlessBackend& out = session.backend();
    PaletteColours palette{};
    palette[4] = {1, 2, 3};
    set_palette(palette);
    present_screen();
    out.fail_lock = true;
    frame_buffer_row(5)[1] = 4;
    mark_rows_dirty(0, 5, 16, 1);
    present_screen();
    EXPECT_TRUE(any_row_pending());
    out.fail_lock = false;
    present_screen();
    EXPECT_EQ(out.surface_pixel(1, 5), 0x010203u);
    EXPECT_FALSE(any_row_pending());
}

TEST_F(DisplayOutputTest, ChangingOnePaletteEntryRedrawsTheWholeScreen) {
    open(8, 4);
    frame_buffer_row(2)[3] = 9;
    set_palette_entry(9, 1, 2, 3);
    EXPECT_EQ(display().full_refresh, full_refresh_pending);
    present_screen();
    EXPECT_EQ(session.backend().surface_pixel(3, 2), 0x010203u);
    EXPECT_EQ(session.backend().last_show_rows, 4);
}

TEST_F(DisplayOutputTest, ConversionTablesFollowTheDepthFormats) {
    PaletteColours palette{};
    palette[1] = {0xFF, 0x84, 0x21};
    set_palette(palette);
    // Five bits per channel give 0x7C00 | 0x200 | 4 = 0x7E04. In the 16-bit table green keeps six
    // bits, so the 0x04 of 0x84 survives: 0xF800 | 0x420 | 4 = 0xFC24.
    EXPECT_EQ(display().table15[1], ((0xF8u) << 7) | ((0x80u) << 2) | (0x21u >> 3));
    EXPECT_EQ(display().table16[1], ((0xF8u) << 8) | ((0x84u) << 3) | (0x21u >> 3));
    EXPECT_EQ(display().table32[1], 0xFF8421u);
    EXPECT_EQ(display().hardware_palette[1].flags, 5);
}

TEST_F(DisplayOutputTest, SixteenBitOutputGetsTheLowHalfOfTheTableWord) {
    open(4, 2, 16);
    PaletteColours palette{};
    palette[7] = {0x10, 0x20, 0x30};
    set_palette(palette);
    frame_buffer_row(1)[3] = 7;
    present_screen();
    std::uint16_t pixel = 0;
    // The surface is addressed in bytes: one pitch down to row 1, then three pixels of two bytes.
    // For this colour the value is 0x1000 | 0x100 | 6 = 0x1106.
    std::memcpy(&pixel, session.backend().surface.data() + 1 * session.backend().surface_pitch + 3 * 2, 2);
    EXPECT_EQ(pixel, static_cast<std::uint16_t>(display().table16[7]));
}

// The cursor moved over a wide screen changes a few columns of its rows: only those are converted
// and sent, and the rest of the surface is left as it is.
TEST_F(DisplayOutputTest, APresentConvertsAndSendsOnlyTheColumnsThatChanged) {
    open(64, 8);
    HeadlessBackend& out = session.backend();
    PaletteColours palette{};
    palette[3] = {1, 2, 3};
    set_palette(palette);
    present_screen();
    // Marks on the surface where nothing changes: a conversion of whole rows would write over them.
    const auto mark = [&out](int x, int y) {
        std::memset(out.surface.data() + static_cast<std::size_t>(y) * out.surface_pitch + x * 4, 0x77, 4);
    };
    mark(0, 3);
    mark(63, 4);
    frame_buffer_row(3)[20] = 3;
    frame_buffer_row(4)[13] = 3;
    frame_buffer_row(4)[21] = 3;
    frame_buffer_row(6)[40] = 3;
    mark_rows_dirty(0, 2, 64, 5);
    present_screen();
    EXPECT_EQ(out.surface_pixel(20, 3), 0x010203u);
    EXPECT_EQ(out.surface_pixel(13, 4), 0x010203u);
    EXPECT_EQ(out.surface_pixel(0, 3), 0x77777777u);
    EXPECT_EQ(out.surface_pixel(63, 4), 0x77777777u);
    // Rows 3 and 4 are one run as wide as both changes; row 6 is another.
    ASSERT_EQ(out.last_shown.size(), 2u);
    const ShownArea& run = out.last_shown[0];
    EXPECT_EQ(std::vector<int>({run.x, run.y, run.width, run.height}), std::vector<int>({13, 3, 9, 2}));
    const ShownArea& single = out.last_shown[1];
    EXPECT_EQ(std::vector<int>({single.x, single.y, single.width, single.height}), std::vector<int>({40, 6, 1, 1}));
    EXPECT_FALSE(any_row_pending());
}

TEST(OutputLayout, TheFrameIsCentredAtTheLargestWholeScaleThatFitsAndIsAllowed) {
    struct Case {
        int frame_width, frame_height, width, height, max_scale;
        OutputLayout want;
    };
    constexpr int any = 1 << 16;
    const Case cases[] = {
        {640, 480, 640, 480, 1, {640, 480, 1, 0, 0}},
        {640, 480, 1920, 1080, any, {1920, 1080, 2, 320, 60}},
        {320, 200, 3840, 2160, any, {3840, 2160, 10, 320, 80}},
        {1280, 1024, 3840, 2160, any, {3840, 2160, 2, 640, 56}},
        {640, 480, 1280, 960, 2, {1280, 960, 2, 0, 0}},
        {640, 480, 1920, 1440, 2, {1920, 1440, 2, 320, 240}},  // a window made larger than asked
        {640, 480, 600, 400, any, {600, 400, 1, 0, 0}},        // a surface too small shows the top left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame_width) + " x " + std::to_string(c.frame_height) + " on " +
                     std::to_string(c.width) + " x " + std::to_string(c.height));
        const OutputLayout got = lay_out_output(c.frame_width, c.frame_height, c.width, c.height, c.max_scale);
        EXPECT_EQ(got.scale, c.want.scale);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_TRUE(got == c.want);
    }
}

// What a window at scale N shows: every frame buffer pixel as an N x N square of its colour, and a
// change as the squares of its columns; the mouse on any pixel of a square is on that pixel.
TEST_F(DisplayOutputTest, AWindowScaleShowsEachPixelAsASquareAndMapsTheMouseBack) {
    open(16, 8);
    HeadlessBackend& out = session.backend();
    PaletteColours palette{};
    palette[5] = {10, 20, 30};
    set_palette(palette);
    frame_buffer_row(3)[2] = 5;
    mark_rows_dirty(0, 3, 16, 1);
    EXPECT_EQ(set_window_scale(3), 3);
    EXPECT_EQ(out.surface_width, 48);
    EXPECT_EQ(out.surface_height, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) {
            const bool square = x / 3 == 2 && y / 3 == 3;
            ASSERT_EQ(out.surface_pixel(x, y), square ? 0x0A141Eu : 0u) << x << ", " << y;
        }
    frame_buffer_row(7)[15] = 5;
    mark_rows_dirty(15, 7, 1, 1);
    present_screen();
    ASSERT_EQ(out.last_shown.size(), 1u);
    const ShownArea& area = out.last_shown[0];
    EXPECT_EQ(std::vector<int>({area.x, area.y, area.width, area.height}), std::vector<int>({45, 21, 3, 3}));
    EXPECT_EQ(out.surface_pixel(47, 23), 0x0A141Eu);

    struct Move {
        int x, y, frame_x, frame_y;
    };
    for (const Move& m : {Move{6, 9, 2, 3}, Move{8, 11, 2, 3}, Move{9, 11, 3, 3}, Move{47, 23, 15, 7}, Move{90, 90, 15, 7}}) {
        out.move_mouse(m.x, m.y);
        out.end_batch();
        poll_input();
        EXPECT_EQ(input().mouse_x, m.frame_x) << m.x << ", " << m.y;
        EXPECT_EQ(input().mouse_y, m.frame_y) << m.x << ", " << m.y;
    }
    // A window no larger than the desktop: 16 x 8 on 40 x 40 takes scale 2 at the most.
    out.desktop_width = out.desktop_height = 40;
    EXPECT_EQ(set_window_scale(8), 2);
    EXPECT_EQ(out.surface_width, 32);
    EXPECT_EQ(set_window_scale(1), 1);
    EXPECT_EQ(out.surface_width, 16);
    EXPECT_EQ(out.surface_pixel(15, 7), 0x0A141Eu);
}

// Full screen is the desktop's size: the frame buffer at the largest whole scale in its middle, on
// black, whatever the window's scale.
TEST_F(DisplayOutputTest, FullScreenCentresTheFrameAtTheLargestWholeScaleOnBlack) {
    struct Case {
        int desktop_width, desktop_height;
        OutputLayout want;
    };
    // The second starts its rows half way into a word of eight bytes.
    for (const Case& c : {Case{50, 30, {50, 30, 3, 1, 3}}, Case{34, 16, {34, 16, 2, 1, 0}}}) {
        SCOPED_TRACE(std::to_string(c.desktop_width) + " x " + std::to_string(c.desktop_height));
        HeadlessBackend& out = session.backend();
        out.desktop_width = c.desktop_width;
        out.desktop_height = c.desktop_height;
        display().full_screen = false;
        open(16, 8);
        set_window_scale(2);
        PaletteColours palette{};
        palette[0] = {200, 200, 200};
        palette[1] = {1, 2, 3};
        set_palette(palette);
        frame_buffer_row(5)[2] = 1;
        toggle_full_screen();
        ASSERT_TRUE(out.output_full_screen);
        ASSERT_EQ(out.surface_width, c.desktop_width);
        ASSERT_EQ(out.surface_height, c.desktop_height);
        const OutputLayout& l = c.want;
        EXPECT_TRUE(display().output == l);
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x) {
                const bool frame = x >= l.left && x < l.left + 16 * l.scale && y >= l.top && y < l.top + 8 * l.scale;
                const bool marked = frame && (x - l.left) / l.scale == 2 && (y - l.top) / l.scale == 5;
                ASSERT_EQ(out.surface_pixel(x, y), marked ? 0x010203u : frame ? 0xC8C8C8u : 0u) << x << ", " << y;
            }
        out.move_mouse(l.left + l.scale * 2, l.top + l.scale * 5 + l.scale - 1);
        out.end_batch();
        poll_input();
        EXPECT_EQ(input().mouse_x, 2);
        EXPECT_EQ(input().mouse_y, 5);
        out.move_mouse(0, 0);  // on the border: the nearest pixel
        out.end_batch();
        poll_input();
        EXPECT_EQ(input().mouse_x, 0);
        EXPECT_EQ(input().mouse_y, 0);
        toggle_full_screen();
        EXPECT_EQ(out.surface_width, 32) << "the window keeps its scale";
    }
}

TEST_F(DisplayOutputTest, NoOutputBeforeTheDisplayIsMadeShowsNothing) {
    mark_rows_dirty(0, 1, 8, 1);
    present_screen();
    EXPECT_FALSE(display().ready);
    EXPECT_EQ(session.backend().shows, 0);
}

// A program that cannot be seen cannot be used: rather than wait for input for ever, it ends,
// saying why, after the full-screen failure fell back to a window once.
TEST_F(DisplayOutputTest, AWindowThatCannotBeOpenedEndsTheProgramSayingWhy) {
    EXPECT_EXIT(
        {
            session.backend().fail_open = true;
            display().screen_width = 8;
            display().screen_height = 8;
            init_display(true);
        },
        ::testing::ExitedWithCode(1), "kelvra: cannot open the window: the test's output fails to open");
}

// The real program, started where no display can be reached: SDL falls back to drivers that show
// nothing, and the program ran unseen for ever.
TEST(ProgramWithoutADisplay, SaysWhyOnStandardErrorAndEndsWithAFailure) {
    struct Case {
        const char* display;  // nullptr: DISPLAY not set
        const char* reason;
    };
    const Case cases[] = {{nullptr, "no display is named (DISPLAY is not set)"},
                          {":9999", "the display \":9999\" cannot be reached"}};
    testing::TempDirectory home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
        std::vector<std::string> command{"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR",
                                         "-u", "SDL_VIDEODRIVER", "HOME=" + home.path().string(),
                                         "XDG_CONFIG_HOME=" + home.file("config"), "ASAN_OPTIONS=detect_leaks=0"};
        if (c.display) command.push_back(std::string("DISPLAY=") + c.display);
        // The program's standard error, which run_program does not collect, goes to its output.
        const std::vector<std::string> shell{"sh", "-c", "exec \"$@\" 2>&1", "sh"};
        command.insert(command.begin(), shell.begin(), shell.end());
        command.insert(command.end(), {"timeout", "30", KELVRA_PROGRAM});
        std::string printed;
        EXPECT_EQ(run_program(command, printed), 1) << printed;
        EXPECT_NE(printed.find(std::string("kelvra: cannot open the window: ") + c.reason), std::string::npos)
            << printed;
    }
}

}  // namespace
}  // namespace kelvra::platform
