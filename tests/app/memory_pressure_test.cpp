// The program with almost no free memory: every change of the picture that needs room it cannot
// have is refused with "Not enough memory!" or the error box, and leaves the picture, its history
// and the screen as they were; with memory enough the same gesture does change the picture. Then
// the input storm with the free-memory figure jumping about.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "model/editing_state.h"
#include "support/input_storm.h"
#include "support/screen_reading.h"
#include "tools/tool_fixture.h"
#include "ui/window.h"

namespace kelvra::app {
namespace {

constexpr std::uint64_t few_kilobytes = 4096;
constexpr std::uint64_t plenty = 512ull << 20;

// The user's gestures, for the table below.
class Gestures : public testing::ToolTest {
public:
    using ToolTest::choose;
    using ToolTest::click;
    using ToolTest::drag;
};

struct Refusal {
    const char* name;
    std::function<void(Gestures&)> gesture;  // queued, then run
};

class MemoryPressureTest : public Gestures, public ::testing::WithParamInterface<Refusal> {
protected:
    void SetUp() override {
        Gestures::SetUp();
        start();
        // Something to change: a few colours on the picture, drawn with memory to spare.
        model::EditingState& s = model::editing();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) s.main_pixels[static_cast<std::size_t>(y) * s.main_width + x] = 9;
        redraw();
    }
    // Runs the gesture; any window it opened is looked at and answered with Return.
    void run_gesture() {
        GetParam().gesture(*this);
        backend().queue_call([this] {
            const ui::Windows& w = ui::windows();
            if (!w.open) return;
            memory_notice_ = shows_memory_notice();
        });
        backend().type_key(platform::vk_return);
        run();
    }
    // The notice's title, centred in its title band.
    static bool shows_memory_notice() {
        const ui::Windows& w = ui::windows();
        const std::string title = "Not enough memory!";
        const int x = w.window_x + ((w.window_width - 8 * static_cast<int>(title.size())) >> 1);
        return testing::shows_text(x, w.window_y + 3, title);
    }
    bool memory_notice_ = false;
};

TEST_P(MemoryPressureTest, ARefusedChangeIsToldAndLeavesThePictureAsItWas) {
    const model::EditingState& s = model::editing();
    const std::vector<std::uint8_t> before = page_pixels();
    const int pages = s.main_pages.count;
    take_errors();
    backend().memory = few_kilobytes;
    run_gesture();
    const bool error_box = !take_errors().empty();
    EXPECT_TRUE(memory_notice_ || error_box) << "refused without a word";
    EXPECT_EQ(page_pixels(), before);
    EXPECT_EQ(s.main_pages.count, pages);
    EXPECT_TRUE(screen_shows_page());
    EXPECT_FALSE(ui::windows().open);

    backend().memory = plenty;
    memory_notice_ = false;
    run_gesture();
    EXPECT_FALSE(memory_notice_);
    EXPECT_NE(page_pixels(), before) << "the gesture changes the picture when memory allows";
}

// Menu buttons by number, in the order of the menu bar.
constexpr int freehand_button = 2, lines_button = 4, spray_button = 5, fill_button = 6, polylines_button = 7,
              filled_rectangles = 10, filled_round = 12, gradation_button = 15, clear_button = 28;

const Refusal refusals[] = {
    {"Freehand", [](Gestures& t) { t.drag({{100, 100}, {120, 110}, {130, 140}}); }},
    {"Line",
     [](Gestures& t) {
         t.choose(lines_button);
         t.drag({{100, 100}, {150, 120}});
     }},
    {"Spray",
     [](Gestures& t) {
         t.choose(spray_button);
         t.drag({{100, 100}, {101, 100}, {102, 100}});
     }},
    {"FloodFill",
     [](Gestures& t) {
         t.choose(fill_button);
         t.click(10, 10);
     }},
    {"Polyform",
     [](Gestures& t) {
         t.choose(polylines_button, testing::right_button);
         t.drag({{100, 100}, {140, 100}});
         t.click(140, 140, testing::right_button);
     }},
    {"FilledRectangle",
     [](Gestures& t) {
         t.choose(filled_rectangles);
         t.drag({{100, 100}, {150, 130}});
     }},
    {"FilledCircle",
     [](Gestures& t) {
         t.choose(filled_round);
         t.drag({{100, 100}, {120, 100}});
     }},
    {"GradationSphere",
     [](Gestures& t) {
         t.choose(gradation_button);
         t.drag({{100, 100}, {130, 100}});
         t.click(110, 95);
     }},
    {"Clear", [](Gestures& t) { t.choose(clear_button); }},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, MemoryPressureTest, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The storm with the free-memory figure changing before every gesture, between a few kilobytes
// and plenty; the same seed variables as the plain storm run it longer.
TEST(InputStorm, UnderMemoryPressureTheProgramRefusesCleanly) {
    const testing::StormOptions options =
        testing::storm_options({.seed = 20240612, .events = 5000, .memory_pressure = true, .trace_from = -1});
    std::printf("input storm under memory pressure: seed %llu, %ld events\n",
                static_cast<unsigned long long>(options.seed), options.events);
    const testing::StormResult result = testing::run_storm(options);
    std::printf("input storm: %ld gestures, %ld windows, %ld memory notices, %ld error boxes\n", result.gestures,
                result.windows_opened, result.memory_notices, result.error_boxes);
    EXPECT_EQ(result.failure, "");
    EXPECT_GT(result.memory_notices, 0) << "the storm never ran short of memory";
}

}  // namespace
}  // namespace kelvra::app
