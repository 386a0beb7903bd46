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
    void open(int width, int height, int depth = 32) {
        session.backend().surface_depth = depth;
        display().screen_width = width;
        display().screen_height = height;
        ASSERT_TRUE(init_display(false));
        present_screen();  // the first present shows everything
    }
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
    present_screen();
    frame_buffer_row(3)[2] = 5;
    frame_buffer_row(4)[2] = 6;
    frame_buffer_row(7)[0] = 6;  // changed without being reported: must not reach the output
    mark_rows_dirty(2, 3, 1, 2);
    present_screen();
    const HeadlessBackend& out = session.backend();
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
    std::memcpy(&pixel, session.backend().surface.data() + 1 * session.backend().surface_pitch + 3 * 2, 2);
    EXPECT_EQ(pixel, static_cast<std::uint16_t>(display().table16[7]));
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
