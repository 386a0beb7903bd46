// The modal dialog window every dialog of the program is built on: it is drawn into the frame
// buffer centred on the screen, holds push buttons, palette blocks, scrollers and plain hit areas
// numbered from 1 in creation order, and reports which of them the user used. Coordinates given
// to the routines below are relative to the window's top-left corner.
//
// A dialog opens the window, adds its controls, shows the cursor, loops on wait_window_event()
// until it has its answer, then closes the window, which redraws what lay under it. A window
// opened while another is open keeps the outer one: closing it puts the outer window back on
// screen and makes its controls answer again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kelvra::ui {

inline constexpr platform::KeyCode no_key = 0xFFFF;

// Virtual-key codes the dialogs bind their buttons to.
inline constexpr platform::KeyCode vk_return = platform::vk_return;
inline constexpr platform::KeyCode vk_escape = 0x1B;
// Picks a colour from anywhere on the screen in the windows that offer it.
inline constexpr platform::KeyCode vk_space = 0x20;
inline constexpr platform::KeyCode vk_f1 = 0x70;

inline constexpr int palette_block_width = 164;
inline constexpr int palette_block_height = 86;
inline constexpr int scroller_width = 11;
inline constexpr int title_band_height = 12;

struct WindowButton {
    int number, x, y, width, height;
    platform::KeyCode key;
};

struct PaletteBlock {
    int number, x, y;
};

struct Scroller {
    int number, x, y, height;
    int count;     // items in the list
    int visible;   // items shown at once
    int position;  // first item shown, 0 .. count - visible
    int cursor_height;
};

struct HitArea {
    int number, x, y, width, height;
};

// One row of a dialog's button table; the row's place in the table is the button's number when
// the table is added first.
struct ButtonRow {
    int x, y, width, height;
    const char* label;
    int underline;  // 1-based position of the underlined label character, 0 for none
    platform::KeyCode key;
};

// Everything one open window owns.
struct WindowFrame {
    int window_x = 0;  // screen position of the window's top-left corner
    int window_y = 0;
    int window_width = 0;
    int window_height = 0;
    // What the window changed and gives back when it closes.
    int menu_top_at_open = 0;
    bool menu_visible_at_open = false;
    std::uint8_t cursor_shape_at_open = 0;
    bool hide_paintbrush_preview_at_open = false;

    int control_count = 0;
    std::vector<WindowButton> buttons;  // only the active ones
    std::vector<PaletteBlock> palette_blocks;
    std::vector<Scroller> scrollers;
    std::vector<HitArea> areas;
    // The scroller arrow held down long enough to repeat: the scroller's number and the arrow's
    // step (-1 up, +1 down); 0 while no arrow repeats.
    int repeating_scroller = 0;
    int repeating_step = 0;
};

// A window that another one opened on top of: its record and the screen as it was then.
struct OuterWindow {
    WindowFrame frame;
    std::vector<std::uint8_t> screen;
};

struct Windows : WindowFrame {
    bool open = false;
    // Details of the last event: which mouse button (1 left, 2 right; 2 also for Shift with a
    // button's key), or for a scroller 1 up, 2 down, 3 track; and the scroller's new position.
    int event_button = 0;
    int scroller_value = 0;
    std::vector<OuterWindow> outer;  // innermost last
};

Windows& windows();
void reset_windows();

// Calls from the windows up to the program, installed by it; each may be left empty. They outlive
// reset_windows, which clears only the windows' state.
struct WindowHooks {
    // A window opens while no other is open: an operation under way is abandoned, unless one of
    // its own steps opened the window.
    void (*leave_operation)() = nullptr;
    // The last window closed: the main loop takes the mouse as newly come to the menu bar.
    void (*forget_menu_hover)() = nullptr;
};
WindowHooks& window_hooks();

// Hides the cursor and draws an empty window with its title; the caller adds the controls and
// shows the cursor.
void open_window(int width, int height, std::string_view title);
// Removes the window and gives back what it changed; leaves the cursor hidden and no key or click
// pending.
void close_window();
// One input poll: the number of the control used, 0 for nothing, -1 for a click outside the
// window. A press on the title band moves the window.
int wait_window_event();

// The window's pixels as they are on screen (null when no memory is left), and back at the
// window's position.
std::unique_ptr<std::uint8_t[]> save_window_pixels();
void restore_window_pixels(const std::uint8_t* pixels);
// Shows on screen what lies under the window: the outer window, or the picture and the menu bar
// as they were when the window opened.
void redraw_under_window();

// Controls; each returns its number.
int add_button(int x, int y, int width, int height, std::string_view label, int underline, bool active,
               platform::KeyCode key);
int add_button(const ButtonRow& row, bool active = true);
void add_buttons(std::span<const ButtonRow> rows);
int add_palette_block(int x, int y);
int add_scroller(int x, int y, int height, int count, int visible, int position);
int add_area(int x, int y, int width, int height);
// A hit area drawn as the sunken box of a text field of `characters` characters.
int add_input_box(int x, int y, int characters);

// The control with that number in the open window, or null.
Scroller* find_scroller(int number);
const HitArea* find_area(int number);
const PaletteBlock* find_palette_block(int number);

// Drawing inside the window (no control is made).
void window_pixel(int x, int y, std::uint8_t colour);
void window_fill(int x, int y, int width, int height, std::uint8_t colour);
void draw_frame(int x, int y, int width, int height, std::uint8_t edge1, std::uint8_t edge2, std::uint8_t corner_side,
                std::uint8_t corner_top_left, std::uint8_t corner_bottom_right);
void draw_flat_frame(int x, int y, int width, int height, std::uint8_t colour);
void draw_sunken_frame(int x, int y, int width, int height);
void draw_raised_frame(int x, int y, int width, int height);
void draw_double_frame(int x, int y, int width, int height);
void draw_pressed_frame(int x, int y, int width, int height);
void draw_text_box(int x, int y, int characters);
void print_in_box(const HitArea& area, std::string_view text);

// After a dialog changed a scroller's count, visible or position.
void set_scroller_size(Scroller& scroller);
void draw_scroller_cursor(const Scroller& scroller);

// The selection marks beside the colours of the window's first palette block.
void clear_palette_marks();
void mark_palette_range(int first, int last);

// Lets the user click a colour of the block or anywhere outside the window; -1 when cancelled
// with the right button or Escape.
int pick_colour_in_block(int block);
// Shows the picture and menu bar without the window until the user clicks a colour anywhere on
// the screen (`buttons`: those that clicked it) or presses Escape (no button).
void pick_colour_from_screen(int& colour, platform::MouseButtons& buttons);

// Paintbrush sprite n (0-47) on a 16 x 16 light square, its handle at (x + 8, y + 8).
void draw_paintbrush_sprite(int x, int y, int n);
// Drive icon n (0-4), 7 x 7.
void draw_drive_icon(int x, int y, int n);
// A 16 x 64 ramp through the colours from a (top) to b (bottom).
void draw_gradient_bar(int x, int y, int a, int b);
void draw_wave_glyph(int x, int y, std::uint8_t colour, int spacing);

// The colour of the square under a window point of a palette block, or -1 off the squares.
int palette_block_colour(const PaletteBlock& block, int x, int y);
// The colour of row 0..63 of the ramp from a to b; always between a and b.
int gradient_bar_colour(int row, int a, int b);
// Scroller geometry: the cursor's height and its offset in the track, and the position a click
// at track row `row` (relative to the scroller's top) asks for.
int scroller_cursor_height(int height, int count, int visible);
int scroller_cursor_offset(const Scroller& scroller);
int scroller_position_at(const Scroller& scroller, int row);

}  // namespace kelvra::ui
