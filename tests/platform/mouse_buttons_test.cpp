// The buttons held, as the input state keeps them and the operation table and the button presses
// read them.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace kelvra::platform {
namespace {

// Walks all four sets that two buttons can form, so the acting button is pinned down for each of
// them.
TEST(MouseButtons, BothButtonsActAsTheRightOneAndOnlyTheThreeRowsAreEverRead) {
    using enum MouseButton;
    struct Case {
        MouseButtons held;
        std::uint8_t bits;
        MouseButton acting;
    };
    // Left is bit 1 and right is bit 2, so both give 3, yet the acting button is still right and
    // not a fourth value.
    const Case cases[] = {
        {{}, 0, none},
        {left, 1, left},
        {right, 2, right},
        {MouseButtons(left) | right, 3, right},
    };
    for (const Case& c : cases) {
        // Without the cast the byte would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.bits));
        EXPECT_EQ(c.held.bits(), c.bits);
        EXPECT_EQ(c.held.acting(), c.acting);
        EXPECT_EQ(c.held.holds(left), (c.bits & 1) != 0);
        EXPECT_EQ(c.held.holds(right), (c.bits & 2) != 0);
        // Asking for none is false even for the empty set.
        EXPECT_FALSE(c.held.holds(none));
    }
}

TEST(MouseButtons, ARemovedButtonLeavesTheOther) {
    MouseButtons held = MouseButtons(MouseButton::left) | MouseButton::right;
    held.remove(MouseButton::left);
    EXPECT_EQ(held, MouseButtons(MouseButton::right));
    held.remove(MouseButton::right);
    EXPECT_TRUE(held.none());
}

}  // namespace
}  // namespace kelvra::platform
