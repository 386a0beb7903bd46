/*
 * Drives undo, redo and the killing of pages through the menu buttons and reads the outcome from
 * the main page, the screen and the page count. The picture starts in colour 0 and paint_all
 * normally puts a new page in front of the older ones, so a picture's colour tells which state it
 * is. The list works as a ring: a left click on undo steps to the page before, a right click steps
 * back, and going past the oldest page comes round to the newest. The memory tests lower the
 * backend's figure only after the pages they need exist.
 */
#include "pages/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/view.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "pages/page_fixture.h"
#include "pages/page_list.h"
#include "platform/platform.h"
#include "support/screen_reading.h"
#include "ui/window.h"

namespace kelvra::pages {
namespace {

using model::editing;

// The colours of the pictures met by pressing Undo `times` times.
class HistoryTest : public PageTest {
protected:
    // The first entry is the colour after one press, not the one before it. Each press goes on
    // from where the last one stopped, so the walk leaves the list turned.
    std::vector<int> undo_walk(int times) {
        std::vector<int> colours;
        for (int i = 0; i < times; ++i) {
            click(undo_button, left_click);
            colours.push_back(picture_colour());
        }
        return colours;
    }
    // Both callers write this before start(), so that the program comes up with the limit. The
    // number counts older pages: with 2 the list holds three, the current one included.
    void limit_undo_pages(int n) {
        const std::string settings = "[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\nUndo_pages=";
        testing::write_settings(program_folder(), settings + std::to_string(n) + "\n");
    }
};

TEST_F(HistoryTest, UndoTwiceAndRedoOnceShowThePictureAfterTheSecondChange) {
    start();
    for (int colour : {1, 2, 3}) paint_all(static_cast<std::uint8_t>(colour));
    // The list is now 3, 2, 1, 0. Two undos show 1 and the redo returns to 2; none of them drops a
    // page, so the count stays at 4.
    click(undo_button, left_click);
    click(undo_button, left_click);
    click(undo_button, right_click);
    EXPECT_EQ(picture_colour(), 2);
    EXPECT_EQ(screen(100, 100), 2);
    EXPECT_EQ(screen(639, 435), 2);
    EXPECT_EQ(editing().main_pages.count, 4);
    EXPECT_FALSE(model::menu_buttons()[undo_button].pressed);
}

TEST_F(HistoryTest, UndoWithASinglePageChangesNothing) {
    start();
    // Written straight into the page, so no older page is made and neither undo nor redo has
    // anywhere to go.
    editing().main_pixels[0] = 9;
    click(undo_button, left_click);
    click(undo_button, right_click);
    EXPECT_EQ(picture_colour(), 9);
    EXPECT_EQ(editing().main_pages.count, 1);
}

TEST_F(HistoryTest, ARingOfThreePagesForgetsTheFirstOfFourChanges) {
    limit_undo_pages(2);
    start();
    for (int colour : {1, 2, 3, 4}) paint_all(static_cast<std::uint8_t>(colour));
    EXPECT_EQ(editing().main_pages.count, 3);
    // With room for three pages, 4, 3 and 2 are left. The third press goes past the oldest page
    // and comes round to 4.
    EXPECT_EQ(undo_walk(3), (std::vector<int>{3, 2, 4}));
}

TEST_F(HistoryTest, AChangeAfterUndoGivesUpTheUndoneState) {
    limit_undo_pages(2);
    start();
    paint_all(1);
    paint_all(2);
    click(undo_button, left_click);
    // The order here is 1, 0, 2, with the undone page last. The change takes the place of 2 and
    // leaves 3, 1, 0.
    paint_all(3);
    EXPECT_EQ(undo_walk(3), (std::vector<int>{1, 0, 3}));
}

TEST_F(HistoryTest, KillingTheCurrentPageReturnsToTheOneBeforeForGood) {
    start();
    paint_all(1);
    paint_all(2);
    // "Delete the current page?": a box 212 wide at (214, 210), its text at (224, 230).
    bool asked = false;
    queue_click(kill_button, left_click);
    // Queued between the click and the key, because the box is on the screen only until the key
    // answers it.
    queue_check([&] { asked = testing::shows_text(224, 230, "Delete the current page?"); });
    queue_key('N');
    run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(picture_colour(), 2);
    EXPECT_EQ(editing().main_pages.count, 3);
    queue_click(kill_button, left_click);
    queue_key('Y');
    run();
    EXPECT_EQ(picture_colour(), 1);
    EXPECT_EQ(screen(300, 230), 1);
    EXPECT_EQ(editing().main_pages.count, 2);
    EXPECT_FALSE(model::menu_buttons()[kill_button].pressed);
    // From 1 the walk meets 0 and comes round to 1. Had page 2 stayed in the list, the second
    // press would have shown it.
    EXPECT_EQ(undo_walk(2), (std::vector<int>{0, 1}));
}

TEST_F(HistoryTest, TheOnlyPageCannotBeKilled) {
    start();
    std::fill_n(editing().main_pixels, 640 * 480, 9);
    // "You can't delete the last page.": a box 268 wide at (186, 210), its text at (196, 230).
    bool warned = false;
    queue_click(kill_button, right_click);
    queue_check([&] { warned = testing::shows_text(196, 230, "You can't delete the last page."); });
    queue_key(platform::vk_return);
    run();
    EXPECT_TRUE(warned);
    EXPECT_FALSE(kill_page());
    EXPECT_EQ(picture_colour(), 9);
    EXPECT_EQ(screen(300, 230), 9);
    EXPECT_EQ(editing().main_pages.count, 1);
    EXPECT_FALSE(model::menu_buttons()[kill_button].pressed);
}

TEST_F(HistoryTest, TheBackupIsAlwaysAPictureOfTheCurrentSize) {
    start();
    // Backup and picture are compared by address. Equal addresses mean that the picture serves as
    // its own backup, as it does when the page behind is missing or has another size.
    model::EditingState& s = editing();
    EXPECT_EQ(s.backup_pixels, s.main_pixels);  // one page: no picture behind it
    paint_all(1);
    EXPECT_NE(s.backup_pixels, s.main_pixels);
    EXPECT_EQ(s.backup_pixels[0], 0) << "the picture before the change";
    ASSERT_TRUE(new_main_page(true, 100, 50));
    EXPECT_EQ(s.backup_pixels, s.main_pixels);  // the page behind is 640 x 480
    click(undo_button, left_click);
    EXPECT_EQ(s.main_width, 640);
    EXPECT_TRUE(s.backup_pixels == s.main_pixels || s.backup_pixels[0] == 0) << "itself, or the picture before it";
    click(undo_button, right_click);
    EXPECT_EQ(s.main_width, 100);
    EXPECT_EQ(s.backup_pixels, s.main_pixels);
}

TEST_F(HistoryTest, UndoToAPictureOfAnotherSizeResetsTheView) {
    start();
    ASSERT_TRUE(new_main_page(true, 100, 50));
    // A mark in the picture's corner: it appears at (0, 0) on the screen only if the view starts
    // at that corner again.
    editing().main_pixels[0] = 5;
    click(undo_button, left_click);
    EXPECT_EQ(editing().main_width, 640);
    click(undo_button, right_click);
    EXPECT_EQ(editing().main_width, 100);
    EXPECT_EQ(screen(0, 0), 5);
    EXPECT_EQ(screen(100, 10), 0);  // beyond the picture
}

TEST_F(HistoryTest, WithOneSlotTheChangeIsMadeWithoutHistory) {
    start();
    paint_all(1);
    // No older pages leaves a single slot, for the current page. The next change then paints over
    // that page, and there is nothing to undo to.
    ASSERT_TRUE(resize_page_lists(0));
    EXPECT_EQ(editing().main_pages.capacity, 1);
    paint_all(4);
    EXPECT_EQ(picture_colour(), 4);
    EXPECT_EQ(editing().main_pages.count, 1);
    EXPECT_EQ(editing().backup_pixels, editing().main_pixels);
    EXPECT_TRUE(editing().main_modified);
}

TEST_F(HistoryTest, ShortOfMemoryTheChangeIsRefusedAndThePictureKept) {
    start();
    std::fill_n(editing().main_pixels, 640 * 480, 9);
    // The fill bypasses the display, so the screen needs this redraw to show colour 9 before the
    // window opens over it.
    display::redraw_views();
    // A page of 640 x 480 takes 307200 bytes against the 1000 free, and a list of one page has no
    // older page to give up.
    backend().memory = model::memory_reserve + 1000;
    editing().back_colour = 5;
    queue_click(clear_button, right_click);
    bool told = false;
    queue_check([&] { told = testing::shows_text(212 + 36, 202 + 3, "Not enough memory!"); });
    queue_key(platform::vk_return);
    run();
    EXPECT_TRUE(told);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(picture_colour(), 9);
    EXPECT_EQ(editing().main_pixels[640 * 480 - 1], 9);
    EXPECT_EQ(screen(300, 230), 9);  // where the window was
    EXPECT_EQ(editing().main_pages.count, 1);
    EXPECT_FALSE(editing().main_modified);
    EXPECT_FALSE(model::menu_buttons()[clear_button].pressed);
}

TEST_F(HistoryTest, ShortOfMemoryTheOldestPageMakesRoomForTheNext) {
    start();
    paint_all(1);
    paint_all(2);
    backend().memory = model::memory_reserve + 1000;
    paint_all(3);
    EXPECT_FALSE(ui::windows().open);
    EXPECT_EQ(picture_colour(), 3);
    EXPECT_EQ(editing().main_pages.count, 3) << "the first picture made room for what the second changed";
    // What the third change changed takes the room of the oldest page left.
    EXPECT_EQ(undo_walk(2), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace kelvra::pages
