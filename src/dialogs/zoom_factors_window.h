// The "Zoom factors" window of the magnifier button's right click.
#pragma once

namespace kelvra::dialogs {

void zoom_factors_window();

}  // namespace kelvra::dialogs
