// "Adjust picture": shifting the whole picture with wrap-around.
#include <gtest/gtest.h>

#include "display/view.h"
#include "drawing/shift_picture.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "pages/page_list.h"
#include "support/brush_fixture.h"

namespace kelvra::tools {
namespace {

using testing::click_menu_button;
using testing::drag;

constexpr int adjust_button = 1;
// Also an index into model::menu_buttons(), where a test below gives this button a shortcut.
constexpr int undo_button = 30;

// A pixel at (x, y) lands at ((x + dx) mod 3, (y + dy) mod 2). With 2, 1 the top left 1 goes to
// the bottom right, giving 5 6 4 / 2 3 1. The cases include a shift by the full size, which
// changes nothing, and a negative one.
TEST(ShiftPicture, MovesEveryPixelRightAndDownWithWrapAround) {
    struct Case {
        int dx, dy;
        const char* shifted;
    };
    // The picture 1 2 3 / 4 5 6.
    const Case cases[] = {
        {0, 0, "1 2 3 4 5 6"}, {1, 0, "3 1 2 6 4 5"},  {0, 1, "4 5 6 1 2 3"},
        {3, 2, "1 2 3 4 5 6"}, {-1, 0, "2 3 1 5 6 4"}, {2, 1, "5 6 4 2 3 1"},
    };
    const std::uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    for (const Case& c : cases) {
        std::uint8_t target[6] = {};
        drawing::shift_picture(source, target, 3, 2, c.dx, c.dy);
        std::string text;
        for (std::uint8_t p : target) text += (text.empty() ? "" : " ") + std::to_string(p);
        EXPECT_EQ(text, c.shifted) << c.dx << ", " << c.dy;
    }
}

class AdjustPictureTest : public testing::BrushProgramTest {
protected:
    void SetUp() override {
        BrushProgramTest::SetUp();
        // The size must match the 100 and 80 written into picture_is_pattern_shifted_by.
        ASSERT_TRUE(pages::new_main_page(true, 100, 80));
        display::reset_view_for_new_picture();
        paint_pattern();
    }
    // Shifts must not be negative, because % would then give a negative coordinate. A move left by
    // 3 is passed as 97, and one up by 5 as 75.
    bool picture_is_pattern_shifted_by(int dx, int dy) {
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                if (pixel((x + dx) % 100, (y + dy) % 80) != pattern(x, y)) return false;
        return true;
    }
};

TEST_F(AdjustPictureTest, EachStepShiftsThePictureAsItWasAtThePress) {
    click_menu_button(backend(), adjust_button);
    backend().move_mouse(10, 30);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    backend().move_mouse(50, 25);
    backend().end_batch();
    bool shifted = false;
    // Looks at the picture in the middle of the drag: from (10, 30) to (50, 25) is 40 right and 5
    // up, and 80 - 5 = 75. The result is kept in a local and tested once the loop has ended.
    backend().queue_call([&] { shifted = picture_is_pattern_shifted_by(40, 75); });
    // Dragged by exactly the width the picture is back as it was.
    backend().move_mouse(110, 30);
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    run();
    EXPECT_TRUE(shifted);
    // The last step is 110 - 10 = 100 across and 0 down from the press, a full turn. Had it been
    // applied to the picture already shifted by 40, 75, that shift would still be there.
    EXPECT_TRUE(picture_is_pattern_shifted_by(0, 0));
    EXPECT_EQ(model::editing().current_operation, 25);
    EXPECT_FALSE(model::editing().hide_cursor);

    drag(backend(), {{40, 40}, {37, 42}}, platform::MouseButton::right);
    run();
    // The right button drags as well: 37 - 40 = -3 wraps to 97.
    EXPECT_TRUE(picture_is_pattern_shifted_by(97, 2));
    click_menu_button(backend(), undo_button);
    run();
    // One undo takes back the whole second drag, to the state the first one left.
    EXPECT_TRUE(picture_is_pattern_shifted_by(0, 0));
}

TEST_F(AdjustPictureTest, MemoryEnoughForTheBackupIsEnoughForTheDrag) {
    click_menu_button(backend(), adjust_button);
    drag(backend(), {{10, 30}, {50, 25}});
    run();
    // An ASSERT, since the shifts expected below add to this one.
    ASSERT_TRUE(picture_is_pattern_shifted_by(40, 75));
    // The next backup takes the buffer of an older page of the same size; nothing else is free.
    backend().memory = 0;
    const int pages_before = model::editing().main_pages.count;
    drag(backend(), {{50, 25}, {60, 27}});
    run();
    // The second drag adds 10, 2 to the 40, 75 already there.
    EXPECT_TRUE(picture_is_pattern_shifted_by(50, 77));
    // A reused page keeps the count from growing; it may also fall.
    EXPECT_LE(model::editing().main_pages.count, pages_before);
    click_menu_button(backend(), undo_button);
    run();
    // Only the second drag is undone, which shows that its backup held the right picture although
    // no memory was free.
    EXPECT_TRUE(picture_is_pattern_shifted_by(40, 75));
}

TEST_F(AdjustPictureTest, AnUndoInTheMiddleOfTheDragNeverShiftsAPictureOfAnotherSize) {
    // Two pages back, before the drag's own backup, the picture is 640 x 480.
    model::menu_buttons()[undo_button].left_shortcut = 0x71;  // F2
    click_menu_button(backend(), adjust_button);
    backend().move_mouse(10, 10);
    backend().end_batch();
    backend().press_button(platform::MouseButton::left);
    backend().end_batch();
    backend().move_mouse(20, 10);
    backend().end_batch();
    // Both undos come while the button is still held, so the next move continues a drag that began
    // on a picture of 100 x 80.
    backend().type_key(0x71);
    backend().type_key(0x71);
    backend().move_mouse(30, 12);
    backend().end_batch();
    backend().release_button(platform::MouseButton::left);
    backend().end_batch();
    run();
    // A width of 640 shows that both undos took effect and that the rest of the drag did not bring
    // the smaller picture back.
    EXPECT_EQ(model::editing().main_width, 640);
    EXPECT_FALSE(model::editing().hide_cursor);
}

}  // namespace
}  // namespace kelvra::tools
