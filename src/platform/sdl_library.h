// SDL is loaded when the window opens, not when the program starts. Linked, SDL brings some fifty
// libraries (sound, Wayland, X, D-Bus) into every start, and the loader's work for them is most of
// what `kelvra --version` or a conversion costs. The window layer calls SDL's functions as usual:
// their definitions here pass each call to the library, which the first call loads.
#pragma once

#include <string>

namespace kelvra::platform {

// The library as the system knows it by its interface number (SDL 2).
inline constexpr const char* sdl_library_file = "libSDL2-2.0.so.0";

// Loads `file` as the SDL library and finds in it every function the window layer calls; from
// then on the calls reach that library. False, with the cause in `error` (the library cannot be
// loaded, or it lacks a function), when it cannot serve; the functions are then as they were. A
// library already loaded from the same file is kept.
bool load_sdl_library(std::string& error, const char* file = sdl_library_file);

}  // namespace kelvra::platform
