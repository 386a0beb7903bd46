/*
 * Runs the right-aligned number text through a small table of values and widths.
 */
#include "display/number_text.h"

#include <gtest/gtest.h>

namespace kelvra::display {
namespace {

TEST(NumberText, RightAlignedPadsOnTheLeftAndKeepsTheLowestDigitsOfAWiderValue) {
    struct Case {
        int value, places;
        const char* text;
    };
    // The text is exactly as wide as asked: 65536 loses its leading 6, -5 shows as 0.
    const Case cases[] = {{0, 3, "  0"}, {256, 3, "256"}, {12, 4, "  12"}, {65536, 4, "5536"}, {-5, 2, " 0"}, {7, 0, ""}};
    for (const Case& c : cases) EXPECT_EQ(right_aligned(c.value, c.places), c.text) << c.value << " in " << c.places;
}

}  // namespace
}  // namespace kelvra::display
