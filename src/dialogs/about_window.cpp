/*
 * Opens the window, paints a framed black area with the centred credits, then hands over to
 * end_help_window().
 */
#include "dialogs/about_window.h"

#include <string_view>

#include "colour/menu_colours.h"
#include "dialogs/help_window_end.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

// The black area inside the frame, and the credits centred in it one line apart.
constexpr int area_x = 9, area_y = 18, area_width = 292;
// The twelve lines start at y 27 to 126, inside the area that spans 18 to 147.
constexpr int first_line_y = 27;

constexpr std::string_view credits[] = {
    platform::program_title,
    "",
    "A paint program for pixel artists",
    "working in 256 colors.",
    "",
    "Program, skin, font and icons",
    "made from scratch by the",
    "Kelvra developers.",
    "",
    "Left click a button to use it,",
    "right click for its second use;",
    "its name shows in the status line.",
};

}  // namespace

void about_window() {
    const auto& c = colour::menu_colours();
    ui::open_window(310, 175, "About...");
    ui::draw_raised_frame(8, 17, 294, 132);
    ui::window_fill(area_x, area_y, area_width, 130, c.menu_black);
    int y = first_line_y;
    for (std::string_view line : credits) {
        // Characters are 8 pixels wide: 22 of them take 176, leaving 58 on the left, so x is 67. A
        // line of more than 36 characters would start outside the area.
        ui::window_text(area_x + (area_width - 8 * static_cast<int>(line.size())) / 2, y, line, c.menu_white, c.menu_black);
        y += 9;
    }
    end_help_window();
}

}  // namespace kelvra::dialogs
