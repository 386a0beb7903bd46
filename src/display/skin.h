// The graphics cut out of the skin picture "Skin/Default.png": menu bar, icons, cursors,
// paintbrush shapes, drive icons, sieve patterns, logo and font, stored pixel by pixel as the
// skin's reader hands them in (files/skin_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/editing_state.h"

namespace kelvra::display {

inline constexpr int menu_bitmap_width = 254;
inline constexpr int menu_bitmap_height = 44;
inline constexpr int icon_size = 14;        // effect icons and button sprites
inline constexpr int cursor_size = 15;
inline constexpr int paintbrush_sprite_size = 16;
inline constexpr int drive_icon_size = 7;
inline constexpr int logo_width = 231;
inline constexpr int logo_height = 56;
// The nine of the skin layout, then Tiling's and the two mirrors' beside them.
inline constexpr int effect_icon_count = 12;
inline constexpr int cursor_count = 8;
// The nine of the skin layout, then the pixel-perfect freehand kind's beside them.
inline constexpr int button_sprite_count = 10;
inline constexpr int paintbrush_sprite_count = 48;
inline constexpr int drive_icon_count = 5;
inline constexpr int sieve_pattern_count = 12;

struct PaintbrushSprite {
    int width = 0;
    int height = 0;
    std::uint8_t kind = 0;
    int offset_x = 0;
    int offset_y = 0;
    std::array<std::uint8_t, paintbrush_sprite_size * paintbrush_sprite_size> mask{};  // non-zero: set
};

struct Skin {
    std::array<std::uint8_t, menu_bitmap_width * menu_bitmap_height> menu_bitmap{};
    std::array<std::uint8_t, effect_icon_count * icon_size * icon_size> effect_icons{};
    std::array<std::uint8_t, cursor_count * cursor_size * cursor_size> cursors{};
    std::array<int, cursor_count> cursor_hot_x{};
    std::array<int, cursor_count> cursor_hot_y{};
    std::array<std::uint8_t, button_sprite_count * icon_size * icon_size> button_sprites{};
    std::array<PaintbrushSprite, paintbrush_sprite_count> paintbrushes{};
    std::array<std::uint8_t, drive_icon_count * drive_icon_size * drive_icon_size> drive_icons{};
    // Row r of pattern m: bit 15 - c is set when cell (c, r) is set.
    std::array<std::array<std::uint16_t, 16>, sieve_pattern_count> sieve_patterns{};
    std::unique_ptr<std::uint8_t[]> logo;  // logo_width * logo_height, kept for the title window
    // 64 bytes per glyph, column by column (byte column * 8 + row); non-zero is foreground.
    std::array<std::uint8_t, 256 * 64> font{};
    bool loaded = false;
    // Why the last load refused the skin: the file's path and what is wrong with it.
    std::string problem;
};

Skin& skin();
void reset_skin();

// Sets the paintbrush sprites' sizes, kinds and handles and the cursors' hot spots.
void set_skin_properties();
// Stores one pixel of the skin picture into the area that holds it; others are ignored.
void store_skin_pixel(int x, int y, std::uint8_t colour);
// The skin's size: the layout's areas end at row 305; a skin of the first layout, whose font ends
// at row 289 (six rows of glyphs), is taken too.
inline constexpr int skin_width = 256;
inline constexpr int skin_height = 306;
inline constexpr int short_skin_height = 290;

}  // namespace kelvra::display
