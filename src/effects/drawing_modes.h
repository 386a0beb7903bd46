// The switches and parameters of the ten drawing modes, which decide for every painted pixel
// whether it is written and in which colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kelvra::effects {

enum class ColourEffect : std::uint8_t { none, shade, quick_shade, interpolate, additive, subtractive, smooth, tiling };

inline constexpr int shade_cell_count = 512;
inline constexpr int shade_table_count = 8;
inline constexpr std::int32_t shade_blank_cell = 256;  // any cell of 256 or more is a break

enum ShadeMode : std::uint8_t { shade_normal = 0, shade_loop = 1, shade_no_saturation = 2 };
enum TransparencyKind : std::uint8_t {
    transparency_interpolate = 0,
    transparency_additive = 1,
    transparency_subtractive = 2,
};

struct ShadeTable {
    std::array<std::int32_t, shade_cell_count> cells{};  // 0..255 colour, 256 and more a break
    std::uint8_t step = 0;
    std::uint8_t mode = shade_normal;
};

using ShadeRemap = std::array<std::uint8_t, 256>;  // new colour for each old one
using TagTable = std::array<std::uint8_t, 256>;    // non-zero: tagged
using WeightTable = std::array<int, 256>;

inline constexpr int sieve_size = 16;
inline constexpr int centre_mirror_axis = -1;
using SieveCells = std::array<std::uint8_t, sieve_size * sieve_size>;

// Every cell open: what the sieve lets through before the skin's first preset is loaded.
constexpr SieveCells open_sieve_cells() {
    SieveCells c{};
    c.fill(1);
    return c;
}

struct SievePattern {
    SieveCells cells = open_sieve_cells();  // cell (column, row) at column * 16 + row; non-zero lets it through
    int width = sieve_size;                  // used width and height, 1..16
    int height = sieve_size;
};

// Weight of neighbour (dx, dy) at (dx + 1) * 3 + (dy + 1); the centre is byte 4.
using SmoothMatrix = std::array<std::uint8_t, 9>;

enum class StrokeRemap : std::uint8_t { forward, backward };

// A rectangle in paintbrush coordinates; the ends are exclusive.
struct SmearRectangle {
    int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr ShadeRemap identity_remap() {
    ShadeRemap r{};
    for (int i = 0; i < 256; ++i) r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return r;
}

// i * step for every component value i.
constexpr WeightTable weight_table(int step) {
    WeightTable t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = i * step;
    return t;
}

struct DrawingModes {
    bool shade_on = false;
    bool quick_shade_on = false;
    bool transparency_on = false;
    bool smooth_on = false;
    bool smear_on = false;
    bool tiling_on = false;
    bool stencil_on = false;
    bool mask_on = false;
    bool sieve_on = false;
    bool grid_on = false;
    ColourEffect colour_effect = ColourEffect::none;

    std::array<ShadeTable, shade_table_count> shade_tables{};
    std::uint8_t current_shade_table = 0;
    // Identity until the shade menu first builds them, so that Shade always has a full remap.
    ShadeRemap shade_forward = identity_remap();
    ShadeRemap shade_backward = identity_remap();
    StrokeRemap stroke_shade_remap = StrokeRemap::forward;

    std::uint8_t quick_shade_step = 0;
    std::uint8_t quick_shade_mode = shade_normal;

    std::uint8_t opacity = 50;
    std::uint8_t transparency_kind = transparency_interpolate;
    WeightTable paint_weight = weight_table(128);  // the tables of opacity 50
    WeightTable picture_weight = weight_table(128);

    SmoothMatrix smooth_matrix{};
    TagTable stencil_table{};
    TagTable mask_table{};
    SievePattern sieve;
    std::uint8_t sieve_default_cell = 0;  // what the sieve window clears and grows the pattern with

    int grid_step_x = 8;  // never below 1
    int grid_step_y = 8;
    int grid_offset_x = 0;
    int grid_offset_y = 0;
    int tiling_offset_x = 0;
    int tiling_offset_y = 0;

    bool smear_first_stamp = true;
    SmearRectangle smear_previous;

    // Mirror painting: every painted point is also painted at its image across a vertical axis
    // (the horizontal mirror: x becomes mirror_sum_x - x), across a horizontal one (the vertical
    // mirror), or both. A sum of centre_mirror_axis puts the axis on the picture's centre line.
    bool mirror_horizontal_on = false;
    bool mirror_vertical_on = false;
    int mirror_sum_x = centre_mirror_axis;
    int mirror_sum_y = centre_mirror_axis;
    // What the mirrored paintbrushes of a Smear stroke drag along, one per image beside the
    // paintbrush's own (which is the editing state's smear buffer).
    std::array<std::vector<std::uint8_t>, 3> mirror_smear_buffers;
    std::array<SmearRectangle, 3> mirror_smear_previous{};
};

DrawingModes& drawing_modes();
void reset_drawing_modes();

// Whether any of the ten switches or a mirror is on; the drawing modes button shows it.
bool any_mode_on(const DrawingModes& modes);

}  // namespace kelvra::effects
