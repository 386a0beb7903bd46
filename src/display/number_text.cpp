/*
 * Writes a number's digits from the last place leftwards over a string of spaces, so 42 in five
 * places gives three spaces and then 42.
 */
#include "display/number_text.h"

#include <algorithm>

namespace kelvra::display {

std::string right_aligned(int value, int places) {
    std::string text(static_cast<std::size_t>(std::max(places, 0)), ' ');
    unsigned magnitude = static_cast<unsigned>(std::max(value, 0));
    for (std::size_t i = text.size(); i-- > 0;) {
        // The last place gets a digit even when nothing is left, so 0 shows as 0 and not as
        // blanks.
        if (i == text.size() - 1 || magnitude != 0) {
            text[i] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
    }
    return text;
}

}  // namespace kelvra::display
