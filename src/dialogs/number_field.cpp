/*
 * Edits and draws whole numbers in the input boxes of the open window. Both functions write 2
 * pixels inside the box's corner, so the typed text and the shown value cover each other.
 */
#include "dialogs/number_field.h"

#include <string>

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "platform/platform.h"
#include "settings/ini_file.h"
#include "display/number_text.h"
#include "ui/text_field.h"

namespace kelvra::dialogs {

std::optional<int> edit_number(const ui::HitArea& box, int value, int digits) {
    // The click that chose the field is let go before typing starts.
    platform::wait_button_change();
    // The cursor stays hidden during the typing, since the field is drawn in the window.
    display::hide_cursor_and_preview();
    std::string text = std::to_string(value);
    const bool confirmed =
        ui::read_line(box.x + 2, box.y + 2, text, static_cast<std::size_t>(digits), digits, ui::FieldMode::number);
    display::show_cursor();
    // No value is distinct from a typed 0, so the caller can keep its old number.
    if (!confirmed) return std::nullopt;
    return settings::parse_ini_int(text);
}

void show_number(const ui::HitArea& box, int value, int digits) {
    const auto& c = colour::menu_colours();
    display::hide_cursor_and_preview();
    ui::window_text(box.x + 2, box.y + 2, display::right_aligned(value, digits), c.menu_black, c.menu_light);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
