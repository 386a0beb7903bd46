// The screen brought up to date with a new current main page.
#pragma once

namespace kelvra::pages {

// After the current main page was replaced: its palette on the display, the menu colours chosen
// for it, the views redrawn, `button` released, the magnifier button showing whether the
// magnifier is on, and the menu bar redrawn.
void show_new_current_page(int button);

}  // namespace kelvra::pages
