// The menu bar at the bottom of the screen: the menu bitmap with its buttons, the palette strip,
// the fore/back colour box and the status line with the coordinates and the file name.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvra::display {

inline constexpr int menu_height = 44;
inline constexpr int palette_strip_x = 255;

struct MenuBar {
    bool menu_visible = true;
    int menu_top = 0;        // first screen row of the menu bar; screen_height while hidden
    int status_row = 0;      // screen row of the status text
    int palette_offset = 0;  // first colour shown in the palette strip: a multiple of 8 in [0, 256 - palette_cells]
    int palette_cells = 0;   // colours the strip shows, 8 per column
    bool dialog_active = false;  // a window is open or the separator is dragged
    // A message holds the status line: the coordinates wait until the status line is written
    // again (a hover text, the coordinates after a button went down over the picture).
    bool status_message_shown = false;
    // A note stands in the status text area until the mouse leaves this point.
    bool note_shown = false;
    int note_mouse_x = 0;
    int note_mouse_y = 0;
};

MenuBar& menu_bar();
void reset_menu_bar();

// Recomputes the geometry for the screen size: menu_top, status_row, palette_cells, and brings
// palette_offset back into range.
void set_menu_geometry();
// The largest first colour of the strip that still fills it.
int highest_palette_offset();
// The colour of the palette strip cell under a screen point (gaps included), or -1.
int palette_colour_at(int mx, int my);
// Width of the status text area (hover texts), from x = 18.
int status_area_width();

// Writes at screen (x, menu_top + y) while the menu is visible.
void put_menu_pixel(int x, int y, std::uint8_t colour);
// Writes into the menu bitmap and on screen, so that later redraws show it.
void set_menu_pixel(int x, int y, std::uint8_t colour);
void draw_menu();
void draw_colour_box();
void draw_palette();
void draw_palette_marker(std::uint8_t colour);
// Redraws the strip cell of one colour, when the strip shows it.
void draw_palette_cell(int colour);
void scroll_palette_to_fore();
void draw_separator();
void draw_button_sprite(int button, int sprite);
void draw_paintbrush_icon();
void show_file_name();
// Whether the mouse is over a view of the picture: above the menu bar and off the separator.
bool mouse_over_picture();
// Writes a note in the status text area ("Only the first 256 of its 300 colours were read"),
// cut to its width. It stays there, over the hover texts and the coordinates, until the mouse
// moves.
void show_status_note(std::string_view text);
// Once the mouse has moved, ends the note: true then, and the caller draws the status line anew.
bool end_moved_status_note();
// The status line's coordinates template for the current operation ("X:       Y: ...").
void draw_status_template();
// Writes a message over the status text area, where it stays until the line is written again.
void show_status_message(std::string_view text);
// The picture point under the paintbrush in the status line (and, for the pipette and replace
// colour, the colour there); the default step of every operation.
void show_coordinates();

}  // namespace kelvra::display
