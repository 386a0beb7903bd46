/*
 * Carries pixels, palette and transparency from the main picture to the spare one, in the parts
 * the caller picks. Pixel work comes first in the switch; the cases that break out of it share the
 * palette copy at the end, while the others return before it. The choice of single colours lasts
 * between calls until it is reset.
 */
#include "pages/copy_to_spare.h"

#include <cstring>

#include "colour/colour_matching.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/page_memory.h"
#include "pages/page_list.h"

namespace kelvra::pages {

namespace {

CopyToSpare state;

void copy_pixels_to_new_spare_page() {
    model::EditingState& s = model::editing();
    // The length comes from the main page, so the spare page must already have been made at the
    // main size.
    std::memcpy(s.spare_pixels, s.main_pixels, main_page_pixels().size());
    display::spare_view() = display::view();
}

// Every colour of the spare page becomes its best match in the main palette, through one map, so
// that no pixel is translated twice.
void remap_spare_to_main_palette() {
    model::EditingState& s = model::editing();
    std::array<std::uint8_t, 256> map{};
    for (std::size_t c = 0; c < map.size(); ++c) {
        const platform::RgbColour& rgb = s.spare_palette[c];
        // If spare colour 5 is nearest to main colour 9, map[5] is 9 and every pixel 5 becomes 9.
        map[c] = static_cast<std::uint8_t>(colour::find_best_match(rgb.r, rgb.g, rgb.b));
    }
    // Opened before any pixel is written, because notes count only while a change is under way.
    model::begin_change_in_place(s.spare_pages, s.main_pages);
    model::note_whole_change(s.spare_pages);
    remap_pixels({s.spare_pixels, static_cast<std::size_t>(model::pixel_count(s.spare_width, s.spare_height))}, map);
}

}  // namespace

CopyToSpare& copy_to_spare_state() { return state; }
void reset_copy_to_spare() { state = CopyToSpare{}; }

bool copy_to_spare(SpareCopy what) {
    model::EditingState& s = model::editing();
    switch (what) {
    case SpareCopy::some_colours:
        for (std::size_t c = 0; c < state.colours_to_copy.size(); ++c)
            if (state.colours_to_copy[c] != 0) {
                s.spare_palette[c] = s.main_palette[c];
                s.spare_transparency.alpha[c] = s.main_transparency.alpha[c];
            }
        s.spare_modified = true;
        return true;
    case SpareCopy::pixels_and_palette:
    case SpareCopy::pixels_only:
        if (!new_spare_page(s.main_width, s.main_height)) return false;
        copy_pixels_to_new_spare_page();
        if (what == SpareCopy::pixels_only) {
            s.spare_modified = true;
            return true;
        }
        break;
    case SpareCopy::palette_and_remap:
        // Must run before the palette copy below, as the map is built from the old spare colours.
        remap_spare_to_main_palette();
        break;
    case SpareCopy::palette_only:
        break;
    case SpareCopy::cancel:
        return true;
    }
    s.spare_palette = s.main_palette;
    s.spare_transparency = s.main_transparency;
    s.spare_modified = true;
    return true;
}

}  // namespace kelvra::pages
