/*
 * Adds an OK button to the window already open, waits for it or Return, then closes the window and
 * releases the help button.
 */
#include "dialogs/help_window_end.h"

#include "display/button_frames.h"
#include "display/cursor.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

constexpr int help_button = 29;
constexpr ui::ButtonRow ok_button{120, 153, 70, 14, "OK", 0, ui::vk_escape};

}  // namespace

void end_help_window() {
    const int ok = ui::add_button(ok_button);
    display::show_cursor();
    for (;;) {
        const int event = ui::wait_window_event();
        // Return is tested separately because the button's own key is Escape.
        if (event == ok || platform::input().key_event == ui::vk_return) break;
    }
    ui::close_window();
    display::release_button(help_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
