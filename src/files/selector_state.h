// What the file selector remembers between its openings: the drives, and for each of the main
// page, the spare page and the brush the directory it shows, where its list stood and the format
// it filters by. The live place is the main page's; the callers exchange the others in.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace kelvra::files {

struct SelectorPlace {
    std::string directory;
    int list_offset = 0;  // first entry shown
    int list_cursor = 0;  // highlighted line of the ten shown
    int format = 0;       // 0: all formats
};

struct SelectorState {
    std::vector<platform::Drive> drives;
    // The live place; its format is file_io().selector_format, which load_file reads.
    std::string directory;
    int list_offset = 0;
    int list_cursor = 0;
    SelectorPlace spare;  // the place of the page kind not shown
    SelectorPlace brush;
};

SelectorState& selector_state();
void reset_selector_state();

// Swaps the live place with another (the spare page's, as the pages change places, or the brush's
// for the brush's load and save).
void exchange_selector_place(SelectorPlace& other);

}  // namespace kelvra::files
