/*
 * Edits the gradation presets in a modal window and previews the current one. Edits go straight
 * into the shared drawing settings through Editor::preset(), and draw_editor repaints the marks,
 * icons, preview and mix scroller from there, so the window keeps no values of its own.
 * gradation_menu therefore copies the presets and the preset number before it touches them, and
 * Cancel writes the copies back. OK puts the two colours of the presets in ascending order and
 * then calls drawing::select_gradation.
 */
#include "dialogs/gradation_menu.h"

#include <algorithm>

#include "colour/menu_colours.h"
#include "dialogs/palette_grid_drag.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using drawing::GradationPreset;
using ui::ButtonRow;

using model::gradation_button;
constexpr int preview_x = 8, preview_y = 112;

// The numbers are the order in which gradation_menu creates the controls: the palette block, the
// two scrollers, then the four buttons. Creating one earlier or later there shifts the numbers
// after it.
enum Control { palette_grid = 1, preset_scroller, mix_scroller, reverse_button, method_button, ok, cancel };

// Controls 4 to 7, after the grid and the two scrollers.
constexpr ButtonRow buttons[] = {
    {8, 22, 15, 14, "", 0, 'R'},
    {8, 92, 15, 14, "", 0, 'M'},
    {178, 112, 51, 14, "OK", 0, ui::vk_return},
    {123, 112, 51, 14, "Cancel", 0, ui::vk_escape},
};

// The method icons, 11 x 8: how each method passes from dark to light (0 black, 1 white).
bool method_icon_white(int method, int x, int y) {
    switch (method) {
    // Columns 4 to 6 form a checkerboard between black and white: (4, 1) is white because 4 + 1 is
    // odd, (4, 0) is black.
    case 1: return x > 6 || (x >= 4 && (x + y) % 2 != 0);
    case 2:
        if (x > 7) return true;
        if (x < 3) return false;
        // Column 3 has one white pixel in four rows and column 7 one black pixel in four, which
        // thins the checkerboard between them out towards both sides.
        if (x == 3) return y % 4 == 0;
        if (x == 7) return y % 4 != 0;
        return (x + y) % 2 != 0;
    default: return x > 5;
    }
}

struct Editor {
    drawing::GradationSettings& settings;
    // The index is not checked here; gradation_menu clamps current_preset before it makes the
    // Editor.
    GradationPreset& preset() { return settings.presets[static_cast<std::size_t>(settings.current_preset)]; }
};

void draw_editor(Editor& e) {
    const auto& c = colour::menu_colours();
    const GradationPreset& p = e.preset();
    display::hide_cursor_and_preview();
    // While the window is open the first colour may lie above the last, so the two are put in
    // order for the mark.
    ui::mark_palette_range(std::min(p.first, p.last), std::max(p.first, p.last));
    ui::print_char_opaque(8 + 4, 22 + 3, p.reverse != 0 ? 27 : 26, c.menu_black, c.menu_light);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x)
            ui::window_pixel(8 + 2 + x, 92 + 3 + y, method_icon_white(p.method, x, y) ? c.menu_white : c.menu_black);
    // Each pixel takes a fresh random number, so one repaint draws 108 x 14 = 1512 numbers from
    // the generator.
    for (int y = 0; y < gradation_preview_height; ++y)
        for (int x = 0; x < gradation_preview_width; ++x)
            ui::window_pixel(preview_x + x, preview_y + y, gradation_preview_colour(p, x, y, model::random_number()));
    if (ui::Scroller* mix = ui::find_scroller(mix_scroller)) {
        // Another preset brings another mix, so the scroller follows it. The clamp limits the
        // scroller's position alone; the preset's own value stays as it is.
        mix->position = std::clamp(p.mix, 0, 255);
        ui::draw_scroller_cursor(*mix);
    }
    display::show_cursor();
}

// A press sets both colours; dragging spreads them from the pressed colour to the one under the
// mouse.
void pick_on_grid(Editor& e) {
    GradationPreset& p = e.preset();
    // Dragging from colour 40 back to 20 stores first = 40 and last = 20; they are put in order
    // only on OK.
    drag_select([] { return palette_block_colour_under_mouse(palette_grid); },
                [&p](int first, int last) {
                    p.first = static_cast<std::uint8_t>(first);
                    p.last = static_cast<std::uint8_t>(last);
                },
                [&e] { draw_editor(e); });
}

}  // namespace

GradationPreset normalised(GradationPreset preset) {
    if (preset.first > preset.last) std::swap(preset.first, preset.last);
    return preset;
}

std::uint8_t gradation_preview_colour(const GradationPreset& preset, int x, int y, int random_value) {
    return drawing::gradation_colour(drawing::gradation_from_preset(preset), gradation_preview_width, x, x, y,
                                     random_value);
}

void gradation_menu() {
    drawing::GradationSettings& settings = drawing::gradation_settings();
    // Both copies are taken before the clamp below, so Cancel gives back even a preset number that
    // was out of range.
    const auto presets_at_opening = settings.presets;
    const int preset_at_opening = settings.current_preset;
    settings.current_preset = std::clamp(settings.current_preset, 0, static_cast<int>(settings.presets.size()) - 1);
    Editor e{settings};
    const auto& c = colour::menu_colours();

    ui::open_window(237, 133, "Gradation menu");
    ui::add_palette_block(48, 21);
    ui::add_scroller(218, 22, 75, static_cast<int>(settings.presets.size()), 1, settings.current_preset);
    ui::add_scroller(31, 22, 84, 256, 1, std::clamp(e.preset().mix, 0, 255));
    ui::add_buttons(buttons);
    ui::window_text(5, 60, "MIX", c.menu_black, c.menu_light);
    ui::draw_sunken_frame(preview_x - 1, preview_y - 1, gradation_preview_width + 2, gradation_preview_height + 2);
    draw_editor(e);
    display::show_cursor();

    const platform::Input& in = platform::input();
    int event = 0;
    while (event != ok && event != cancel) {
        event = ui::wait_window_event();
        switch (event) {
        case 0:
            if (in.key_event == ui::vk_space) {
                int colour = 0;
                platform::MouseButtons buttons;
                ui::pick_colour_from_screen(colour, buttons);
                // No button means that no colour was picked, and the preset stays as it was. This
                // break leaves the switch, not the loop.
                if (buttons.none()) break;
                e.preset().first = e.preset().last = static_cast<std::uint8_t>(colour);
                draw_editor(e);
            }
            break;
        case palette_grid: pick_on_grid(e); break;
        case preset_scroller:
            settings.current_preset = ui::windows().scroller_value;
            draw_editor(e);
            break;
        case mix_scroller:
            e.preset().mix = ui::windows().scroller_value;
            draw_editor(e);
            break;
        case reverse_button:
            e.preset().reverse = e.preset().reverse != 0 ? 0 : 1;
            draw_editor(e);
            break;
        case method_button:
            // The clamp brings a stored method into 0..2 before stepping: 1 becomes 2, 2 becomes
            // 0, and a stray 7 counts as 2 and becomes 0.
            e.preset().method = (std::clamp(e.preset().method, 0, 2) + 1) % 3;
            draw_editor(e);
            break;
        default: break;
        }
    }
    ui::close_window();
    if (event == ok) {
        // The user may have edited several presets, so all are put in order, and before
        // select_gradation is called.
        for (GradationPreset& p : settings.presets) p = normalised(p);
        drawing::select_gradation();
    } else {
        settings.presets = presets_at_opening;
        settings.current_preset = preset_at_opening;
    }
    display::release_button(gradation_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
