// A backend without a window, for tests: events come from a script, time is virtual, the output
// surface is memory the test can read, and titles are recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace kelvra::platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // Script: events are delivered in order; end_batch() makes the current pump stop there, so the
    // next events arrive in a later pump (a later iteration of a loop).
    void queue(const Event& event);
    void end_batch();
    // Runs a function inside a pump, at its place in the script.
    void queue_call(std::function<void()> call);
    // Nothing more arrives until `ms` milliseconds of the program's time have passed from when the
    // script gets here: a button held that long, a pause between two clicks.
    void wait(int ms);
    void move_mouse(int x, int y);
    void press_button(MouseButton button);
    void release_button(MouseButton button);
    void press_key(int code);         // virtual-key code
    void release_key(int code);
    void type_key(int code, char character = 0);  // press with its character, held over one pump, release
    bool script_empty() const { return script_.empty(); }

    std::vector<std::string> titles;
    std::uint64_t memory = 512ull * 1024 * 1024;
    std::string exe_path;  // the program's own path; its folder holds the settings
    int desktop_width = 1920, desktop_height = 1080;
    // The inside of the largest window: a desktop less its panels and the window's frame. 0: the
    // whole desktop.
    int usable_width = 0, usable_height = 0;
    int surface_depth = 32;
    bool fail_open = false;
    bool refuse_full_screen = false;  // as X11 does without a window manager
    int full_screen_requests = 0;
    bool fail_lock = false;      // the surface cannot be written for now
    bool output_open = false;
    bool output_full_screen = false;
    bool system_pointer_shown = true;
    int shows = 0;               // presents that reached the output
    int last_show_first = 0, last_show_rows = 0;  // the surface rows the last present covered
    std::vector<ShownArea> last_shown;            // and its areas
    std::vector<std::uint32_t> show_times;        // the clock at every present
    int refresh_hz = 0;          // the display's refresh rate; 0 says none, and presents are not paced
    std::uint32_t clock = 0;     // virtual milliseconds
    int idle_limit = 100000;     // empty-script sleeps tolerated before the test is aborted

    // The converted output, 32-bit pixels when surface_depth is 32: in a window as large as it was
    // asked, in full screen as large as the desktop.
    std::vector<std::uint8_t> surface;
    int surface_pitch = 0;
    int surface_width = 0, surface_height = 0;
    std::uint32_t surface_pixel(int x, int y) const;

    bool open_output(int width, int height, bool full_screen, int& depth) override;
    void close_output() override;
    void output_size(int& width, int& height) override;
    std::string output_error() const override { return "the test's output fails to open"; }
    void desktop_size(int& width, int& height) override;
    void usable_area(int& width, int& height) override;
    int refresh_rate() override { return refresh_hz; }
    bool lock_surface(OutputSurface& out) override;
    void unlock_and_show(const std::vector<ShownArea>& changed) override;
    bool next_event(Event& event) override;
    void sleep_ms(int ms) override;
    // A wait of the script that ends within `ms` ends the wait then: what follows it has come.
    bool wait_event(int ms) override;
    std::uint32_t ticks_ms() override;
    void set_title(const std::string& title) override;
    std::uint64_t free_memory() override;
    void show_system_pointer(bool shown) override { system_pointer_shown = shown; }
    std::string executable_path() override;
    // The desktop's chooser, answered by the test: what it asked, and what it answers.
    std::vector<FileDialogRequest> file_dialogs;
    FileDialogResult file_dialog_result = FileDialogResult::unavailable;
    std::string file_dialog_path;
    FileDialogResult file_dialog(const FileDialogRequest& request, std::string& path) override;

private:
    struct Step {
        enum class Kind { event, batch_end, call, wait } kind = Kind::event;
        Event event;
        std::function<void()> call;
        int wait_ms = 0;
        bool waiting = false;          // the wait has begun
        std::uint32_t wait_until = 0;  // when it ends
    };
    std::deque<Step> script_;
    int idle_sleeps_ = 0;
    bool fresh_ = false;  // the surface was made anew and has not been locked since
};

// Installs a fresh headless backend for the lifetime of the object and resets the platform state.
class HeadlessSession {
public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessBackend& backend() { return backend_; }

private:
    HeadlessBackend backend_;
};

}  // namespace kelvra::platform
