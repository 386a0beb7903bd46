// The number fields of the mode and tool windows: a value typed into an input box of the open
// window, and the value shown in it right-aligned.
#pragma once

#include <optional>

#include "ui/window.h"

namespace kelvra::dialogs {

// Lets the user type a number of at most `digits` digits into the box, starting from `value`;
// nothing when left with Escape. The caller limits the result and shows it with show_number.
std::optional<int> edit_number(const ui::HitArea& box, int value, int digits);
// The value right-aligned in `digits` places (display::right_aligned).
void show_number(const ui::HitArea& box, int value, int digits);

}  // namespace kelvra::dialogs
