// The window of the help button's right click: version, free memory, and facts about the picture
// and the screen.
#pragma once

#include <cstdint>
#include <string>

namespace kelvra::dialogs {

// Free memory as the statistics window shows it: bytes, KBytes, MBytes or GBytes.
std::string format_free_memory(std::uint64_t bytes);
// The scale the screen is shown at, as the window's "Scale:" line says it: "2", "2, the largest
// that fits", "2 (3 does not fit)" or "3 in full screen".
std::string scale_in_use_text();
void statistics_window();

}  // namespace kelvra::dialogs
