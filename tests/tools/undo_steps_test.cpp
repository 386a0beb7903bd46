// Undo and redo give back exactly the picture each step left: pixels, size, palette and the file it
// belongs to, for every kind of step a user makes, after an earlier step that changed only a few
// pixels (so that the history tells its pages by their changed tiles, not as whole copies).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/editing_state.h"
#include "pages/page_list.h"
#include "tool_fixture.h"
#include "tools/page_commands.h"
#include "tools/resize_picture.h"

namespace kelvra::tools {
namespace {

constexpr int fill_button = 6;
constexpr int clear_button = 28;
constexpr int undo_button = 30;
constexpr int spare_page_button = 24;

// Everything a page of the history gives back.
struct PageState {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<int> palette;
    std::string directory;
    std::string file_name;
    int file_format = 0;
    bool modified = false;
    // Compares member by member, so a step that alters just the palette, the file name or the
    // modified flag still makes a different state.
    bool operator==(const PageState&) const = default;
};

// Copies everything out of the editing state, so that the result stays as it was while later
// steps, undos and redos change the page.
PageState main_page_state() {
    const model::EditingState& s = model::editing();
    PageState state;
    state.width = s.main_width;
    state.height = s.main_height;
    state.pixels.assign(s.main_pixels, s.main_pixels + static_cast<std::size_t>(s.main_width) * s.main_height);
    // Flattened to r, g, b, r, g, b and so on, which lets the palettes compare as plain vectors of
    // numbers.
    for (const platform::RgbColour& c : s.main_palette) state.palette.insert(state.palette.end(), {c.r, c.g, c.b});
    state.directory = s.main_directory;
    state.file_name = s.main_file_name;
    state.file_format = s.main_file_format;
    state.modified = s.main_modified;
    return state;
}

// The step lambdas get the test as an UndoStepsTest&, and protected members cannot be reached
// through a reference to the base class. The using lines therefore make the few members they need
// public.
class UndoStepsTest : public testing::ToolTest {
public:
    // For the steps of the table.
    using ToolTest::choose;
    using ToolTest::click;
    using ToolTest::drag;
    using ToolTest::run;
    using ToolTest::screen;

    void exchange() {
        choose(spare_page_button);
        run();
    }
    // The back colour is set at once but the click is only queued, so run() has to follow before
    // the colour changes again; two clears in a row would otherwise both use the last one.
    void clear_with(std::uint8_t colour) {
        model::editing().back_colour = colour;
        choose(clear_button, testing::right_button);
        run();
    }

protected:
    void undo() {
        choose(undo_button);
        run();
    }
    void redo() {
        choose(undo_button, testing::right_button);
        run();
    }
};

struct StepCase {
    const char* name;
    // An ASSERT inside a step leaves only the lambda, and the test body goes on after it.
    std::function<void(UndoStepsTest&)> step;
};

TEST_F(UndoStepsTest, EveryStepUndoesAndRedoesToExactlyThePagesItLeft) {
    const std::vector<StepCase> cases = {
        {"a freehand stroke", [](UndoStepsTest& t) { t.drag({{120, 90}, {180, 140}, {400, 300}}); }},
        {"a flood fill",
         [](UndoStepsTest& t) {
             t.choose(fill_button);
             t.run();
             t.click(300, 200);
         }},
        {"a clear with the back colour",
         [](UndoStepsTest& t) {
             model::editing().back_colour = 4;
             t.choose(clear_button, testing::right_button);
         }},
        {"a larger picture", [](UndoStepsTest&) { ASSERT_TRUE(resize_picture(900, 700)); }},
        {"a smaller picture", [](UndoStepsTest&) { ASSERT_TRUE(resize_picture(130, 70)); }},
        {"the palette only",
         [](UndoStepsTest&) {
             // The palette is written directly here, not through a tool, so the page has to be
             // backed up first for undo to have a state to return to.
             ASSERT_TRUE(backup_page_or_warn());
             model::editing().main_palette[7] = {1, 2, 3};
         }},
        {"a new page of another file",
         [](UndoStepsTest&) {
             ASSERT_TRUE(pages::new_main_page(true, 640, 480));
             model::EditingState& s = model::editing();
             s.main_file_name = "other.png";
             s.main_modified = false;
             s.main_pixels[5] = 9;
         }},
        {"a change of the spare page, then one of the main page",
         [](UndoStepsTest& t) {
             // The spare page's clear lies between two states of the main page. One undo on the
             // main page must still lead straight to the picture before the clear with 5.
             t.exchange();
             t.clear_with(6);
             t.exchange();
             t.clear_with(5);
         }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        model::EditingState& s = model::editing();
        // Gives neighbouring pixels different values, so that misplaced tiles show up: 0, 2, 4, 7,
        // 9 and so on, wrapping to 0 at pixel 110, where 110 * 7 / 3 is 256.
        for (int i = 0; i < s.main_width * s.main_height; ++i) s.main_pixels[i] = static_cast<std::uint8_t>(i * 7 / 3);
        s.main_file_name = "start.png";
        s.main_modified = false;
        redraw();
        const PageState first = main_page_state();
        drag({{50, 50}, {60, 52}});  // a few pixels
        run();
        const PageState before = main_page_state();
        // If a step changed nothing, the comparisons after undo and redo would hold without
        // proving anything.
        ASSERT_NE(before, first);
        c.step(*this);
        // Some steps only queue their clicks; for those that ran the loop themselves this pass
        // finds nothing left of theirs.
        run();
        const PageState after = main_page_state();
        ASSERT_NE(after, before);

        undo();
        EXPECT_EQ(main_page_state(), before) << "one undo";
        EXPECT_TRUE(screen_shows_page());
        undo();
        EXPECT_EQ(main_page_state(), first) << "two undos";
        redo();
        EXPECT_EQ(main_page_state(), before) << "one redo";
        redo();
        EXPECT_EQ(main_page_state(), after) << "two redos";
        // screen_shows_page() reads a page pixel for every screen position above the menu without
        // checking the page's size, so a page of 130 x 70 would be read outside its pixels.
        if (s.main_width >= 640 && s.main_height >= 480) {
            EXPECT_TRUE(screen_shows_page());
        }
        // A step after undo leaves the later page behind, and the pages before it keep theirs.
        undo();
        ASSERT_TRUE(backup_page_or_warn());  // a small change as a tool makes it
        for (int y = 100; y < 150; ++y) s.main_pixels[y * s.main_width + 200] = 250;
        const PageState branch = main_page_state();
        ASSERT_NE(branch, before);
        undo();
        EXPECT_EQ(main_page_state(), before) << "undo of a step made after an undo";
        redo();
        // Redo must lead to the new branch and no longer to the state in `after`.
        EXPECT_EQ(main_page_state(), branch);
    }
}

// Switches between the two pages with undo and redo in between. A clear fills the whole page with
// one colour, so the first pixel is enough to tell which step of the spare page is showing.
TEST_F(UndoStepsTest, TheSparePageKeepsItsOwnHistory) {
    start();
    exchange();
    clear_with(3);
    clear_with(4);
    exchange();
    const PageState main_start = main_page_state();
    clear_with(7);
    const PageState main_cleared = main_page_state();
    exchange();
    EXPECT_EQ(main_page_state().pixels.at(0), 4);
    undo();
    EXPECT_EQ(main_page_state().pixels.at(0), 3) << "the spare page's own step is undone";
    exchange();
    EXPECT_EQ(main_page_state(), main_cleared) << "and the main page keeps its picture";
    undo();
    EXPECT_EQ(main_page_state(), main_start);
    exchange();
    // The undo just made on the main page must not use up the spare page's redo: its pixel goes
    // from 3 back to 4.
    redo();
    EXPECT_EQ(main_page_state().pixels.at(0), 4);
}

}  // namespace
}  // namespace kelvra::tools
