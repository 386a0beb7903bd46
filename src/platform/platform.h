// The program's only window onto the window system: the 8-bit frame buffer and its presentation,
// the input state that the polls fill, the message pumps and a few system services.
// Everything above this layer reads the public input values and writes frame buffer bytes; it never
// sees a window-system type.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra::platform {

class Backend;

// A key event word: virtual-key code in bits 0-7, modifier bits, and the release bit.
using KeyCode = std::uint32_t;
inline constexpr KeyCode key_shift = 256;
inline constexpr KeyCode key_ctrl = 512;
inline constexpr KeyCode key_alt = 1024;
inline constexpr KeyCode key_released = 0x10000;

// Virtual-key codes the platform layer itself looks at.
inline constexpr int vk_return = 0x0D;
inline constexpr int vk_shift = 0x10;
inline constexpr int vk_control = 0x11;
inline constexpr int vk_menu = 0x12;
// The right Alt key (AltGr), which the window system reports as Ctrl and Alt held together.
inline constexpr int vk_altgr = 0xA5;
inline constexpr int vk_f10 = 0x79;
inline constexpr int vk_oem_7 = 222;
inline constexpr int quote_key_code = 253;

inline constexpr const char* program_title = "Kelvra 2.00 a96.5%";

// A mouse button, as every layer names it. The values are the button's bit in MouseButtons and
// the rows of the operation table (no button, left, right).
enum class MouseButton : std::uint8_t { none = 0, left = 1, right = 2 };

// The mouse buttons held at once.
class MouseButtons {
public:
    constexpr MouseButtons() = default;
    constexpr MouseButtons(MouseButton button) : bits_(static_cast<std::uint8_t>(button)) {}

    constexpr bool any() const { return bits_ != 0; }
    constexpr bool none() const { return bits_ == 0; }
    constexpr bool holds(MouseButton button) const {
        return button != MouseButton::none && (bits_ & static_cast<std::uint8_t>(button)) != 0;
    }
    // Bit 0 the left button, bit 1 the right one.
    constexpr std::uint8_t bits() const { return bits_; }
    // The one button that a press of a menu button or a step of an operation takes these for: the
    // left one held alone is the left one, and both held count as the right one, so that only the
    // three rows of the operation table are ever read.
    constexpr MouseButton acting() const {
        return bits_ == 0 ? MouseButton::none : bits_ == 1 ? MouseButton::left : MouseButton::right;
    }

    constexpr MouseButtons operator|(MouseButtons other) const { return from_bits(bits_ | other.bits_); }
    constexpr MouseButtons operator&(MouseButtons other) const { return from_bits(bits_ & other.bits_); }
    constexpr MouseButtons without(MouseButtons other) const { return from_bits(bits_ & ~other.bits_); }
    MouseButtons& operator|=(MouseButtons other) { return *this = *this | other; }
    MouseButtons& remove(MouseButtons other) { return *this = without(other); }
    friend constexpr bool operator==(MouseButtons, MouseButtons) = default;

private:
    static constexpr MouseButtons from_bits(int bits) {
        MouseButtons b;
        b.bits_ = static_cast<std::uint8_t>(bits & 3);
        return b;
    }
    std::uint8_t bits_ = 0;
};

struct RgbColour {
    int r = 0, g = 0, b = 0;
};
using PaletteColours = std::array<RgbColour, 256>;

struct DirtyRow {
    int first_column = 0;
    int width = 0;  // 0: the row is clean
};

inline constexpr int full_refresh_pending = 16000;
inline constexpr int rows_only = -1;

// The whole-number scales a window can show the frame buffer at; a window asked for the fitting
// scale takes the largest at which it fits in the desktop.
inline constexpr int largest_window_scale = 8;
inline constexpr int fitting_window_scale = 0;

// The scale of a window showing a frame of frame_width x frame_height in a usable area of
// area_width x area_height: the one asked for (or, for fitting_window_scale, the largest there is)
// lowered to the largest at which the window fits, and never below 1.
int window_scale_that_fits(int frame_width, int frame_height, int area_width, int area_height, int asked);

// Where the frame buffer lies on the output surface: each of its pixels is shown as a square of
// scale x scale surface pixels, the first at (left, top). The rest of the surface is black.
struct OutputLayout {
    int width = 0, height = 0;  // the surface, in its own pixels
    int scale = 1;
    int left = 0, top = 0;
    bool operator==(const OutputLayout&) const = default;
};
// The layout of a frame of frame_width x frame_height on a surface of width x height: the largest
// whole scale, at most max_scale, at which the frame fits, centred; a surface smaller than the frame
// shows its top left part.
OutputLayout lay_out_output(int frame_width, int frame_height, int width, int height, int max_scale);

// The frame buffer and everything needed to show it.
struct Display {
    int screen_width = 0;
    int screen_height = 0;
    std::unique_ptr<std::uint8_t[]> frame_buffer_storage;
    std::uint8_t* frame_buffer = nullptr;  // screen_width * screen_height palette indices

    // What the output shows, as palette indices: rows drawn again as they were (the cursor hidden
    // and shown at the same place, a status text written again) are not shown again. Null when it
    // could not be had; every dirty row is then shown.
    std::unique_ptr<std::uint8_t[]> shown;

    bool ready = false;        // the output exists; every output operation does nothing without it
    bool full_screen = false;
    // The window system did not grant full screen when it was last asked (there is no window
    // manager, say): the program runs in a window, and a new screen mode does not ask again.
    bool full_screen_refused = false;
    bool refusal_unreported = false;  // the status line has not said so yet
    int output_depth = 32;     // 8, 15, 16 or 32 bits per pixel of the output surface
    // The whole-number scale asked for the window (1 to largest_window_scale, or
    // fitting_window_scale), and the one it has, lowered so that the window fits the desktop's
    // usable area; full screen takes the largest that fits the desktop.
    int window_scale = 1;
    int window_scale_in_force = 1;
    OutputLayout output;
    int full_refresh = rows_only;
    // Rows to show. A present narrows each record to the columns that differ from what is shown.
    std::vector<DirtyRow> dirty_rows;
    // When the output last showed something, in milliseconds of time_ms(), and how long the
    // display takes to show a new picture (0 when it does not say): the polls show no more often.
    std::uint32_t last_show_ms = 0;
    std::uint32_t refresh_interval_ms = 0;

    struct HardwareEntry {
        std::uint8_t red = 0, green = 0, blue = 0, flags = 5;
    };
    std::array<HardwareEntry, 256> hardware_palette{};
    std::array<std::uint32_t, 256> table15{};
    std::array<std::uint32_t, 256> table16{};
    std::array<std::uint32_t, 256> table32{};
    // The 32-bit words of two pixels side by side, indexed by their two palette indices (the left
    // one in the low byte): half the look-ups of the 32-bit conversion. Made again at the first
    // present after a colour changed.
    std::vector<std::uint64_t> table32_pairs;
    bool pairs_stale = true;
    std::vector<std::uint32_t> scaled_row;  // one frame buffer row at a large scale, on its way
};

// A key press that no poll or read_key has taken yet.
struct PendingKey {
    KeyCode code = 0;
    char character = 0;     // the printable character typed with it, 0 when none
    bool released = false;  // let go before it was taken: a quick tap
};
// More keys than anyone types ahead of the program; further presses are dropped.
inline constexpr int pending_key_capacity = 64;

// Raw values are written while messages are processed; the public ones only by the polls.
struct Input {
    int raw_mouse_x = 0;
    int raw_mouse_y = 0;
    MouseButtons raw_buttons;
    // A quick click must not vanish between two polls: a button pressed since the buttons were last
    // taken stays down in raw_buttons until one poll has seen it, and its release waits here. So
    // does a release after moves no poll has seen, so that a stroke reaches where it ended.
    MouseButtons unseen_presses;
    MouseButtons pending_releases;
    // A move that came after such a press or release, kept for the next pump.
    bool move_waiting = false;
    int waiting_move_x = 0, waiting_move_y = 0;
    bool shift = false, ctrl = false, alt = false;
    bool altgr = false;            // counts as Ctrl and Alt together
    // Every key press waits here in order until a poll or read_key takes it, one at a time, so
    // that fast typing and key repeat lose nothing. Releases are not kept (no shortcut is a
    // release); a click key's release lets its button go (at once, or after the poll that takes
    // its quick tap).
    std::array<PendingKey, pending_key_capacity> pending_keys{};
    int first_pending_key = 0;
    int pending_key_count = 0;
    bool app_active = true;        // some window managers send no first focus event
    // The window's close box was clicked: the main loop asks to quit, whatever keys are bound.
    // It is never a key, so no window reading keys takes it for one.
    bool close_requested = false;

    int mouse_x = 0;
    int mouse_y = 0;
    MouseButtons mouse_buttons;
    KeyCode key_event = 0;
    char typed_char = 0;           // the printable character that came with key_event, 0 when none
};

// Calls into the layers above, installed by them; each may be left empty.
struct Hooks {
    void (*hide_cursor)() = nullptr;                 // remove cursor and paintbrush preview
    void (*show_cursor)() = nullptr;                 // draw them again
    void (*update_paintbrush_position)() = nullptr;  // picture point under the mouse
    void (*constrain_mouse)(int& x, int& y) = nullptr;  // keeps a running operation in its view
    const KeyCode* movement_shortcuts = nullptr;     // six keys: up, down, left, right, left click, right click
    void (*load_dropped_file)(const std::string& path) = nullptr;
    void (*refuse_dropped_files)() = nullptr;        // more than one file was dropped
    // Shows a failure's message in the program's own message box; false when it cannot be shown
    // (no frame buffer or no font yet).
    bool (*show_error)(const std::string& text) = nullptr;
};

struct Drive {
    std::string path;  // mount point, ending in "/"
    int type = 2;      // 0 floppy, 2 fixed, 3 CD-ROM, 4 network
};

Display& display();
Input& input();
Hooks& hooks();
// Clears the display, input and hooks (the backend stays installed).
void reset_platform();

void set_backend(Backend* backend);
Backend* backend();

// Display output.
bool init_display(bool full_screen_setting);  // false: no frame buffer could be allocated
void release_display();
void toggle_full_screen();
// Whether full screen was refused since the last call: the caller tells the user.
bool take_full_screen_refusal();
void set_palette(const PaletteColours& palette);
void set_palette_entry(int index, int r, int g, int b);
void mark_rows_dirty(int x, int y, int width, int height);
void present_screen();
// Milliseconds until the polls may show the screen again, 0 when they may now: they show it no
// more often than the display refreshes.
int show_pause_ms();
std::uint8_t* frame_buffer_row(int y);
// Shows the window at a whole-number scale: each frame buffer pixel a square of scale x scale (1 to
// largest_window_scale, or fitting_window_scale for the largest that fits, and no larger than lets
// the window fit the desktop's usable area), the window sized to match, and mouse positions mapped
// back to frame buffer pixels. The frame buffer stays as it is. A new screen mode keeps the scale,
// lowered where the new size does not fit; full screen has its own, and a window it goes back to
// has this one again. Returns the scale of the window.
int set_window_scale(int scale);
// The scale of the window (in full screen, of the window it goes back to).
int window_scale_in_force();
// The largest scale at which the window of the current screen mode fits the desktop.
int largest_window_scale_that_fits();
// The frame buffer pixel under a point of the output surface, clamped to the screen.
void output_to_frame(int& x, int& y);

// Input and pumps.
void poll_input();
void pump_messages();
// Handles the messages already waiting and returns at once, active or not: for waits on another
// program, which must not block until the window is active again.
void pump_pending_messages();
void present_and_pump();
KeyCode read_key();
// Forgets the key presses not taken yet (they were meant for another program's window).
void clear_pending_keys();
void wait_button_change();
// Puts the mouse somewhere (a mode switch centres it), clamped to the screen.
void set_mouse_position(int x, int y);

// Services.
void delay_ticks(int ticks);
std::uint32_t time_ms();
std::uint64_t free_memory();
std::vector<Drive> list_drives();
// The process's current directory into `directory`; false (and `directory` unchanged) when it
// cannot be read.
[[nodiscard]] bool read_current_directory(std::string& directory);
void set_window_title(const std::string& text);
// Tells the user that an action failed and why ("walk.gif cannot be saved: the disk is full"): in
// the program's own message box, or on standard error while there is no window to show it in.
void signal_error(std::string_view text);
// The user's home folder without a trailing "/": $HOME when it names a folder by its full path,
// otherwise the one the password database gives the user; empty when neither knows one.
std::string home_directory();
// The folder that holds the program, ending in "/".
std::string program_directory();
// The folder of the skin and the shipped settings and keyboard files, ending in "/": the program's
// own folder when the skin is there, otherwise ../share/kelvra/ beside it when the skin is there
// (an installed program), otherwise the program's folder.
std::string data_directory();
inline constexpr const char* skin_file_name = "Skin/Default.png";
// Ends the process at once, as a quit message from the window system does.
[[noreturn]] void end_process(int code);
// SIGTERM, SIGINT and SIGHUP (the terminal closed) then ask the program to end: what is under way
// is finished (a save writes its file whole), and the next pump of messages, in any loop or wait,
// ends the process.
void catch_termination_signals();
bool termination_requested();
void forget_termination_request();  // tests
// Ends the program when it has no window to show itself in, saying why on standard error: a
// program that cannot be seen cannot be used, and would otherwise wait for input for ever.
[[noreturn]] void end_without_window(const std::string& reason);

}  // namespace kelvra::platform
