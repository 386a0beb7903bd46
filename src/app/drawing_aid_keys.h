// The keys of the drawing aids beside the mirror switches, which switch as the drawing modes
// window's do: the mirrors with their axis through the paintbrush, and pixel-perfect freehand.
#pragma once

namespace kelvra::app {

void horizontal_mirror_at_paintbrush();
void vertical_mirror_at_paintbrush();
// The freehand button, stepped on to pixel-perfect freehand.
void pixel_perfect_freehand();

}  // namespace kelvra::app
