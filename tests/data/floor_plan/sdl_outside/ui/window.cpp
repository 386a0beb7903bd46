// A window file above platform/ that talks to the window system itself.
#include <SDL2/SDL.h>
