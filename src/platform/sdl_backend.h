// The real program's window: SDL2 with a streaming texture shown 1:1, or scaled by whole
// factors on a desktop-sized window in full-screen mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kelvra::platform {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    bool started() const { return started_; }

    bool open_output(int width, int height, bool full_screen, int& depth) override;
    void close_output() override;
    std::string output_error() const override { return error_; }
    void desktop_size(int& width, int& height) override;
    std::uint8_t* lock_surface(int& pitch) override;
    void unlock_and_show(int first_row, int rows) override;
    bool next_event(Event& event) override;
    void sleep_ms(int ms) override;
    std::uint32_t ticks_ms() override;
    void set_title(const std::string& title) override;
    void raise_window() override;
    void show_system_pointer(bool shown) override;

private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> shadow_;  // what the texture shows, kept so only changed rows are sent
    std::vector<std::string> dropping_;  // files of a drop still being delivered
    std::string title_;
    std::string error_;  // why the window could not be opened
};

}  // namespace kelvra::platform
