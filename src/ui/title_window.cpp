// The version window shown at start-up: the logo, a few words about the program, and OK.
#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/skin.h"
#include "ui/message_boxes.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::ui {

namespace {

constexpr ButtonRow ok_button{90, 151, 80, 14, "OK", 0, vk_return};

// The menu colours are looked up when the window is drawn, so the table of lines holds a choice of
// ink instead of a colour.
enum class Ink { dark, black };

struct Line {
    int x, y;
    Ink ink;
    const char* text;
};

constexpr Line lines[] = {
    {27, 88, Ink::dark, "Kelvra: pixel art painting"},
    {79, 96, Ink::black, "in 256 colors"},
    {27, 104, Ink::dark, "Made with care for artists"},
    {99, 112, Ink::black, "Have fun"},
    {7, 120, Ink::dark, "    Please report any bugs     "},
    {7, 128, Ink::dark, "   to the Kelvra issue list    "},
    {7, 136, Ink::black, "   Last update: 2006.10.15     "},
};

}  // namespace

void title_window() {
    const auto& c = colour::menu_colours();
    open_window(260, 172, platform::program_title);
    draw_raised_frame(10, 20, 239, 62);
    window_fill(11, 21, 237, 60, c.menu_black);
    // Without a logo the black panel stays empty; the pixels are stored row by row, logo_width to
    // a row.
    if (const std::uint8_t* logo = display::skin().logo.get())
        for (int y = 0; y < display::logo_height; ++y)
            for (int x = 0; x < display::logo_width; ++x)
                window_pixel(14 + x, 23 + y, logo[y * display::logo_width + x]);
    for (const Line& line : lines)
        window_text(line.x, line.y, line.text, line.ink == Ink::dark ? c.menu_dark : c.menu_black, c.menu_light);
    const int ok = add_button(ok_button);
    display::show_cursor();
    for (;;) {
        const int event = wait_window_event();
        const platform::KeyCode key = platform::input().key_event;
        // Escape and O have no button here, so they are tested on the key event itself; O with a
        // modifier bit set is a different code and does not match.
        if (event == ok || key == vk_escape || key == 'O') break;
    }
    close_window();
    // close_window hides the cursor before it redraws, so it is shown again here.
    display::show_cursor();
}

}  // namespace kelvra::ui
