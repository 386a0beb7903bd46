// The "Transparency" window: the opacity of the painted colour and the kind of mixing.
#pragma once

namespace kelvra::dialogs {

// OK stores both, rebuilds the mixing tables and switches Transparency on with the kind's effect;
// Cancel changes nothing.
void transparency_window();

}  // namespace kelvra::dialogs
