// What the file selector remembers between its openings: the drives, the directories it starts in
// and the format it filters by.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace kelvra::files {

struct SelectorState {
    std::vector<platform::Drive> drives;
    std::string current_directory;
    std::string load_directory;
    std::string save_directory;
    int selector_format = 0;  // 0: all formats
};

SelectorState& selector_state();
void reset_selector_state();

}  // namespace kelvra::files
