// A window that does nothing: the program's own window layer opens a 640 x 480 window, shows one
// black screen and then only pumps the window system's messages, as the idle program does fifty
// times a second. The floor under the program's idle cost, measured by idle_cpu.sh beside it.
#include "platform/platform.h"
#include "platform/sdl_backend.h"

int main() {
    namespace platform = kelvra::platform;
    platform::SdlBackend window;
    if (!window.started()) platform::end_without_window(window.output_error());
    platform::set_backend(&window);
    platform::set_window_title("Still window");
    platform::display().screen_width = 640;
    platform::display().screen_height = 480;
    if (!platform::init_display(false)) return 1;
    platform::set_palette({});
    platform::present_screen();
    for (;;) platform::pump_messages();  // a termination signal ends it
}
