#include "app/drawing_aid_keys.h"

#include "dialogs/drawing_modes_window.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/operation_numbers.h"
#include "tools/button_press.h"

namespace kelvra::app {

void horizontal_mirror_at_paintbrush() { dialogs::mirror_through_paintbrush(dialogs::window_modes::horizontal_mirror); }

void vertical_mirror_at_paintbrush() { dialogs::mirror_through_paintbrush(dialogs::window_modes::vertical_mirror); }

void pixel_perfect_freehand() {
    tools::press_button(model::freehand_button, 1);
    // At most one turn through the kinds.
    for (int step = 0; step < model::freehand_kind_count &&
                       model::editing().current_operation != model::pixel_perfect_freehand_operation;
         ++step)
        tools::press_button(model::freehand_button, 2);
}

}  // namespace kelvra::app
