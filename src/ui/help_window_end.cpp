/*
 * Finishes a window its caller has already opened, from adding the OK button to releasing the help
 * button.
 */
#include "ui/help_window_end.h"

#include "core/menu_buttons.h"
#include "display/cursor.h"
#include "platform/platform.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr int help_button = 29;
constexpr ButtonRow ok_button{120, 153, 70, 14, "OK", 0, vk_escape};

}  // namespace

void end_help_window() {
    const int ok = add_button(ok_button);
    display::show_cursor();
    for (;;) {
        const int event = wait_window_event();
        // Return needs its own test because the button's key is Escape.
        if (event == ok || platform::input().key_event == vk_return) break;
    }
    close_window();
    core::release_button(help_button);
    display::show_cursor();
}

}  // namespace kelvra::ui
