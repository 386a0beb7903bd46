// "Copy to spare page": the main page's pixels, palette or some of its colours go to the spare page.
#pragma once

#include "pages/whole_page.h"

namespace kelvra::pages {

// The choices of the window, in the order of its buttons.
enum class SpareCopy { pixels_and_palette = 1, pixels_only, palette_only, some_colours, palette_and_remap, cancel };

struct CopyToSpare {
    TagTable colours_to_copy = all_tagged();  // "Some colors only" remembers its tags
    static constexpr TagTable all_tagged() {
        TagTable tags{};
        for (auto& t : tags) t = 1;
        return tags;
    }
};

CopyToSpare& copy_to_spare_state();
void reset_copy_to_spare();

// The copy itself, once the user has chosen and agreed. False, with the spare page unchanged, when
// no spare page of the main page's size can be had.
bool copy_to_spare(SpareCopy what);

}  // namespace kelvra::pages
