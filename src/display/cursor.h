// The bracket around every change of the screen: the cursor and the paintbrush preview are taken
// off before drawing and put back afterwards, so that hiding restores exactly what showing changed.
#pragma once

namespace kelvra::display {

void hide_cursor_and_preview();
void show_cursor();

}  // namespace kelvra::display
