#include "platform/sdl_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace kelvra::platform {

bool window_system_size(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // The X library that SDL itself has loaded: asked by name, it adds no dependency of its own.
    using GetAttributes = Status (*)(::Display*, ::Window, XWindowAttributes*);
    static void* const x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    static const auto get_attributes =
        x11 ? reinterpret_cast<GetAttributes>(dlsym(x11, "XGetWindowAttributes")) : nullptr;
    XWindowAttributes attributes;
    if (!get_attributes || !get_attributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace kelvra::platform
