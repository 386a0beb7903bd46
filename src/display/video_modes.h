// The fixed table of screen sizes and the switch that rebuilds the screen for one of them.
#pragma once

#include <array>
#include <cstdint>

namespace kelvra::display {

enum ModeKind : std::uint8_t { mode_mcga = 0, mode_x = 1, mode_vesa = 2, mode_xvesa = 3 };

inline constexpr int video_mode_count = 62;
inline constexpr int empty_video_mode = 60;  // never offered
inline constexpr int default_video_mode = 53;  // 640 x 480
inline constexpr std::uint8_t mode_unavailable = 0x80;

struct VideoMode {
    int width = 0;
    int height = 0;
    std::uint8_t mode_kind = 0;
    char ratio[5] = "";
    int refresh = 0;  // Hz; -r is r interlaced; -1 blank
    std::uint8_t mode_flags = 0;  // bits 0-1 the user's mark, bit 7 unavailable
};

struct VideoModes {
    std::array<VideoMode, video_mode_count> modes{};
    int current_video_mode = -1;
};

VideoModes& video_modes();
void reset_video_modes();

void build_video_modes();
// Marks the modes larger than the desktop unavailable.
void mark_video_modes();
// Makes the mode current and rebuilds the screen; false for an index that is no mode, or when the
// frame buffer could not be allocated. The caller redraws the menu bar and the views.
bool switch_video_mode(int index);

}  // namespace kelvra::display
