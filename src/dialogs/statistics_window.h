// The window of the help button's right click: version, free memory, and facts about the picture
// and the screen.
#pragma once

#include <cstdint>
#include <string>

namespace kelvra::dialogs {

// Free memory as the statistics window shows it: bytes, KBytes, MBytes or GBytes.
std::string format_free_memory(std::uint64_t bytes);
void statistics_window();

}  // namespace kelvra::dialogs
