// The keys that switch a drawing mode on or off, as the drawing modes window's switches do.
#pragma once

#include "dialogs/drawing_modes_window.h"

namespace kelvra::app {

template <int Mode>
void switch_mode_by_key() {
    dialogs::switch_mode(Mode);
}

}  // namespace kelvra::app
