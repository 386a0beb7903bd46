/*
 * Passes each SDL call of the window layer on to a library opened at run time. One macro table of
 * functions is expanded three times: into a struct of pointers, into the lookups that fill it, and
 * into C definitions that bear SDL's own names. Such a definition asks functions() for the
 * pointers, which loads the library if none is loaded or ends the process, and then calls through
 * its own pointer. load_sdl_library may also be called beforehand, to get a failure back as text.
 * An SDL function newly called by the window layer needs one row in the table, and all three
 * expansions follow.
 */
#include "platform/sdl_library.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <string>

#include "platform/platform.h"

// Every SDL function that the window layer calls, as SDL's headers declare it (the compiler holds
// each definition below to that declaration): result, name, parameters, and the arguments passed on.
// SDL_BlitSurface is SDL's name for SDL_UpperBlit.
#define KELVRA_SDL_FUNCTIONS(F)                                                                                      \
    F(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                                   \
    F(int, SDL_Init, (Uint32 flags), (flags))                                                                        \
    F(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                                               \
    F(void, SDL_Quit, (void), ())                                                                                    \
    F(const char*, SDL_GetError, (void), ())                                                                         \
    F(int, SDL_GetNumVideoDrivers, (void), ())                                                                       \
    F(const char*, SDL_GetVideoDriver, (int index), (index))                                                         \
    F(const char*, SDL_GetCurrentVideoDriver, (void), ())                                                            \
    F(int, SDL_GetDesktopDisplayMode, (int displayIndex, SDL_DisplayMode * mode), (displayIndex, mode))              \
    F(int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode * mode), (displayIndex, mode))              \
    F(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),                  \
      (title, x, y, w, h, flags))                                                                                    \
    F(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                                      \
    F(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))                                               \
    F(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))                     \
    F(int, SDL_GetWindowBordersSize, (SDL_Window * window, int* top, int* left, int* bottom, int* right),            \
      (window, top, left, bottom, right))                                                                            \
    F(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))                                                   \
    F(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))                            \
    F(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))                              \
    F(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))                                \
    F(void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h), (window, w, h))                        \
    F(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))                                  \
    F(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))                            \
    F(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))                           \
    F(void, SDL_RaiseWindow, (SDL_Window * window), (window))                                                        \
    F(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info))                    \
    F(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))                                           \
    F(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int numrects),                 \
      (window, rects, numrects))                                                                                     \
    F(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int width, int height, int depth, Uint32 format), \
      (flags, width, height, depth, format))                                                                         \
    F(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))                                                     \
    F(int, SDL_LockSurface, (SDL_Surface * surface), (surface))                                                      \
    F(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))                                                   \
    F(int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode),                                \
      (surface, blendMode))                                                                                          \
    F(int, SDL_UpperBlit, (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),         \
      (src, srcrect, dst, dstrect))                                                                                  \
    F(int, SDL_PollEvent, (SDL_Event * event), (event))                                                              \
    F(void, SDL_PumpEvents, (void), ())                                                                              \
    F(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))                                 \
    F(void, SDL_StartTextInput, (void), ())                                                                          \
    F(int, SDL_ShowCursor, (int toggle), (toggle))                                                                   \
    F(Uint32, SDL_GetTicks, (void), ())                                                                              \
    F(void, SDL_Delay, (Uint32 ms), (ms))                                                                            \
    F(void, SDL_free, (void* mem), (mem))

namespace kelvra::platform {

namespace {

// One pointer for each row of the table, null until filled. Its type comes from SDL's own
// declaration, so the row's result and parameters are not used here. The leading :: is needed
// because the member has the same name as the global function.
struct Functions {
#define KELVRA_SDL_POINTER(result, name, parameters, arguments) decltype(&::name) name = nullptr;
    KELVRA_SDL_FUNCTIONS(KELVRA_SDL_POINTER)
#undef KELVRA_SDL_POINTER
};

// A null handle means that nothing is loaded yet. The three members are replaced only together and
// only after a complete search, so a handle that is not null promises that every pointer is set.
struct Library {
    void* handle = nullptr;
    std::string file;
    Functions functions;
};

Library loaded;

// The functions the calls reach; the first call loads the library, and a program that cannot have
// it cannot open its window.
const Functions& functions() {
    // Testing the handle is enough, since it is never set without the full set of pointers.
    if (!loaded.handle) {
        std::string error;
        // end_without_window leaves through exit, so the return below is reached only with a
        // loaded library.
        if (!load_sdl_library(error)) end_without_window(error);
    }
    return loaded.functions;
}

}  // namespace

// Gathers everything in local variables and touches the shared state last, so that a failure
// leaves an earlier library in use. `error` is written only on failure.
bool load_sdl_library(std::string& error, const char* file) {
    // The names are compared as text: another path to the same library counts as another file and
    // goes through the whole search again.
    if (loaded.handle && loaded.file == file) return true;
    // RTLD_LOCAL keeps the library's names out of the symbol lookup of objects loaded later; this
    // program defines the same names itself.
    void* handle = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        // dlerror hands out its text once and then forgets it, so it is kept in a variable rather
        // than asked twice. It may be null, from which no string can be built; the file name then
        // stands in the brackets.
        const char* cause = dlerror();
        error = std::string("the SDL library cannot be loaded (") + (cause ? cause : file) + ")";
        return false;
    }
    Functions found;
    const char* missing = nullptr;
// #name makes the text to look up from the row, "SDL_Init" for instance. The search is made in
// this handle and not in the whole process, where it could find the definitions below and send a
// call back to itself. Only the first name not found is kept for the message, though the remaining
// rows are still looked up.
#define KELVRA_SDL_FIND(result, name, parameters, arguments)                   \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(handle, #name)); \
    if (!found.name && !missing) missing = #name;
    KELVRA_SDL_FUNCTIONS(KELVRA_SDL_FIND)
#undef KELVRA_SDL_FIND
    if (missing) {
        error = std::string("the SDL library ") + file + " is too old: it has no " + missing;
        // The pointers in `found` lose their meaning here; they were never copied to `loaded`, so
        // no call can reach them.
        dlclose(handle);
        return false;
    }
    // The file name is copied into a string, so the caller's text need not outlive the call. An
    // earlier library from another file is not closed.
    loaded = {handle, file, found};
    return true;
}

}  // namespace kelvra::platform

// For SDL_Init this gives a function int SDL_Init(Uint32 flags) that returns
// functions().SDL_Init(flags). Returning a void call from a void function is allowed, so one body
// serves every row. The definitions must stand outside the namespace, with C linkage, to be the
// functions that SDL's headers declare.
#define KELVRA_SDL_DEFINITION(result, name, parameters, arguments) \
    extern "C" result name parameters { return kelvra::platform::functions().name arguments; }
// Every row goes through the load check, so even SDL_GetError or SDL_Quit as the first call would
// load the library.
KELVRA_SDL_FUNCTIONS(KELVRA_SDL_DEFINITION)
#undef KELVRA_SDL_DEFINITION
