#include "pages/copy_to_spare.h"

#include <cstring>

#include "colour/colour_matching.h"
#include "dialogs/colour_tag_window.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/view.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "model/page_memory.h"
#include "pages/page_list.h"
#include "ui/message_boxes.h"
#include "ui/window.h"

namespace kelvra::pages {

namespace {

CopyToSpare state;

using model::spare_page_button;

// Controls 1 to 6, in the order of the choices.
constexpr ui::ButtonRow choice_buttons[] = {
    {10, 19, 148, 14, "Pixels + palette", 0, ui::vk_return},
    {10, 38, 148, 14, "Pixels only", 3, 'X'},
    {10, 57, 148, 14, "Palette only", 1, 'P'},
    {10, 76, 148, 14, "Some colors only", 6, 'C'},
    {10, 95, 148, 14, "Palette and remap", 13, 'R'},
    {10, 114, 148, 14, "Cancel", 0, ui::vk_escape},
};

SpareCopy ask_choice() {
    ui::open_window(168, 137, "Copy to spare page");
    ui::add_buttons(choice_buttons);
    display::show_cursor();
    int event = 0;
    while (event <= 0) event = ui::wait_window_event();
    ui::close_window();
    display::show_cursor();
    return static_cast<SpareCopy>(event);
}

// An unsaved spare page is replaced only when the user agrees.
bool may_change_spare_page() {
    return !model::editing().spare_modified || ui::confirm("Spare page was modified. Proceed?");
}

void copy_pixels_to_new_spare_page() {
    model::EditingState& s = model::editing();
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
        map[c] = static_cast<std::uint8_t>(colour::find_best_match(rgb.r, rgb.g, rgb.b));
    }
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

void copy_to_spare_window() {
    const SpareCopy what = ask_choice();
    if (what == SpareCopy::some_colours) {
        if (dialogs::colour_tag_window("Tag colors to copy", state.colours_to_copy) && may_change_spare_page())
            copy_to_spare(what);
    } else if (what != SpareCopy::cancel && may_change_spare_page()) {
        if (!copy_to_spare(what)) ui::not_enough_memory_window();
    }
    display::hide_cursor_and_preview();
    display::release_button(spare_page_button);
    display::show_cursor();
}

}  // namespace kelvra::pages
