// The keyboard file that ships with the program, built into it: every action's default key,
// description and texts, for when the file on disk is missing, unreadable or damaged.
#pragma once

#include <string_view>

namespace kelvra::settings {

std::string_view shipped_keyboard_text();

}  // namespace kelvra::settings
