// The "Palette" window, where the user edits the main page's 256 colours on a working copy shown
// live on the display, and commits it with OK or goes back with Cancel.
#pragma once

namespace kelvra::dialogs {

// What the editor keeps between openings.
struct PaletteEditorState {
    int reduce_target = 256;  // 2..256
    int reduce_preset = 0;    // 0..6: 128, 64, 32, 16, 8, 4, 2
};

PaletteEditorState& palette_editor_state();
void reset_palette_editor_state();

// The left action of the "Palette editor" button; releases the button when the window closes.
void palette_editor();

}  // namespace kelvra::dialogs
