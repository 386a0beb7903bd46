// The operations by number, as the operation table, the tools and the menu buttons know them.
#pragma once

namespace kelvra::model {

inline constexpr int continuous_freehand_operation = 0;
inline constexpr int discontinuous_freehand_operation = 1;
inline constexpr int dot_freehand_operation = 2;
inline constexpr int line_operation = 3;
inline constexpr int knotted_lines_operation = 4;
inline constexpr int radial_lines_operation = 5;
inline constexpr int empty_rectangle_operation = 6;
inline constexpr int filled_rectangle_operation = 7;
inline constexpr int empty_circle_operation = 8;
inline constexpr int filled_circle_operation = 9;
inline constexpr int empty_ellipse_operation = 10;
inline constexpr int filled_ellipse_operation = 11;
inline constexpr int flood_fill_operation = 12;
inline constexpr int replace_colour_operation = 13;
inline constexpr int brush_grab_operation = 14;
inline constexpr int lasso_operation = 15;
inline constexpr int pipette_operation = 16;
inline constexpr int magnifier_area_operation = 17;
inline constexpr int three_point_curve_operation = 18;
inline constexpr int four_point_curve_operation = 19;
inline constexpr int spray_operation = 20;
inline constexpr int empty_polygon_operation = 21;
inline constexpr int empty_polyform_operation = 22;
inline constexpr int filled_polygon_operation = 23;
inline constexpr int filled_polyform_operation = 24;
inline constexpr int adjust_picture_operation = 25;
inline constexpr int gradation_sphere_operation = 26;
inline constexpr int gradation_ellipse_operation = 27;
inline constexpr int any_angle_rotation_operation = 28;
inline constexpr int brush_stretch_operation = 29;
// The fourth freehand kind, in the table's first free place.
inline constexpr int pixel_perfect_freehand_operation = 30;

// The freehand button's right click steps through four kinds: continuous, discontinuous, dot
// and pixel-perfect. Kind k is operation k, but for the last.
inline constexpr int freehand_kind_count = 4;
inline constexpr int pixel_perfect_freehand_kind = 3;
constexpr int freehand_operation_of(int kind) {
    return kind == pixel_perfect_freehand_kind ? pixel_perfect_freehand_operation : kind;
}

}  // namespace kelvra::model
