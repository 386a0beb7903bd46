// The program's small fixed windows: the yes/no confirmation and the warning every part asks
// with, and the notices for what is not there yet and for memory running out.
#pragma once

#include <string_view>

namespace kelvra::ui {

// "Confirmation" with Yes and No; true for Yes (its button, Y or Return).
bool confirm(std::string_view text);
// "Warning!" with OK.
void warn(std::string_view text);
void not_available_window();
void not_enough_memory_window();

}  // namespace kelvra::ui
