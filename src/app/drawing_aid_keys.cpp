/*
 * Gives the drawing aids' keys handlers without arguments, as a table of key actions needs, each
 * passing one fixed mode or operation to a shared routine.
 */
#include "app/drawing_aid_keys.h"

#include "app/keyboard_actions.h"
#include "dialogs/drawing_modes_window.h"
#include "model/operation_numbers.h"

namespace kelvra::app {

void horizontal_mirror_at_paintbrush() { dialogs::mirror_through_paintbrush(dialogs::window_modes::horizontal_mirror); }

void vertical_mirror_at_paintbrush() { dialogs::mirror_through_paintbrush(dialogs::window_modes::vertical_mirror); }

void pixel_perfect_freehand() { choose_freehand(model::pixel_perfect_freehand_operation); }

}  // namespace kelvra::app
