/*
 * Exercises the two page lists beneath the commands: giving up older pages for a load, changing
 * the number of slots, refusing a new page, exchanging main and spare, and emptying both lists at
 * shutdown. The backend's memory figure is set to the reserve plus a small amount, so that amount
 * is what a test has to spend. Pages are painted before the figure is lowered, since painting
 * takes memory too. Current pages are recognised by the address of their pixels, older ones by
 * their colour.
 */
#include "pages/page_list.h"

#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "display/video_modes.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "pages/page_fixture.h"

namespace kelvra::pages {
namespace {

using model::editing;

// 307200 bytes, at one byte a pixel: the size of the page that start() provides.
constexpr std::int64_t screen_page = 640 * 480;

using PageListTest = PageTest;

struct LoadCase {
    const char* name;
    std::int64_t available;  // above the reserve
    std::int64_t wanted;  // the bytes asked for; with beyond_everything, those beyond all that could be had
    bool granted;
    int main_after, spare_after;
    // When set, wanted is added to the free bytes plus all that the histories hold: 0 asks for
    // exactly that total, 1 for one byte too many.
    bool beyond_everything = false;
};

class LoadBufferTest : public PageTest, public ::testing::WithParamInterface<LoadCase> {};

// Two older pages in each list; the load takes older spare pages first and never a current page.
TEST_P(LoadBufferTest, GivesUpOlderPagesOnlyAsFarAsItCanSucceed) {
    const LoadCase& c = GetParam();
    start();
    paint_all(1);
    paint_all(2);
    // Exchanges main and spare with their lists: 2, 1, 0 becomes the spare list, and the next two
    // paints make the main list 4, 3, 0.
    click(spare_page_button, left_click);
    paint_all(3);
    paint_all(4);
    std::uint8_t* live_main = editing().main_pixels;
    std::uint8_t* live_spare = editing().spare_pixels;
    backend().memory = static_cast<std::uint64_t>(model::memory_reserve + c.available);
    // What every older page and the backups hold, beside what is free.
    const std::int64_t everything =
        c.available + model::history_bytes(editing().main_pages) + model::history_bytes(editing().spare_pages);
    const auto buffer = allocate_for_load(c.beyond_everything ? everything + c.wanted : c.wanted);
    EXPECT_EQ(buffer != nullptr, c.granted);
    EXPECT_EQ(editing().main_pages.count, c.main_after);
    EXPECT_EQ(editing().spare_pages.count, c.spare_after);
    EXPECT_EQ(editing().main_pixels, live_main);
    EXPECT_EQ(editing().spare_pixels, live_spare);
    EXPECT_EQ(picture_colour(), 4);
    if (c.main_after > 1) EXPECT_EQ(editing().backup_pixels[0], 3) << "the backup holds the page before";
    else EXPECT_EQ(editing().backup_pixels, live_main);
}

// The last argument names each case after its first field. GoogleTest needs these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Budgets, LoadBufferTest,
    ::testing::Values(LoadCase{"MemoryEnough", 2 * screen_page, screen_page, true, 3, 3},
                      // The memory figure stays where it is as pages go: what they held counts by
                      // itself, and one older spare page makes the room.
                      LoadCase{"OneSparePageMakesTheRoom", 1000, screen_page, true, 3, 2},
                      LoadCase{"EveryOlderPage", 1000, 0, true, 1, 1, true},
                      // Even all older pages would not be enough: nothing is given up.
                      LoadCase{"MoreThanEverything", 1000, 1, false, 3, 3, true},
                      LoadCase{"NegativeSize", 0, -5, true, 3, 3}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(PageListTest, ShrinkingTheListsKeepsTheNewestPages) {
    start();
    for (int colour : {1, 2, 3, 4}) paint_all(static_cast<std::uint8_t>(colour));
    // The argument counts older pages, so 2 gives three slots. Of 4, 3, 2, 1, 0 the list keeps 4,
    // 3, 2, and index 1 is the page just behind the current one.
    ASSERT_TRUE(resize_page_lists(2));
    EXPECT_EQ(editing().main_pages.capacity, 3);
    EXPECT_EQ(editing().spare_pages.capacity, 3);
    ASSERT_EQ(editing().main_pages.count, 3);
    EXPECT_EQ(model::page_pixels_at(editing().main_pages, 1).at(0), 3);
    EXPECT_EQ(model::page_pixels_at(editing().main_pages, 2).at(0), 2);
    EXPECT_NE(editing().backup_pixels, editing().main_pixels);
    EXPECT_EQ(editing().backup_pixels[0], 3);
    // Growing only adds empty slots: the pages dropped before do not come back, so the count stays
    // at 3.
    ASSERT_TRUE(resize_page_lists(9));
    EXPECT_EQ(editing().main_pages.capacity, 10);
    EXPECT_EQ(editing().main_pages.count, 3);
    EXPECT_EQ(picture_colour(), 4);
}

TEST_F(PageListTest, ARefusedSparePageChangesNothing) {
    start();
    editing().spare_pixels[0] = 6;
    std::uint8_t* live_spare = editing().spare_pixels;
    // The page asked for needs 800 x 600 = 480000 bytes, and neither list has an older page that
    // could make room.
    backend().memory = model::memory_reserve + 1000;
    EXPECT_FALSE(new_spare_page(800, 600));
    EXPECT_EQ(editing().spare_pixels, live_spare);
    EXPECT_EQ(editing().spare_width, 640);
    EXPECT_EQ(editing().spare_pages.count, 1);
    EXPECT_EQ(live_spare[0], 6);
}

TEST_F(PageListTest, AScreenModeChangeForgetsWhereTheSpareViewWas) {
    start();
    ASSERT_TRUE(new_main_page(true, 1000, 800));
    // These settings go to the spare side with the page at the next click, so the mode change
    // meets them there and not in the current view.
    display::view().scroll_x = 200;
    display::magnifier_on_at(300, 200);
    click(spare_page_button, left_click);
    ASSERT_TRUE(display::switch_video_mode(0));
    click(spare_page_button, left_click);
    EXPECT_EQ(editing().main_width, 1000);
    EXPECT_FALSE(display::view().magnifier_on);
    EXPECT_EQ(display::view().scroll_x, 0);
    EXPECT_EQ(display::view().scroll_y, 0);
}

TEST_F(PageListTest, ShutDownLeavesNoPageBehind) {
    start();
    paint_all(1);
    click(spare_page_button, left_click);
    paint_all(2);
    // Both lists hold older pages by now. The working pointers must be cleared along with them, or
    // they would point at released pixels.
    ASSERT_TRUE(app::shut_down());
    EXPECT_EQ(editing().main_pages.count, 0);
    EXPECT_EQ(editing().spare_pages.count, 0);
    EXPECT_EQ(editing().main_pixels, nullptr);
    EXPECT_EQ(editing().spare_pixels, nullptr);
    EXPECT_EQ(editing().backup_pixels, nullptr);
    app::reset_program_state();
}

}  // namespace
}  // namespace kelvra::pages
