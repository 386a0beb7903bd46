// The colour tag windows of the drawing modes and of the best-match exclusion: OK keeps the
// tags and switches the mode on (Stencil and Mask, even with nothing tagged); Cancel gives the
// tags back as they were.
#pragma once

namespace kelvra::dialogs {

void stencil_menu();
void mask_menu();
// "Tag colors to exclude": the colours the nearest-colour search never chooses.
void exclude_colours_menu();

}  // namespace kelvra::dialogs
