// The program's entry: the real window, then the program itself.
#include "core/program.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

int main() {
    kelvra::platform::SdlBackend window;
    if (!window.started()) return 1;
    kelvra::platform::set_backend(&window);
    const int result = kelvra::core::program_main();
    kelvra::platform::set_backend(nullptr);
    return result;
}
