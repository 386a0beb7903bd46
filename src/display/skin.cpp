/*
 * Holds the one global Skin and fills it from single pixels of the skin picture. store_skin_pixel
 * finds the area a coordinate falls in and writes the colour to the matching array, with
 * in_sprite_row splitting rows of equal sprites and store_font_pixel handling the glyphs. Sizes,
 * handles and hot spots do not come from the picture: set_skin_properties copies them from
 * constant tables and leaves the masks alone, so it can run before or after the pixels. Pixels may
 * come in any order except in the sieve patterns, where the first column of a row has to come
 * first.
 */
#include "display/skin.h"

namespace kelvra::display {

namespace {

Skin state;

struct SpriteShape {
    int width, height;
    std::uint8_t kind;
};

// Sizes and kinds of the 48 preset paintbrushes; a kind tells how the shape is rebuilt when the
// paintbrush is resized.
constexpr SpriteShape paintbrush_shapes[paintbrush_sprite_count] = {
    {1, 1, 1},   {2, 2, 1},   {3, 3, 1},   {4, 4, 1},   {5, 5, 1},  {7, 7, 1},   {8, 8, 1},   {12, 12, 1},
    {16, 16, 1}, {16, 16, 11}, {15, 15, 9}, {5, 5, 9},  {3, 3, 0},  {4, 4, 0},   {5, 5, 0},   {6, 6, 0},
    {8, 8, 0},   {10, 10, 0}, {12, 12, 0}, {14, 14, 0}, {16, 16, 0}, {15, 15, 10}, {11, 11, 10}, {5, 5, 10},
    {2, 1, 2},   {3, 1, 2},   {4, 1, 2},   {8, 1, 2},   {1, 2, 3},  {1, 3, 3},   {1, 4, 3},   {1, 8, 3},
    {3, 3, 7},   {5, 5, 7},   {5, 5, 8},   {15, 15, 8}, {2, 2, 4},  {4, 4, 4},   {8, 8, 4},   {2, 2, 5},
    {4, 4, 5},   {8, 8, 5},   {4, 4, 6},   {8, 8, 6},   {13, 13, 6}, {3, 3, 12}, {3, 3, 12},  {7, 7, 12},
};

// Indexed by cursor number. In a 15 pixel sprite 7 is the middle, so cursor 0 points with its top
// left corner and cursor 5 with a point above its centre.
constexpr int cursor_hot_x[cursor_count] = {0, 7, 7, 7, 7, 7, 7, 7};
constexpr int cursor_hot_y[cursor_count] = {0, 7, 7, 7, 7, 3, 7, 7};

// Places a pixel in a row of equal sprites `pitch` apart starting at `first_x`; true when it
// belongs to one of them.
bool in_sprite_row(int x, int first_x, int pitch, int width, int count, int& index, int& column) {
    // Has to come before the division, which rounds towards zero: x = 0 with first_x = 1 would
    // otherwise give index 0 and column -1.
    if (x < first_x) return false;
    index = (x - first_x) / pitch;
    column = (x - first_x) % pitch;
    // Rejects the gap between sprites: with pitch 16 and width 14, columns 14 and 15 belong to
    // none. x = 35 from first_x = 1 gives index 2, column 2.
    return index < count && column < width;
}

// A skipped colour leaves its byte as it was, so the background depends on the font array being
// zero beforehand.
void store_font_pixel(int x, int y, std::uint8_t colour) {
    // Only the glyphs' own colours are kept; 0 to 3 count as background.
    if (colour <= 3) return;
    // 32 glyphs a row, 8 rows. Pixel (10, 251) is glyph 1 + 32 * 1 = 33, column 2, row 1, so byte
    // 33 * 64 + 2 * 8 + 1 = 2129.
    const int glyph = x / 8 + 32 * ((y - 242) / 8);
    const int column = x % 8, row = (y - 242) % 8;
    state.font[static_cast<std::size_t>(glyph) * 64 + static_cast<std::size_t>(column) * 8 + static_cast<std::size_t>(row)] =
        colour;
}

}  // namespace

Skin& skin() { return state; }
// Assigns into the same object, so references from skin() stay valid, but the logo is freed and
// pointers to it are not.
void reset_skin() { state = Skin{}; }

void set_skin_properties() {
    for (int n = 0; n < paintbrush_sprite_count; ++n) {
        PaintbrushSprite& sprite = state.paintbrushes[static_cast<std::size_t>(n)];
        sprite.width = paintbrush_shapes[n].width;
        sprite.height = paintbrush_shapes[n].height;
        sprite.kind = paintbrush_shapes[n].kind;
        // Halves round down: a 5 pixel shape is held at its middle, 2, and a 16 pixel one at 8,
        // just past its centre.
        sprite.offset_x = sprite.width / 2;
        sprite.offset_y = sprite.height / 2;
    }
    for (int j = 0; j < cursor_count; ++j) {
        state.cursor_hot_x[static_cast<std::size_t>(j)] = cursor_hot_x[j];
        state.cursor_hot_y[static_cast<std::size_t>(j)] = cursor_hot_y[j];
    }
}

void store_skin_pixel(int x, int y, std::uint8_t colour) {
    int index = 0, column = 0;
    if (x >= 1 && x <= 254 && y >= 1 && y <= 44) {
        state.menu_bitmap[static_cast<std::size_t>(y - 1) * menu_bitmap_width + (x - 1)] = colour;
    } else if (y >= 46 && y <= 59 && in_sprite_row(x, 1, 16, icon_size, effect_icon_count, index, column)) {
        state.effect_icons[static_cast<std::size_t>(index * icon_size * icon_size + (y - 46) * icon_size + column)] = colour;
    } else if (y >= 61 && y <= 75 && in_sprite_row(x, 1, 16, cursor_size, cursor_count, index, column)) {
        state.cursors[static_cast<std::size_t>(index * cursor_size * cursor_size + (y - 61) * cursor_size + column)] = colour;
    } else if (y >= 77 && y <= 90 && in_sprite_row(x, 1, 16, icon_size, button_sprite_count, index, column)) {
        state.button_sprites[static_cast<std::size_t>(index * icon_size * icon_size + (y - 77) * icon_size + column)] =
            colour;
    } else if (y >= 92 && y <= 159 && (y - 92) % 17 < paintbrush_sprite_size &&
               in_sprite_row(x, 1, 17, paintbrush_sprite_size, 12, index, column)) {
        // Four rows of twelve, 17 pixels apart. (20, 110) gives index 1 and column 2, then n = 1 +
        // 12 = 13 and row 1.
        const int n = index + 12 * ((y - 92) / 17);
        const int row = (y - 92) % 17;
        state.paintbrushes[static_cast<std::size_t>(n)].mask[static_cast<std::size_t>(row * paintbrush_sprite_size + column)] =
            colour;
    } else if (y >= 160 && y <= 166 && in_sprite_row(x, 1, 8, drive_icon_size, drive_icon_count, index, column)) {
        state.drive_icons[static_cast<std::size_t>(index * drive_icon_size * drive_icon_size +
                                                   (y - 160) * drive_icon_size + column)] = colour;
    } else if (y >= 168 && y <= 183 && in_sprite_row(x, 1, 17, 16, sieve_pattern_count, index, column)) {
        std::uint16_t& row = state.sieve_patterns[static_cast<std::size_t>(index)][static_cast<std::size_t>(y - 168)];
        // Clears what an earlier load left in the row. The later columns add their bits with OR,
        // so column 0 arriving after them would wipe them.
        if (column == 0) row = 0;
        if (colour != 0) row = static_cast<std::uint16_t>(row | (1u << (15 - column)));
    } else if (x >= 1 && x <= logo_width && y >= 185 && y <= 240) {
        // Allocated by the first logo pixel and zeroed by the trailing (), so logo stays null
        // until then and pixels not handed in read as 0.
        if (!state.logo) state.logo.reset(new std::uint8_t[logo_width * logo_height]());
        state.logo[static_cast<std::size_t>(y - 185) * logo_width + (x - 1)] = colour;
    } else if (x >= 0 && x <= 255 && y >= 242 && y <= 305) {
        store_font_pixel(x, y, colour);
    }
}

}  // namespace kelvra::display
