// Translation of SDL key events to the virtual-key codes of our KeyCode word.
#pragma once

namespace kelvra::platform {

// Letters by key code (so the user's layout decides which letter a key is), everything else by
// scan code (the key's place); a letter place that types no Latin letter gives the letter of its
// place. Right Alt gives vk_altgr. Returns 0 for a key we have no code for.
int translate_sdl_key(int scancode, int keycode, bool num_lock);

}  // namespace kelvra::platform
