/*
 * Transforms the brush of the editing state and reads its colours. The mirrors, the half turn and
 * the recolouring rewrite the pixel array where it stands. The quarter turn, the outline and the
 * nibble need another size, so they fill an array from allocate_brush while the old brush is still
 * intact and hand it over with install_brush as their last step. A pixel equal to the current back
 * colour counts as transparent, so the outline, the nibble and the recolouring depend on the back
 * colour at the moment of the call.
 */
#include "effects/brush_effects.h"

#include <algorithm>

#include "colour/colour_matching.h"
#include "drawing/brush_memory.h"
#include "model/editing_state.h"

namespace kelvra::effects {

namespace {

model::Brush& brush() { return model::editing().brush; }

// Pixels lie row after row, so in a brush 10 wide (3, 2) is element 23. Both factors are widened
// before the product, which therefore cannot overflow an int.
std::size_t at(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

std::size_t pixel_count(const model::Brush& b) {
    return static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
}

// Whether an old-brush pixel at (x, y), outside meaning transparent, is opaque.
bool opaque(const model::Brush& b, int x, int y, std::uint8_t back) {
    return x >= 0 && y >= 0 && x < b.width && y < b.height && b.pixels[at(x, y, b.width)] != back;
}

// Only the four side neighbours count, not the diagonal ones. Everything beyond the edge is
// transparent, so a pixel on the brush's border has such a neighbour whatever its colours.
bool has_transparent_neighbour(const model::Brush& b, int x, int y, std::uint8_t back) {
    return !opaque(b, x - 1, y, back) || !opaque(b, x + 1, y, back) || !opaque(b, x, y - 1, back) ||
           !opaque(b, x, y + 1, back);
}

}  // namespace

void flip_brush_horizontally() {
    model::Brush& b = brush();
    if (!b.pixels) return;
    for (int y = 0; y < b.height; ++y) {
        std::uint8_t* row = &b.pixels[at(0, y, b.width)];
        std::reverse(row, row + b.width);
    }
}

// The rows swap pairwise in place, which needs no copy of the brush.
void flip_brush_vertically() {
    model::Brush& b = brush();
    if (!b.pixels) return;
    // The two indices stop when they meet, so a middle row stays put: a height of 5 swaps rows 0
    // and 4, then 1 and 3, and leaves 2.
    for (int top = 0, bottom = b.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&b.pixels[at(0, top, b.width)], &b.pixels[at(0, top, b.width)] + b.width,
                         &b.pixels[at(0, bottom, b.width)]);
}

bool rotate_brush_90() {
    const model::Brush& b = brush();
    if (!b.pixels) return false;
    drawing::NewBrush turned = drawing::allocate_brush(b.height, b.width);
    if (!turned.ready) return false;
    // New (x, y) reads old (y, x): in a brush 3 wide and 2 high, the old pixel (2, 0) lands at (0,
    // 2) of one 2 wide and 3 high.
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x) turned.pixels[at(x, y, turned.width)] = b.pixels[at(y, x, b.width)];
    // `b` refers to the live brush, so its last pixel must have been read before the new one takes
    // its place.
    drawing::install_brush(std::move(turned));
    return true;
}

// Both mirrors at once are the pixels in reverse order.
void rotate_brush_180() {
    model::Brush& b = brush();
    if (!b.pixels) return;
    std::reverse(b.pixels.get(), b.pixels.get() + pixel_count(b));
    b.handle_x = b.width / 2;
    b.handle_y = b.height / 2;
}

bool outline_brush() {
    const model::EditingState& s = model::editing();
    const model::Brush& b = s.brush;
    if (!b.pixels) return false;
    drawing::NewBrush outlined = drawing::allocate_brush(b.width + 2, b.height + 2);
    if (!outlined.ready) return false;
    // Cells outside the old brush and transparent cells away from any opaque pixel get this
    // colour. If the fore colour is the same, a border could not be told from transparency, so
    // none is drawn, though the brush still grows.
    const std::uint8_t back = s.back_colour;
    for (int y = 0; y < outlined.height; ++y) {
        for (int x = 0; x < outlined.width; ++x) {
            // Cell (x, y) of the new brush is (x - 1, y - 1) of the old one; the old brush is
            // tested, so the outline does not spread.
            const int ox = x - 1, oy = y - 1;
            std::uint8_t pixel = back;
            if (opaque(b, ox, oy, back)) pixel = b.pixels[at(ox, oy, b.width)];
            else if (s.fore_colour != back && (opaque(b, ox - 1, oy, back) || opaque(b, ox + 1, oy, back) ||
                                               opaque(b, ox, oy - 1, back) || opaque(b, ox, oy + 1, back)))
                pixel = s.fore_colour;
            outlined.pixels[at(x, y, outlined.width)] = pixel;
        }
    }
    drawing::install_brush(std::move(outlined));
    return true;
}

bool nibble_brush() {
    const model::EditingState& s = model::editing();
    const model::Brush& b = s.brush;
    if (!b.pixels) return false;
    // A 3 x 3 brush can still shrink to 1 x 1; a smaller one would have no pixels left. Leaving it
    // alone counts as success, not as refused memory.
    if (b.width < 3 || b.height < 3) return true;
    drawing::NewBrush nibbled = drawing::allocate_brush(b.width - 2, b.height - 2);
    if (!nibbled.ready) return false;
    const std::uint8_t back = s.back_colour;
    for (int y = 0; y < nibbled.height; ++y) {
        for (int x = 0; x < nibbled.width; ++x) {
            const int ox = x + 1, oy = y + 1;
            // The size change drops the outermost ring by itself; this loop handles the inner
            // pixels. Neighbours are looked up in the old brush, ring included, so a pixel taken
            // off does not expose the next one and only one layer goes.
            const std::uint8_t pixel = b.pixels[at(ox, oy, b.width)];
            nibbled.pixels[at(x, y, nibbled.width)] =
                pixel != back && has_transparent_neighbour(b, ox, oy, back) ? back : pixel;
        }
    }
    drawing::install_brush(std::move(nibbled));
    return true;
}

std::array<bool, 256> brush_colours_used(bool transparent_too) {
    std::array<bool, 256> used{};
    const model::EditingState& s = model::editing();
    const model::Brush& b = s.brush;
    if (!b.pixels) return used;
    for (std::size_t i = 0, n = pixel_count(b); i < n; ++i) used[b.pixels[i]] = true;
    if (!transparent_too) used[s.back_colour] = false;
    return used;
}

void recolorize_brush() {
    model::EditingState& s = model::editing();
    model::Brush& b = s.brush;
    if (!b.pixels) return;
    const std::array<bool, 256> used = brush_colours_used(false);
    // The match is searched once per used colour instead of once per pixel. Colours left out, the
    // back colour among them, map to themselves, so transparent pixels stay transparent.
    std::array<std::uint8_t, 256> remap{};
    for (int c = 0; c < 256; ++c) {
        remap[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        if (!used[static_cast<std::size_t>(c)]) continue;
        const platform::RgbColour& rgb = s.spare_palette[static_cast<std::size_t>(c)];
        remap[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(colour::find_best_match(s.main_palette, rgb.r, rgb.g, rgb.b));
    }
    // Each pixel passes through the finished table once, so replacements do not chain: if 5
    // becomes 9 and 9 becomes 5, the two simply change places.
    for (std::size_t i = 0, n = pixel_count(b); i < n; ++i) b.pixels[i] = remap[b.pixels[i]];
}

void copy_brush_colours(platform::PaletteColours& palette) {
    const model::EditingState& s = model::editing();
    const std::array<bool, 256> used = brush_colours_used(true);
    // Entries of colours the brush does not use keep what the caller had in them.
    for (std::size_t c = 0; c < used.size(); ++c)
        if (used[c]) palette[c] = s.spare_palette[c];
}

void set_brush_handle(HandlePreset preset) {
    model::Brush& b = brush();
    switch (preset) {
    case HandlePreset::top_left: b.handle_x = 0; b.handle_y = 0; break;
    case HandlePreset::top_right: b.handle_x = b.width - 1; b.handle_y = 0; break;
    case HandlePreset::centre: b.handle_x = b.width / 2; b.handle_y = b.height / 2; break;
    case HandlePreset::bottom_left: b.handle_x = 0; b.handle_y = b.height - 1; break;
    case HandlePreset::bottom_right: b.handle_x = b.width - 1; b.handle_y = b.height - 1; break;
    }
}

}  // namespace kelvra::effects
