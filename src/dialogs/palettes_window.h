// The "Palettes" window of the palette editor button's right click: the colours the
// nearest-colour search may not choose, and the user's colour series (not there yet).
#pragma once

namespace kelvra::dialogs {

void palettes_window();

}  // namespace kelvra::dialogs
