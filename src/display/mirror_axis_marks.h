// The dotted lines that mark the mirror axes on the views while a mirror is on. They are drawn
// with the cursor and taken away with it, so they never reach the picture.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvra::display {

// One dot of an axis: its screen place and what the screen showed there before.
struct AxisDot {
    int x = 0;
    int y = 0;
    std::uint8_t under = 0;
};

// An axis as the sum of a picture coordinate and its image's (the axis lies at half the sum, on a
// pixel for an even sum and between two for an odd one); no_axis while that mirror is off.
inline constexpr int no_axis = -1;

// Dots every other pixel of the axes in the menu colours, white and black by turns, over the
// main view and the magnifier, within the drawing limits; `dots` keeps what lay under them.
void draw_mirror_axes(int sum_x, int sum_y, std::vector<AxisDot>& dots);
// Gives the screen back what lay under the dots, last first.
void take_mirror_axes_away(std::vector<AxisDot>& dots);

}  // namespace kelvra::display
