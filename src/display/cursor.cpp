#include "display/cursor.h"

#include "platform/platform.h"

namespace kelvra::display {

// The cursor drawing installs itself in the platform hooks, which the input poll calls too.
void hide_cursor_and_preview() {
    if (platform::hooks().hide_cursor) platform::hooks().hide_cursor();
}

void show_cursor() {
    if (platform::hooks().show_cursor) platform::hooks().show_cursor();
}

}  // namespace kelvra::display
