/*
 * Tests how free memory is counted, when a page fits, and which older pages are given up to make
 * room. Each test sets a made-up free-memory figure, builds a main and a spare list of numbered
 * pages, then asks for a new page or a load buffer and checks what is left. The figure has to be
 * set before the request, since the room is judged from it. Counts show how many pages went, first
 * pixels show which ones stayed, and buffer addresses show that a current picture was not
 * replaced.
 */
#include "model/page_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/editing_state.h"
#include "model/page_history.h"
#include "platform/headless_backend.h"
#include "support/refused_arrays.h"

namespace kelvra::model {
namespace {


// The ull suffix makes the whole product 64-bit, so multiples such as 10 * GiB do not overflow.
constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;

struct Size {
    int width, height;
};

// The defaulted comparison lets one EXPECT_EQ check both lists' counts together.
struct Counts {
    int main, spare;
    bool operator==(const Counts&) const = default;
};

// A list of pages of the given sizes, newest first, each added in front of the older ones as a
// new page; every page's pixels are its index + 1, so that a page can be recognised wherever it goes.
PageList make_list(int capacity, const std::vector<Size>& sizes) {
    PageList list;
    PageList none;
    // The capacity must be at least the number of sizes, or add_page would drop the oldest pages
    // while the list is still being built.
    list.capacity = capacity;
    list.pages.reset(new Page[static_cast<std::size_t>(capacity)]);
    // Runs from the oldest size to the newest, because add_page puts each page in front. The test
    // before the decrement suits an unsigned index: three sizes give i = 2, 1, 0, and no sizes
    // give an empty list.
    for (std::size_t i = sizes.size(); i-- > 0;) {
        Page page;
        page.width = sizes[i].width;
        page.height = sizes[i].height;
        page.pixels = allocate_pixels(pixel_count(page.width, page.height));
        std::fill_n(page.pixels.get(), pixel_count(page.width, page.height), static_cast<std::uint8_t>(i + 1));
        // ASSERT macros need a function returning void, so a failed setup aborts here. Some tests
        // build their lists with 10 bytes available, so pages that bring their own pixels must
        // still be accepted then.
        if (!add_page(std::move(page), list, none)) std::abort();
    }
    return list;
}

Page new_page(int width, int height) {
    Page page;
    // Pixels are left unset, unlike in make_list, so add_page has to find the memory for them. The
    // tests therefore compare no pixel value of a page made here.
    page.width = width;
    page.height = height;
    return page;
}

// The first pixel of every page, rebuilt from the history.
std::vector<int> first_pixels(const PageList& list) {
    // Older pages may be held as changes and not as whole arrays, so their pixels are read through
    // page_pixels_at.
    std::vector<int> result;
    for (int i = 0; i < list.count; ++i) result.push_back(page_pixels_at(list, i).at(0));
    return result;
}

class PageMemoryTest : public ::testing::Test {
protected:
    // Each test gets its own session, so a memory figure set in one does not reach the next.
    platform::HeadlessSession session;
    void set_free_memory(std::uint64_t bytes) { session.backend().memory = bytes; }
    // Free memory leaving `bytes` above the reserve.
    void set_available(std::uint64_t bytes) { set_free_memory(memory_reserve + bytes); }
};

// 65536 x 65536 is 2^32, which a 32-bit product would turn into 0. Two negative sides must not
// multiply to +25, a figure below the reserve counts as 0, and the largest unsigned figure must
// not come out negative.
TEST_F(PageMemoryTest, SizesAndFreeMemoryAreCountedIn64Bits) {
    EXPECT_EQ(pixel_count(65536, 65536), std::int64_t{1} << 32);
    EXPECT_EQ(page_size(65536, 65536), (std::int64_t{1} << 32) + 3646);
    EXPECT_EQ(pixel_count(-5, 100), 0);
    EXPECT_EQ(pixel_count(100, -5), 0);
    EXPECT_EQ(page_size(-5, -5), 3646);
    set_free_memory(6 * GiB);
    EXPECT_EQ(available_memory(), static_cast<std::int64_t>(6 * GiB) - memory_reserve);
    set_free_memory(1000);
    EXPECT_EQ(available_memory(), 0);
    set_free_memory(~0ull);
    EXPECT_GT(available_memory(), 0);
}

TEST_F(PageMemoryTest, APageFitsWhenBothCurrentPagesFitTwice) {
    // Two lists of one 100 x 100 page each: T = 2 * (10000 + 3646 + 16) = 27324, d = 13646.
    const PageList main = make_list(3, {{100, 100}});
    const PageList spare = make_list(3, {{100, 100}});
    struct Case {
        std::uint64_t available;
        Size page;
        bool fits;
    };
    // In the 1 x 1 case d is 3647, the new page's size, and c is still 13646: 27324 + 3615 - 3647
    // = 27292 = 2c, and one byte less fails. The 65536-wide page needs a little over 8 GiB for its
    // two copies, so 10 GiB is enough and 7 GiB is not.
    const Case cases[] = {
        {13614, {100, 100}, true},  // T + A - d = 2c exactly
        {13613, {100, 100}, false},
        {3615, {1, 1}, true},  // a small new page: the other current page must still fit twice
        {3614, {1, 1}, false},
        {10 * GiB, {65536, 65536}, true},
        {7 * GiB, {65536, 65536}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.width);
        set_available(c.available);
        EXPECT_EQ(page_fits(c.page.width, c.page.height, main, spare), c.fits);
    }
}

TEST_F(PageMemoryTest, AListCountsItsCurrentPageItsRecordsAndWhatItsHistoryHolds) {
    set_available(1000000);
    const PageList list = make_list(3, {{10, 10}, {20, 20}});
    // The page behind the current one has another size: it is kept whole.
    EXPECT_EQ(list_total(list), 16 + 2 * 3646 + 100 + 400);
    EXPECT_EQ(first_pixels(list), (std::vector<int>{1, 2}));
}

TEST_F(PageMemoryTest, AFullListGivesUpItsOldestPageForTheNewOne) {
    set_available(1000000);
    PageList main = make_list(3, {{10, 10}, {10, 10}, {10, 10}});
    PageList spare = make_list(3, {{10, 10}, {10, 10}});
    const auto live = main.pages[0].pixels.get();
    ASSERT_TRUE(add_page(new_page(10, 10), main, spare));
    EXPECT_EQ(main.count, 3);
    EXPECT_NE(main.pages[0].pixels.get(), live);
    // Slot 0 is the new page, so the old pages 1 and 2 have moved back one slot and page 3 is
    // gone.
    EXPECT_EQ(first_pixels(main).at(1), 1);
    EXPECT_EQ(first_pixels(main).at(2), 2);
    EXPECT_EQ(spare.count, 2);
}

TEST_F(PageMemoryTest, WithOnlyItsCurrentPageTheListTakesFromTheOther) {
    set_available(10);
    PageList main = make_list(5, {{10, 10}});
    PageList spare = make_list(5, {{10, 10}, {40, 40}, {10, 10}});
    const auto live_spare = spare.pages[0].pixels.get();
    // The new page needs 100 bytes and 10 are available. Main has no older page, so the oldest
    // spare page gives its 100, and 110 is enough.
    ASSERT_TRUE(add_page(new_page(10, 10), main, spare));
    EXPECT_EQ(main.count, 2);
    EXPECT_EQ(spare.count, 2) << "the oldest spare page was enough";
    EXPECT_EQ(spare.pages[0].pixels.get(), live_spare);
    EXPECT_EQ(spare.pages[1].width, 40);
}

TEST_F(PageMemoryTest, WhenNoRoomCanBeHadTheLivePagesStayAndTheStepFails) {
    struct Case {
        const char* name;
        int capacity;
        std::vector<Size> main, spare;
        Size page;
        int main_after, spare_after;  // the counts as they were: nothing is given up for a step that fails
    };
    // In the last case the older pages would free 400 + 4 + 400 bytes, which with the 10 available
    // makes 814, short of the 900 needed. The two current pages would add 200 and cover it, so the
    // case also shows that they are not counted.
    const Case cases[] = {
        // Nothing older to give up: nothing changes.
        {"no history", 5, {{10, 10}}, {{10, 10}}, {10, 10}, 1, 1},
        {"a single slot", 1, {{10, 10}}, {{10, 10}}, {20, 20}, 1, 1},
        // The older pages could not free enough: they are kept.
        {"older pages too small", 5, {{10, 10}, {2, 2}}, {{10, 10}, {3, 3}}, {30, 30}, 2, 2},
        {"older pages of both lists too small", 5, {{10, 10}, {20, 20}, {2, 2}}, {{10, 10}, {20, 20}}, {30, 30}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_available(10);
        PageList main = make_list(c.capacity, c.main);
        PageList spare = make_list(c.capacity, c.spare);
        const auto live_main = main.pages[0].pixels.get();
        const auto live_spare = spare.pages[0].pixels.get();
        EXPECT_FALSE(add_page(new_page(c.page.width, c.page.height), main, spare));
        EXPECT_EQ(main.count, c.main_after);
        EXPECT_EQ(spare.count, c.spare_after);
        EXPECT_EQ(main.pages[0].pixels.get(), live_main);
        EXPECT_EQ(spare.pages[0].pixels.get(), live_spare);
        EXPECT_EQ(main.pages[0].pixels[0], 1);
        EXPECT_EQ(spare.pages[0].pixels[0], 1);
    }
}

TEST_F(PageMemoryTest, OnlyAsManyOfTheOldestPagesGoAsTheRoomNeedsAndTheirMemoryCountsForIt) {
    // The free-memory figure stays where it is while pages are given up, as it does while the
    // freed blocks stay with the process: the bytes given up count by themselves.
    struct Case {
        const char* name;
        std::uint64_t available;
        std::vector<Size> main, spare;
        Size page;
        Counts after;
    };
    // First case: 300 + 625 = 925 covers 900, so one page goes. Second: 10 + 625 falls short, so
    // the spare list's 625 is needed too. Third: the spare 40 x 40 page would be enough alone, yet
    // main's own older pages go first.
    const Case cases[] = {
        {"the oldest page alone is enough", 300, {{10, 10}, {5, 5}, {20, 20}, {25, 25}}, {{10, 10}}, {30, 30}, {3, 1}},
        {"the older pages of both lists together", 10, {{10, 10}, {25, 25}}, {{10, 10}, {25, 25}}, {30, 30}, {1, 1}},
        {"the own list's first", 10, {{10, 10}, {20, 20}, {20, 20}, {20, 20}}, {{10, 10}, {40, 40}}, {30, 30}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_available(c.available);
        // Five slots for at most four pages: no page is dropped for want of a slot, only for want
        // of memory.
        PageList main = make_list(5, c.main);
        PageList spare = make_list(5, c.spare);
        ASSERT_TRUE(add_page(new_page(c.page.width, c.page.height), main, spare));
        // The table counts the pages that survive, and the 1 added is the new page itself.
        EXPECT_EQ((Counts{main.count, spare.count}), (Counts{c.after.main + 1, c.after.spare}));
        EXPECT_EQ(main.pages[0].width, c.page.width);
        EXPECT_EQ(page_pixels_at(main, 1).at(0), 1) << "the page that was current stays";
    }
}

TEST_F(PageMemoryTest, WhenTheSystemRefusesWhatTheFiguresPromiseNothingIsGivenUp) {
    set_available(1000000);
    PageList main = make_list(2, {{10, 10}, {20, 20}});  // full: the ring would give up its oldest
    PageList spare = make_list(2, {{10, 10}, {40, 40}});
    const auto live_main = main.pages[0].pixels.get();
    const std::vector<int> before_main = first_pixels(main);
    const std::vector<int> before_spare = first_pixels(spare);
    {
        // Both bounds are 900, the new page's pixel count. The refusal ends with this block, so
        // the same step can succeed below.
        testing::RefusedArrays refused(30 * 30, 30 * 30);
        EXPECT_FALSE(add_page(new_page(30, 30), main, spare));
        // Proves the allocation was really tried and refused, and that the step did not fail on
        // the figures alone.
        EXPECT_GT(refused.refusals(), 0);
    }
    EXPECT_EQ(main.pages[0].pixels.get(), live_main);
    EXPECT_EQ(first_pixels(main), before_main);
    EXPECT_EQ(first_pixels(spare), before_spare);
    ASSERT_TRUE(add_page(new_page(30, 30), main, spare)) << "and the same step succeeds once memory is there";
    EXPECT_EQ(main.count, 2);
    EXPECT_EQ(page_pixels_at(main, 1).at(0), 1);
}

TEST_F(PageMemoryTest, ALoadBufferGivesUpSparePagesFirstAndOnlyWhenThatMakesTheRoom) {
    set_available(100);
    PageList main = make_list(5, {{10, 10}, {30, 30}});
    PageList spare = make_list(5, {{10, 10}, {20, 20}});
    // 100 available + 400 from spare + 900 from main is 1400, short of 2000, so neither list loses
    // a page.
    EXPECT_FALSE(room_giving_up_oldest(2000, spare, main, false));
    EXPECT_EQ((Counts{main.count, spare.count}), (Counts{2, 2}));
    // 100 + 400 covers 450, so the older spare page is enough and main keeps both of its pages.
    EXPECT_TRUE(room_giving_up_oldest(450, spare, main, false));
    EXPECT_EQ((Counts{main.count, spare.count}), (Counts{2, 1}));
    // Spare has only its current page left, so main's older page must go: 100 + 900 covers 900.
    EXPECT_TRUE(room_giving_up_oldest(900, spare, main, false));
    EXPECT_EQ((Counts{main.count, spare.count}), (Counts{1, 1}));
}

TEST_F(PageMemoryTest, AListOfOneSlotReplacesItsPageWhenMemoryAllows) {
    set_available(1000000);
    PageList main = make_list(1, {{10, 10}});
    PageList spare = make_list(1, {{10, 10}});
    const auto live_spare = spare.pages[0].pixels.get();
    // With one slot there is no history to keep, so the current page itself makes way. With 10
    // bytes available the same request fails and the old page stays, as the "a single slot" case
    // above checks.
    ASSERT_TRUE(add_page(new_page(20, 20), main, spare));
    EXPECT_EQ(main.count, 1);
    EXPECT_EQ(main.pages[0].width, 20);
    EXPECT_EQ(spare.pages[0].pixels.get(), live_spare);
}

}  // namespace
}  // namespace kelvra::model
