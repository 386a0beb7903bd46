// The size that the window system really gave a window. SDL takes some requests as granted
// without asking: on X11 without a window manager a full-screen request is never answered, yet
// SDL believes the window is as large as the desktop, and draws and maps the mouse so.
#pragma once

struct SDL_Window;

namespace kelvra::platform {

// The window's size as the window system holds it; false when it cannot be asked (a system other
// than X11), and SDL's own size is all there is.
bool window_system_size(SDL_Window* window, int& width, int& height);

}  // namespace kelvra::platform
