// The window that tags colours of the palette: for the colours to copy to the spare page, and for
// any other table of 256 tags.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvra::dialogs {

// Lets the user tag colours (left button on the palette) and untag them (right button), also
// colours picked anywhere on the screen after Space; true when confirmed with OK, which keeps the
// table. Cancel gives the table back as it was.
bool colour_tag_window(std::string_view title, std::array<std::uint8_t, 256>& table);

}  // namespace kelvra::dialogs
