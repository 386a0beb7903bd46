/*
 * Inverts a handle line and the four sides of the brush's rectangle through the caller's point
 * function. Before a rotation starts, the rectangle lies upright beside the paintbrush; during
 * one, its corners are turned about the stored centre by the angle toward the paintbrush. Erasing
 * works only if the position, brush and rotation state are the same as when it was drawn.
 */
#include "display/brush_outline.h"

#include <cmath>

#include "drawing/geometry.h"
#include "drawing/lines.h"
#include "model/editing_state.h"

namespace kelvra::display {

namespace {

struct Corner {
    int x, y;
};

void invert_line(const Corner& from, const Corner& to, InvertPoint invert_point) {
    drawing::draw_line(from.x, from.y, to.x, to.y, 0, invert_point);
}

// The four sides; each line leaves out its start, so every corner is inverted once.
void invert_sides(const Corner& left_top, const Corner& right_top, const Corner& right_bottom,
                  const Corner& left_bottom, InvertPoint invert_point) {
    invert_line(left_top, right_top, invert_point);
    invert_line(right_top, right_bottom, invert_point);
    invert_line(right_bottom, left_bottom, invert_point);
    invert_line(left_bottom, left_top, invert_point);
}

}  // namespace

void invert_brush_outline(int px, int py, InvertPoint invert_point) {
    if (!invert_point) return;
    const model::EditingState& s = model::editing();
    const int bw = s.brush.width, bh = s.brush.height;
    // The corners around the brush's centre, as the rotation itself places them.
    const auto [left, right, top, bottom] = drawing::brush_corners(bw, bh);
    if (!s.rotation_in_progress) {
        // The line that follows leaves out its start, so this point is inverted on its own.
        invert_point(px - right, py, 0);
        invert_line({px - right, py}, {px, py}, invert_point);
        // The paintbrush sits on the right edge: with a width of 16 and px at 100, the outline
        // spans 85 to 100.
        const int x0 = px - bw + 1;
        invert_sides({x0, py + top}, {px, py + top}, {px, py + bottom}, {x0, py + bottom}, invert_point);
        return;
    }
    const int cx = s.rotation_centre_x, cy = s.rotation_centre_y;
    const int dx = px - cx, dy = py - cy;
    float cosine = 1.0f, sine = 0.0f;
    // With the paintbrush on the centre there is no direction, and the division would be by zero;
    // the outline then stays unturned.
    if (dx != 0 || dy != 0) {
        cosine = static_cast<float>(dx) / std::sqrt(static_cast<float>(dx * dx + dy * dy));
        // acos covers only half a turn, so this sine is never negative. The sign of dy supplies
        // the other half: dx 3 and dy 4 give cosine 0.6 and sine -0.8.
        sine = std::sin(std::acos(cosine));
        if (dy > 0) sine = -sine;
    }
    auto turned = [&](int ox, int oy) {
        const drawing::TurnedOffset t = drawing::turn_offset(ox, oy, cosine, sine);
        return Corner{cx + t.x, cy + t.y};
    };
    invert_point(cx, cy, 0);
    invert_line({cx, cy}, {px, py}, invert_point);
    invert_sides(turned(left, top), turned(right, top), turned(right, bottom), turned(left, bottom), invert_point);
}

}  // namespace kelvra::display
