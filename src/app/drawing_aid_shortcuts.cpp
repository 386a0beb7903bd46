/*
 * Maps a shortcut's index to the function that carries it out. The mirrors go straight to the
 * drawing modes' switches, while pixel-perfect freehand is reached by pressing the freehand button
 * as clicks would.
 */
#include "app/drawing_aid_shortcuts.h"

#include "dialogs/drawing_modes_window.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "tools/button_press.h"

namespace kelvra::app {

namespace {

// The freehand button, then its right click until the pixel-perfect kind is chosen (at most one
// turn through the kinds).
void pixel_perfect_freehand() {
    tools::press_button(model::freehand_button, 1);
    // The operation is read again before each press, so none is made if the first click already
    // chose the pixel-perfect kind. The step count ends the loop even if that kind never comes up.
    for (int step = 0; step < model::freehand_kind_count &&
                       model::editing().current_operation != model::pixel_perfect_freehand_operation;
         ++step)
        tools::press_button(model::freehand_button, 2);
}

}  // namespace

model::Action drawing_aid_action(int index) {
    switch (index) {
    case horizontal_mirror_shortcut: return [] { dialogs::switch_mode(dialogs::window_modes::horizontal_mirror); };
    case vertical_mirror_shortcut: return [] { dialogs::switch_mode(dialogs::window_modes::vertical_mirror); };
    case horizontal_mirror_at_paintbrush_shortcut:
        return [] { dialogs::mirror_through_paintbrush(dialogs::window_modes::horizontal_mirror); };
    case vertical_mirror_at_paintbrush_shortcut:
        return [] { dialogs::mirror_through_paintbrush(dialogs::window_modes::vertical_mirror); };
    case pixel_perfect_freehand_shortcut: return pixel_perfect_freehand;
    default: return nullptr;
    }
}

}  // namespace kelvra::app
