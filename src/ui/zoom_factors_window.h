// The "Zoom factors" window of the magnifier button's right click.
#pragma once

namespace kelvra::ui {

void zoom_factors_window();

}  // namespace kelvra::ui
