/*
 * Checks that a WorkingSetSwap keeps the current page's fields and the first page of its list in
 * step while the list is reordered. Creating one writes the working set into page 0, the test then
 * turns the list, and loading fills the working set from whichever page has come first. That
 * happens through an explicit load or, failing that, when the object goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

#include "model/editing_state.h"
#include "model/page_memory.h"

namespace kelvra::model {
namespace {

// The main list holds "first.png" (4 x 3) and "second.png" (2 x 2), with the working set on the
// first, as the program keeps them.
class WorkingSetSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_editing();
        PageList& list = editing().main_pages;
        list.capacity = 2;
        list.count = 2;
        list.pages.reset(new Page[2]);
        const auto make = [](Page& page, int width, int height, const char* name) {
            page.width = width;
            page.height = height;
            page.file_name = name;
            page.pixels = allocate_pixels(pixel_count(width, height));
        };
        make(list.pages[0], 4, 3, "first.png");
        make(list.pages[1], 2, 2, "second.png");
        load_working_set(PageKind::main);
    }
    void TearDown() override { reset_editing(); }

    // Turns the list one place to the left. With two pages this exchanges them, so a second call
    // restores the first order.
    static void rotate_list() {
        PageList& list = editing().main_pages;
        std::rotate(list.pages.get(), list.pages.get() + 1, list.pages.get() + list.count);
    }
    // Pixels are compared by address: the working set points at the page's own block and holds no
    // copy.
    static void expect_mirrors_first_page() {
        const EditingState& s = editing();
        const Page& first = s.main_pages.pages[0];
        EXPECT_EQ(s.main_file_name, first.file_name);
        EXPECT_EQ(s.main_pixels, first.pixels.get());
        EXPECT_EQ(s.main_width, first.width);
        EXPECT_EQ(s.main_height, first.height);
    }
};

TEST_F(WorkingSetSwapTest, TheWorkingSetIsStoredAtOnceAndLoadedBackOnEveryWayOut) {
    editing().main_file_name = "renamed.png";
    const auto change_then_leave = [](bool by_exception) {
        const std::string name = editing().main_file_name;
        WorkingSetSwap swap(PageKind::main);
        EXPECT_EQ(editing().main_pages.pages[0].file_name, name) << "stored at once";
        rotate_list();
        if (by_exception) throw std::bad_alloc();
    };
    change_then_leave(false);  // a return without loading
    EXPECT_EQ(editing().main_file_name, "second.png");
    expect_mirrors_first_page();

    // The second turn brings the first page back to the front, and unwinding runs the destructor
    // that loads it.
    EXPECT_THROW(change_then_leave(true), std::bad_alloc);
    EXPECT_EQ(editing().main_file_name, "renamed.png") << "the first page again, with the name it was given";
    expect_mirrors_first_page();
}

TEST_F(WorkingSetSwapTest, ALoadTellsTheNewSizeAndIsNotRepeatedOnTheWayOut) {
    {
        WorkingSetSwap swap(PageKind::main);
        rotate_list();
        EXPECT_TRUE(swap.load()) << "4 x 3 to 2 x 2";
        expect_mirrors_first_page();
        // A second load on leaving the block would overwrite this name with "second.png", the name
        // page 0 holds.
        editing().main_file_name = "named after the load.png";
    }
    EXPECT_EQ(editing().main_file_name, "named after the load.png");
}

}  // namespace
}  // namespace kelvra::model
