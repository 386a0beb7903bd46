// The program's own mouse cursor and the paintbrush preview under it, drawn into the frame buffer
// on top of everything. The pair show_cursor / hide_cursor_and_preview brackets every change of
// the screen: hiding takes away exactly what the last showing drew.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/mirror_axis_marks.h"
#include "display/paintbrush_preview.h"
#include "display/skin.h"

namespace kelvra::display {

// What show_cursor drew, beside the paintbrush preview.
enum class CursorLook : std::uint8_t {
    nothing,
    sprite,           // one of the skin's cursors, with what lay under it in cursor_save
    cross,            // inverted cross (drawing tools, "Transp" aspect)
    target,           // inverted target (pipette, "Transp" aspect)
    view_lines,       // inverted lines through the paintbrush across both views
    magnifier_frame,  // inverted frame of the area the magnifier would show
    brush_outline,    // inverted outline of the brush, turned while a rotation is under way
};

struct Cursor {
    std::array<std::uint8_t, cursor_size * cursor_size> cursor_save{};  // screen under the sprite, row by row
    bool shown = false;
    // The drawing kept for the hiding, so that a mouse button or shape changed in between (a
    // wait for a release, say) cannot leave anything behind.
    CursorLook look = CursorLook::nothing;
    int sprite = 0;
    int mouse_x = 0;
    int mouse_y = 0;
    bool preview = false;
    PreviewArea preview_area;
    int paintbrush_x = 0;
    int paintbrush_y = 0;
    // Inverts one picture point within the drawing limits, for the brush outline; the drawing
    // layer provides it at start-up.
    void (*invert_point)(int x, int y, std::uint8_t) = nullptr;
    // The mirror axes in force as sums (no_axis while a mirror is off); the effects layer provides
    // it at start-up. Their dots are drawn under the preview and the cursor.
    void (*mirror_axes)(int& sum_x, int& sum_y) = nullptr;
    std::vector<AxisDot> axis_dots;
};

Cursor& cursor();
void reset_cursor();

// The shape drawn: the arrow over the menu bar and the separator (unless a dialog is active or
// the program is busy), otherwise the current operation's shape.
int effective_cursor_shape();

void show_cursor();
void hide_cursor_and_preview();

// Runs `change` with the cursor hidden and leaves the cursor as it was: an action may run while
// its caller has the cursor hidden, and must not show it in the middle of a redraw.
template <typename Change>
void with_cursor_hidden(Change change) {
    const bool shown = cursor().shown;
    hide_cursor_and_preview();
    change();
    if (shown) show_cursor();
}

}  // namespace kelvra::display
