// What a window-system binding provides to the platform layer. The logic of the platform layer
// (latching keys, pumps, dirty rows, conversion) is the same for every backend; a backend only
// creates the output, delivers events and offers the system services.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop_file_dialog.h"
#include "platform/platform.h"

namespace kelvra::platform {

struct Event {
    enum class Kind {
        key_down,       // code: virtual-key code
        key_up,         // code: virtual-key code
        character,      // code: the printable character typed with the last key press
        mouse_move,     // x, y in frame buffer pixels
        button_down,    // button: which one
        button_up,
        focus,          // code: 1 gained, 0 lost
        close_request,  // the window's close box
        quit,           // the system asks the program to end (signals)
        drop_files,     // files: what was dropped
        expose,         // the window must be redrawn
        maximise,       // the window was maximised: toggles full screen
    };
    Event() = default;
    Event(Kind k, int c = 0) : kind(k), code(c) {}
    Event(Kind k, MouseButton b) : kind(k), button(b) {}
    Kind kind = Kind::expose;
    int code = 0;
    MouseButton button = MouseButton::none;
    bool repeat = false;  // key_down: the key's own auto-repeat while it is held
    int x = 0;
    int y = 0;
    std::vector<std::string> files;
    // mouse_move: when the backend took it from the window system, in ticks_ms(); 0 when unknown.
    std::uint32_t time = 0;
};

// The memory the frame buffer is converted into, in the output's pixel format.
struct OutputSurface {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;               // bytes from one row to the next
    int width = 0, height = 0;   // in the surface's pixels
    bool fresh = false;          // what it holds is not what was shown last: all of it is drawn
};

// A rectangle of the surface that changed, in the surface's pixels.
struct ShownArea {
    int x = 0, y = 0, width = 0, height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Creates (or re-creates) the output: a window whose inside is width x height, or with
    // full_screen one of the desktop's size. Reports the surface depth. False on failure.
    virtual bool open_output(int width, int height, bool full_screen, int& depth) = 0;
    virtual void close_output() = 0;
    // The size of the output surface as it is now.
    virtual void output_size(int& width, int& height) = 0;
    // Why the output could not be opened, for the user.
    virtual std::string output_error() const { return "the window system refused it"; }
    // The desktop's size, which decides which screen modes are offered.
    virtual void desktop_size(int& width, int& height) = 0;
    // The inside of the largest window the desktop has room for: its area less the panels, and
    // less the window's frame where the window system tells it. The whole desktop when unknown.
    virtual void usable_area(int& width, int& height) { desktop_size(width, height); }
    // How often the display shows a new picture, in hertz; 0 when it does not say.
    virtual int refresh_rate() { return 0; }
    // The surface the frame buffer is converted into; false when it cannot be written now.
    virtual bool lock_surface(OutputSurface& surface) = 0;
    // Shows what changed on the surface since the last call.
    virtual void unlock_and_show(const std::vector<ShownArea>& changed) = 0;

    // Takes the next pending event; false when none is waiting.
    virtual bool next_event(Event& event) = 0;
    virtual void sleep_ms(int ms) = 0;
    // Waits until an event is waiting, at most `ms` milliseconds; true when one came. A backend that
    // cannot wait for its events only lets the time pass.
    virtual bool wait_event(int ms) {
        sleep_ms(ms);
        return false;
    }
    virtual std::uint32_t ticks_ms() = 0;

    virtual void set_title(const std::string& title) = 0;
    virtual std::uint64_t free_memory();
    virtual std::string executable_path();
    virtual void raise_window() {}
    // Shows or hides the window system's own pointer over the window, where the program draws
    // its cursor.
    virtual void show_system_pointer(bool shown) { (void)shown; }
    // The desktop's file chooser; `path` is set when a file was chosen.
    virtual FileDialogResult file_dialog(const FileDialogRequest& request, std::string& path) {
        return run_desktop_file_dialog(request, path);
    }
};

}  // namespace kelvra::platform
