#include "tools/button_press.h"

#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/view.h"
#include "model/menu_buttons.h"
#include "platform/platform.h"
#include "tools/operation_engine.h"

namespace kelvra::tools {

namespace {

// The magnifier stays on while other temporary tools come and go.
bool keeps_magnifier(int n) { return n == model::magnifier_button && display::view().magnifier_on; }

void release_family(int except, std::uint8_t family) {
    for (int i = 0; i < model::button_count; ++i) {
        if (i == except || !model::menu_buttons()[i].pressed || model::menu_buttons()[i].family != family) continue;
        if (family == model::family_temporary && keeps_magnifier(i)) continue;
        display::release_button(i);
    }
}

}  // namespace

void press_button(int n, platform::MouseButton click) {
    if (n < 0 || n >= model::button_count) return;
    const model::MenuButton& b = model::menu_buttons()[n];
    press_button_running(n, click == platform::MouseButton::left ? b.left_action : b.right_action);
}

void press_button_running(int n, model::Action action) {
    if (n < 0 || n >= model::button_count) return;
    model::MenuButton& b = model::menu_buttons()[n];
    display::hide_cursor_and_preview();
    // A shortcut can press a button in the middle of a drag; what the drag showed goes first,
    // before any action reads the paintbrush kind it had replaced.
    abandon_operation();
    if (b.family == model::family_temporary) {
        if (!keeps_magnifier(n)) release_family(n, model::family_temporary);
    } else if (b.family != model::family_hide) {
        release_family(n, model::family_temporary);
        release_family(n, b.family);
    }
    display::draw_button(n, true);
    display::show_cursor();
    platform::wait_button_change();
    b.pressed = 1;
    if (action) action();
}

}  // namespace kelvra::tools
