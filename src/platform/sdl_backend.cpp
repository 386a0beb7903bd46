#include "platform/sdl_backend.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_window_size.h"

namespace kelvra::platform {

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Drivers that show nothing: SDL falls back to them when no display can be reached, and the
// program would then wait unseen for input for ever.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Starts SDL's video on the first driver that shows a window, unless the user names a driver.
bool start_video() {
    if (!named("SDL_VIDEODRIVER")) {
        std::string drivers;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const char* driver = SDL_GetVideoDriver(i);
            if (!driver || shows_nothing(driver)) continue;
            if (!drivers.empty()) drivers += ',';
            drivers += driver;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Full screen counts as granted once the window system gave the window the size that SDL
// believes it has: a window manager answers within a few frames, and without one no answer comes.
bool full_screen_granted(SDL_Window* window) {
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        int believed_width = 0, believed_height = 0, width = 0, height = 0;
        SDL_GetWindowSize(window, &believed_width, &believed_height);
        if (!window_system_size(window, width, height)) return true;
        if (width == believed_width && height == believed_height) return true;
        if (SDL_GetTicks() - start >= 500) return false;
        SDL_Delay(10);
    }
}

// SDL's own words ("x11 not available") do not tell the user what to mend.
std::string why_video_failed() {
    if (named("SDL_VIDEODRIVER"))
        return std::string("the video driver \"") + std::getenv("SDL_VIDEODRIVER") + "\" cannot start (" +
               SDL_GetError() + ")";
    if (named("DISPLAY")) return std::string("the display \"") + std::getenv("DISPLAY") + "\" cannot be reached";
    if (named("WAYLAND_DISPLAY"))
        return std::string("the Wayland display \"") + std::getenv("WAYLAND_DISPLAY") + "\" cannot be reached";
    return "no display is named (DISPLAY is not set)";
}

// The depth at which the frame buffer is converted straight into a surface of this pixel format;
// 0 for a format of the surface's own, which a blit converts to.
int direct_depth(Uint32 format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGB888: return 32;
    case SDL_PIXELFORMAT_RGB565: return 16;
    case SDL_PIXELFORMAT_RGB555: return 15;
    default: return 0;
    }
}

// A display that does not say how often it refreshes is taken to refresh at the common rate.
constexpr int assumed_refresh_rate = 60;

}  // namespace

SdlBackend::SdlBackend() {
    // The termination signals end the program from its pumps, as the system's quit message does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catch_termination_signals();
    // The close box asks the program, which decides; only signals end the process directly.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    started_ = SDL_Init(SDL_INIT_TIMER) == 0 && start_video();
    if (!started_) error_ = why_video_failed();
    // On X11 the window surface is shared memory that the server copies from: only the changed
    // areas travel, and nothing is drawn twice. SDL would otherwise draw it through OpenGL, which
    // without a graphics driver is many times slower. Other systems keep SDL's own choice.
    const char* driver = started_ ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::string_view(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    title_ = program_title;
}

SdlBackend::~SdlBackend() {
    close_output();
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();
}

bool SdlBackend::open_output(int width, int height, bool full_screen, int& depth) {
    if (!started_ || width <= 0 || height <= 0) return false;
    const auto failed = [this](const char* what) {
        error_ = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    if (!window_) {
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN);
        if (!window_) return failed("the window system refused the window");
        SDL_StartTextInput();
    }
    if (full_screen) {
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            return failed("full screen was refused");
        if (!full_screen_granted(window_)) {
            SDL_SetWindowFullscreen(window_, 0);
            error_ = "the window system did not grant full screen";
            return false;
        }
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        keep_window_on_desktop(width, height);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return failed("nothing can be drawn in the window");
    depth = direct_depth(surface->format->format);
    if (depth == 0) {
        if (!make_staging(surface->w, surface->h)) return failed("the window cannot show a screen of that size");
        depth = 32;
    }
    open_ = true;
    fresh_ = true;
    return true;
}

void SdlBackend::keep_window_on_desktop(int width, int height) {
    SDL_Rect area;
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &area) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // A window made larger where it stands would reach past the desktop's edge: it moves back in,
    // as far as it fits.
    const int moved_x = std::max(std::min(x, area.x + area.w - right - width), area.x + left);
    const int moved_y = std::max(std::min(y, area.y + area.h - bottom - height), area.y + top);
    if (moved_x != x || moved_y != y) SDL_SetWindowPosition(window_, moved_x, moved_y);
}

bool SdlBackend::make_staging(int width, int height) {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (staging_) SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
    return staging_ != nullptr;
}

void SdlBackend::close_output() {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ = nullptr;
    locked_ = nullptr;
    open_ = false;
}

void SdlBackend::output_size(int& width, int& height) {
    width = height = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void SdlBackend::desktop_size(int& width, int& height) {
    SDL_DisplayMode mode;
    // Before there is a window the first display is asked; a failed index lookup falls back to it
    // as well.
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
        width = mode.w;
        height = mode.h;
    } else {
        width = 640;
        height = 480;
    }
}

void SdlBackend::usable_area(int& width, int& height) {
    SDL_Rect area;
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &area) != 0) {
        desktop_size(width, height);
        return;
    }
    width = area.w;
    height = area.h;
    // The frame the window manager puts round the window takes room too; it is known once the
    // window has been shown and the window manager's word has come (the events stay queued).
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window_) SDL_PumpEvents();
    if (window_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) &&
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        width -= left + right;
        height -= top + bottom;
    }
}

int SdlBackend::refresh_rate() {
    SDL_DisplayMode mode;
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return assumed_refresh_rate;
}

bool SdlBackend::lock_surface(OutputSurface& out) {
    if (!open_) return false;
    // SDL makes the window surface anew when the window changed size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    if (surface != locked_ || surface->pixels != locked_pixels_ || surface->w != locked_width_ ||
        surface->h != locked_height_)
        fresh_ = true;
    locked_ = surface;
    locked_pixels_ = surface->pixels;
    locked_width_ = surface->w;
    locked_height_ = surface->h;
    SDL_Surface* target = surface;
    if (staging_) {
        if (staging_->w != surface->w || staging_->h != surface->h) {
            if (!make_staging(surface->w, surface->h)) return false;
            fresh_ = true;
        }
        target = staging_;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    out = {static_cast<std::uint8_t*>(target->pixels), target->pitch, target->w, target->h, fresh_};
    fresh_ = false;
    return true;
}

void SdlBackend::unlock_and_show(const std::vector<ShownArea>& changed) {
    if (!locked_) return;
    SDL_Surface* target = staging_ ? staging_ : locked_;
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    rects_.clear();
    for (const ShownArea& area : changed) {
        if (area.width <= 0 || area.height <= 0) continue;
        // The X server copies whole rows of the surface faster than parts of them, most of all in
        // full screen, where the frame buffer does not fill the rows: its rows go whole.
        if (staging_) {
            SDL_Rect from{area.x, area.y, area.width, area.height};
            SDL_Rect into = from;
            SDL_BlitSurface(staging_, &from, locked_, &into);
        }
        rects_.push_back({0, area.y, target->w, area.height});
    }
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

bool SdlBackend::next_event(Event& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        event = Event{};
        switch (e.type) {
        case SDL_QUIT:
            event.kind = Event::Kind::quit;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool num_lock = (e.key.keysym.mod & KMOD_NUM) != 0;
            const int code = translate_sdl_key(e.key.keysym.scancode, e.key.keysym.sym, num_lock);
            if (code == 0) continue;
            // Held keys repeat as new presses, as the keyboard's own auto-repeat does.
            event.kind = e.type == SDL_KEYDOWN ? Event::Kind::key_down : Event::Kind::key_up;
            event.code = code;
            event.repeat = e.key.repeat != 0;
            return true;
        }
        case SDL_TEXTINPUT: {
            const unsigned char c = static_cast<unsigned char>(e.text.text[0]);
            if (c < 32 || c >= 127 || e.text.text[1] != '\0') continue;  // printable ASCII only
            event.kind = Event::Kind::character;
            event.code = c;
            return true;
        }
        case SDL_MOUSEMOTION:
            event.kind = Event::Kind::mouse_move;
            event.x = e.motion.x;
            event.y = e.motion.y;
            event.time = e.motion.timestamp;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) continue;
            event.kind = e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::button_down : Event::Kind::button_up;
            event.button = e.button.button == SDL_BUTTON_LEFT ? MouseButton::left : MouseButton::right;
            return true;
        case SDL_DROPBEGIN:
            dropping_.clear();
            continue;
        case SDL_DROPFILE:
            if (e.drop.file) {
                dropping_.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            continue;
        case SDL_DROPCOMPLETE:
            event.kind = Event::Kind::drop_files;
            event.files.swap(dropping_);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                event.kind = Event::Kind::close_request;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                event.kind = Event::Kind::focus;
                event.code = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
                event.kind = Event::Kind::expose;
                return true;
            case SDL_WINDOWEVENT_MAXIMIZED:
                event.kind = Event::Kind::maximise;
                return true;
            default:
                continue;
            }
        default:
            continue;
        }
    }
    return false;
}

// The time must not be negative: the cast would turn -1 into a wait of 4294967295 ms.
void SdlBackend::sleep_ms(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

// Without an event to fill, SDL leaves the event that came in its queue for next_event.
bool SdlBackend::wait_event(int ms) { return SDL_WaitEventTimeout(nullptr, ms) != 0; }

std::uint32_t SdlBackend::ticks_ms() { return SDL_GetTicks(); }

void SdlBackend::set_title(const std::string& title) {
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlBackend::show_system_pointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::raise_window() {
    if (window_) SDL_RaiseWindow(window_);
}

}  // namespace kelvra::platform
