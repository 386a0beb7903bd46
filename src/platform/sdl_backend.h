// The real program's window: SDL2's window surface, into which the changed rows are converted
// (at the window's whole-number scale, or centred at the largest whole scale on a desktop-sized
// window in full-screen mode) and from which only the changed areas are sent to the window system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace kelvra::platform {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    bool started() const { return started_; }

    bool open_output(int width, int height, bool full_screen, int& depth) override;
    void close_output() override;
    std::string output_error() const override { return error_; }
    void output_size(int& width, int& height) override;
    void desktop_size(int& width, int& height) override;
    void usable_area(int& width, int& height) override;
    int refresh_rate() override;
    bool lock_surface(OutputSurface& out) override;
    void unlock_and_show(const std::vector<ShownArea>& changed) override;
    bool next_event(Event& event) override;
    void sleep_ms(int ms) override;
    bool wait_event(int ms) override;
    std::uint32_t ticks_ms() override;
    void set_title(const std::string& title) override;
    void raise_window() override;
    void show_system_pointer(bool shown) override;

private:
    bool make_staging(int width, int height);  // the 32-bit surface for a window of another format
    void keep_window_on_desktop(int width, int height);

    bool started_ = false;
    SDL_Window* window_ = nullptr;
    bool open_ = false;
    // The window surface as it was last locked: another one, or one of another size, holds nothing
    // that was shown.
    SDL_Surface* locked_ = nullptr;
    void* locked_pixels_ = nullptr;
    int locked_width_ = 0, locked_height_ = 0;
    bool fresh_ = true;
    // Where the window surface has a pixel format of its own, the frame buffer is converted to
    // 32-bit pixels here and blitted into it.
    SDL_Surface* staging_ = nullptr;
    std::vector<SDL_Rect> rects_;  // the changed areas, handed to SDL
    std::vector<std::string> dropping_;  // files of a drop still being delivered
    std::string title_;
    std::string error_;  // why the window could not be opened
};

}  // namespace kelvra::platform
