// The history keeps only what each step changed, yet every page of it comes back exactly: the
// lists are driven by every operation the pages floor uses, beside a model that keeps every page
// whole, and each page rebuilt from the links must equal the model's after each operation.
#include "model/page_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/page_memory.h"
#include "platform/headless_backend.h"
#include "support/refused_arrays.h"

namespace kelvra::model {
namespace {

struct WholePage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The lists as they were before pages were told by their changes: every slot a whole page.
class WholeHistory {
public:
    // A history of one page of width x height in the one colour.
    WholeHistory(int capacity, int width, int height, std::uint8_t colour) : capacity_(capacity) {
        slots.push_back({width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, colour)});
    }
    std::vector<WholePage> slots;

    void step() {
        slots.insert(slots.begin(), slots.front());
        trim();
    }
    void new_page(const WholePage& page) {
        slots.insert(slots.begin(), page);
        trim();
    }
    void turn(bool towards_older) {
        if (slots.size() < 2) return;
        if (towards_older) std::rotate(slots.begin(), slots.begin() + 1, slots.end());
        else std::rotate(slots.begin(), slots.end() - 1, slots.end());
    }
    void drop_oldest() { slots.pop_back(); }

private:
    void trim() {
        if (static_cast<int>(slots.size()) > capacity_) slots.pop_back();
    }
    int capacity_;
};

class PageHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { session.backend().memory = 1ull << 32; }

    static PageList fresh_list(int capacity, int width, int height, std::uint8_t colour) {
        PageList list;
        list.capacity = capacity;
        list.pages.reset(new Page[static_cast<std::size_t>(capacity)]);
        Page page;
        page.width = width;
        page.height = height;
        page.pixels = allocate_pixels(pixel_count(width, height));
        std::fill_n(page.pixels.get(), pixel_count(width, height), colour);
        PageList none;
        EXPECT_TRUE(add_page(std::move(page), list, none));
        return list;
    }

    // Paints a box of the current page, as a tool would, and says so.
    static void paint(PageList& list, WholePage& model, int left, int top, int right, int bottom, std::uint8_t colour) {
        Page& page = list.pages[0];
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, page.width - 1);
        bottom = std::min(bottom, page.height - 1);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * page.width + x;
                page.pixels[at] = colour;
                model.pixels[at] = colour;
            }
        note_change(list, left, top, right, bottom);
    }

    static void expect_same(const PageList& list, const WholeHistory& model, const std::string& after) {
        ASSERT_EQ(list.count, static_cast<int>(model.slots.size())) << after;
        for (int i = 0; i < list.count; ++i) {
            const WholePage& expected = model.slots[static_cast<std::size_t>(i)];
            ASSERT_EQ(list.pages[i].width, expected.width) << after << ", slot " << i;
            ASSERT_EQ(list.pages[i].height, expected.height) << after << ", slot " << i;
            ASSERT_EQ(page_pixels_at(list, i), expected.pixels) << after << ", slot " << i;
        }
        if (const std::uint8_t* backup = backup_buffer(list)) {
            const std::vector<std::uint8_t>& behind = model.slots.at(1).pixels;
            ASSERT_TRUE(std::equal(behind.begin(), behind.end(), backup)) << after << ": the backup is not page 1";
        }
    }

    platform::HeadlessSession session;
};

TEST_F(PageHistoryTest, AStepKeepsOnlyTheTilesItChanged) {
    PageList list = fresh_list(65, 1024, 1024, 0);
    PageList other;
    WholeHistory model(65, 1024, 1024, 0);
    for (int stroke = 0; stroke < 12; ++stroke) {
        ASSERT_TRUE(begin_change_step(list, other));
        model.step();
        // A short stroke inside one tile, the limits covering the whole picture.
        note_change(list, 0, 0, 1023, 1023);
        paint(list, model.slots.front(), 10 + stroke, 10, 20 + stroke, 12, static_cast<std::uint8_t>(stroke + 1));
    }
    settle_change(list, other);
    // The backup, then one tile on either side of every link but the newest.
    EXPECT_LE(history_bytes(list), 1024 * 1024 + 2 * 12 * tile_bytes);
    expect_same(list, model, "twelve strokes");
}

// A seeded walk through every operation, each checked against the whole pages.
TEST_F(PageHistoryTest, EveryPageComesBackExactlyAfterAnyOperation) {
    const unsigned seed = 20270102;
    std::printf("history walk: seed %u\n", seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const int capacity : {1, 2, 3, 6}) {
        PageList list = fresh_list(capacity, 150, 90, 3);
        PageList other;
        WholeHistory model(capacity, 150, 90, 3);
        std::string walk;  // the operations so far, for the message of a failure
        for (int op = 0; op < 1000; ++op) {
            const int width = list.pages[0].width, height = list.pages[0].height;
            const int x = pick(width), y = pick(height);
            const auto colour = static_cast<std::uint8_t>(pick(256));
            std::string name;
            switch (pick(7)) {
            case 0:
            case 1:
                name = "a stroke";
                ASSERT_TRUE(begin_change_step(list, other));
                model.step();
                paint(list, model.slots.front(), x, y, x + pick(80), y + pick(80), colour);
                if (pick(2) == 0) paint(list, model.slots.front(), x / 2, y / 2, x / 2 + 3, y / 2 + 3, colour ^ 1);
                break;
            case 2:
                name = "undo";
                turn_history(list, other, true);
                model.turn(true);
                break;
            case 3:
                name = "redo";
                turn_history(list, other, false);
                model.turn(false);
                break;
            case 4: {
                name = "a new page";
                // The same size now and then, as a load of a picture of the same size.
                const bool same = pick(2) == 0;
                Page page;
                page.width = same ? width : 40 + pick(160);
                page.height = same ? height : 30 + pick(100);
                const std::int64_t n = pixel_count(page.width, page.height);
                page.pixels = allocate_pixels(n);
                std::fill_n(page.pixels.get(), n, colour);
                WholePage whole{page.width, page.height, std::vector<std::uint8_t>(static_cast<std::size_t>(n), colour)};
                ASSERT_TRUE(add_page(std::move(page), list, other));
                model.new_page(whole);
                break;
            }
            case 5:
                name = "a change in place";
                begin_change_in_place(list, other);
                paint(list, model.slots.front(), x, y, x + pick(40), y + pick(40), colour);
                break;
            case 6:
                name = pick(2) == 0 ? "kill" : "oldest given up";
                if (list.count < 2) continue;
                if (name == "kill") {
                    turn_history(list, other, true);
                    model.turn(true);
                }
                drop_oldest(list);
                model.drop_oldest();
                break;
            }
            walk += name + (" [" + std::to_string(list.count) + " pages, current at " + std::to_string(list.current) + "]\n");
            expect_same(list, model, "capacity " + std::to_string(capacity) + ", operation " + std::to_string(op) +
                                         " (" + name + ") after\n" + walk);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(PageHistoryTest, ShortOfMemoryAStepGivesUpTheOldestPagesNotThePicture) {
    PageList list = fresh_list(10, 256, 256, 0);
    PageList other;
    WholeHistory model(10, 256, 256, 0);
    for (int stroke = 0; stroke < 6; ++stroke) {
        ASSERT_TRUE(begin_change_step(list, other));
        model.step();
        paint(list, model.slots.front(), 0, 0, 255, 255, static_cast<std::uint8_t>(stroke + 1));
    }
    // No room beside the figures: the strokes' tiles cannot all be kept, the oldest pages go.
    session.backend().memory = memory_reserve + 8 * tile_bytes;
    ASSERT_TRUE(begin_change_step(list, other));
    EXPECT_EQ(list.count, 7) << "the oldest page made room for the last stroke's 16 tiles";
    model.drop_oldest();
    model.step();
    expect_same(list, model, "a step short of memory");
}

TEST_F(PageHistoryTest, WithoutRoomForTheBackupTheStepFailsAndNothingIsGivenUp) {
    PageList list = fresh_list(5, 300, 300, 0);
    PageList other = fresh_list(5, 300, 300, 0);
    session.backend().memory = memory_reserve + 1000;
    EXPECT_FALSE(begin_change_step(list, other));
    EXPECT_EQ(list.count, 1);
    {
        session.backend().memory = 1ull << 32;
        testing::RefusedArrays refused(300 * 300, 300 * 300);
        EXPECT_FALSE(begin_change_step(list, other)) << "the system refuses what the figures promise";
        EXPECT_GT(refused.refusals(), 0);
    }
    EXPECT_EQ(list.count, 1);
    EXPECT_TRUE(begin_change_step(list, other));
    EXPECT_EQ(list.count, 2);
}

}  // namespace
}  // namespace kelvra::model
