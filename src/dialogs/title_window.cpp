/*
 * Draws the logo on a black panel and the text lines below it, then waits until OK or one of two
 * extra keys ends the window. The cursor is shown once the contents are drawn, and again after
 * closing.
 */
#include "dialogs/title_window.h"

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/skin.h"
#include "model/editing_state.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

constexpr ui::ButtonRow ok_button{90, 151, 80, 14, "OK", 0, ui::vk_return};

struct Line {
    int x, y;
    const char* text;
};

constexpr Line lines[] = {
    {27, 88, "Kelvra: pixel art painting"},
    {79, 96, "in 256 colors"},
    {27, 104, "Made with care for artists"},
    {99, 112, "Have fun"},
    {7, 120, "    Please report any bugs     "},
    {7, 128, "   to the Kelvra issue list    "},
    {7, 136, "   Last update: 2006.10.15     "},
};

}  // namespace

void title_window() {
    const auto& c = colour::menu_colours();
    ui::open_window(260, 172, platform::program_title);
    ui::draw_raised_frame(10, 20, 239, 62);
    ui::window_fill(11, 21, 237, 60, c.menu_black);
    // Without a logo the panel simply stays black. The pixels are stored row by row, so row y
    // starts at y * logo_width.
    if (const std::uint8_t* logo = display::skin().logo.get())
        for (int y = 0; y < display::logo_height; ++y)
            for (int x = 0; x < display::logo_width; ++x)
                ui::window_pixel(14 + x, 23 + y, logo[y * display::logo_width + x]);
    // The dark menu colour is too close to the face to be read: the text takes the menu's black
    // or white, whichever stands out on it.
    const std::uint8_t ink = colour::text_colour_on(c.menu_light, model::editing().main_palette);
    for (const Line& line : lines) ui::window_text(line.x, line.y, line.text, ink, c.menu_light);
    const int ok = ui::add_button(ok_button);
    display::show_cursor();
    for (;;) {
        const int event = ui::wait_window_event();
        // Read after the wait, so that it belongs to the event just returned. Escape and O are not
        // the OK button's own key and would not end the loop through the event number.
        const platform::KeyCode key = platform::input().key_event;
        if (event == ok || key == ui::vk_escape || key == 'O') break;
    }
    ui::close_window();
    display::show_cursor();
}

}  // namespace kelvra::dialogs
