// The special shortcuts that belong to the core: paintbrush size, colour stepping, view scrolling
// and the zoom step.
#pragma once

namespace kelvra::app {

// Disc-based paintbrushes stay at odd sizes, so that they stay centred on the paintbrush position.
void shrink_paintbrush();
void enlarge_paintbrush();

// The colours wrap: 255 + 1 is 0.
void next_fore_colour();
void previous_fore_colour();
void next_back_colour();
void previous_back_colour();

// Scroll a view by picture pixels, kept inside the picture; nothing happens when it cannot move.
void scroll_main_view(int dx, int dy);
void scroll_magnifier_view(int dx, int dy);

// One step along the zoom factors; nothing at either end of the list.
void zoom_step(int d);
void zoom_in();
void zoom_out();

// A scroll key: direction (dx, dy) of unit length, scaled by the view's step. `magnifier_part` and
// `main_part` divide the visible size (0: one pixel).
void scroll_by(int dx, int dy, int magnifier_part, int main_part);
template <int dx, int dy, int magnifier_part, int main_part>
void scroll_key() {
    scroll_by(dx, dy, magnifier_part, main_part);
}

// The freehand button, then its right click until the freehand kind that is `operation` is
// chosen (at most one turn through the kinds).
void choose_freehand(int operation);
// The "Continus Freehand drawing" key: the freehand button, stepped on to continuous freehand.
void continuous_freehand();

}  // namespace kelvra::app
