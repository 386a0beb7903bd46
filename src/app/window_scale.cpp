/*
 * Applies the window scale from the settings and steps it by key, telling the outcome in the
 * status line.
 */
#include "app/window_scale.h"

#include <string>

#include "display/cursor.h"
#include "display/menu_bar.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace kelvra::app {

void use_window_scale_setting() { platform::set_window_scale(settings::settings().window_scale); }

void step_window_scale(int d) {
    const int now = platform::window_scale_in_force();
    const int wanted = now + d;
    int shown = now;
    if (wanted >= 1 && wanted <= platform::largest_window_scale && wanted <= platform::largest_window_scale_that_fits()) {
        shown = platform::set_window_scale(wanted);
        // Keeps the scale the platform granted, which may differ from the one wanted.
        settings::settings().window_scale = shown;
    }
    // At scale 2 on a desktop with no room for 3, the note is "Scale 3 does not fit". Beyond the
    // largest scale, or below 1, it just repeats the present scale.
    const bool refused = shown == now && d > 0 && wanted <= platform::largest_window_scale;
    display::hide_cursor_and_preview();
    display::show_status_note(refused ? "Scale " + std::to_string(wanted) + " does not fit"
                                      : "Window scale " + std::to_string(shown));
    display::show_cursor();
}

void window_scale_up() { step_window_scale(+1); }
void window_scale_down() { step_window_scale(-1); }

}  // namespace kelvra::app
