/*
 * Shows every drawing mode with its state and lets the user switch it or open its own window. A
 * mode's number ties everything together: it gives the button's place, label, icon, shortcut and
 * control number, and selects the case in the functions that read, switch or edit a mode. The
 * states live in the shared drawing modes, not in the window, so each change takes effect at once
 * and closing the window has nothing to apply or undo.
 */
#include "dialogs/drawing_modes_window.h"

#include <array>

#include "colour/menu_colours.h"
#include "dialogs/grid_window.h"
#include "dialogs/quick_shade_window.h"
#include "dialogs/shade_window.h"
#include "dialogs/sieve_window.h"
#include "dialogs/smooth_window.h"
#include "dialogs/tag_menus.h"
#include "dialogs/tiling_window.h"
#include "dialogs/transparency_window.h"
#include "display/button_frames.h"
#include "display/cursor.h"
#include "display/skin.h"
#include "display/view.h"
#include "effects/drawing_modes.h"
#include "effects/mirror_painting.h"
#include "effects/mode_switching.h"
#include "model/editing_state.h"
#include "model/menu_buttons.h"
#include "settings/settings.h"
#include "ui/text_field.h"
#include "ui/window.h"

namespace kelvra::dialogs {

namespace {

using ui::ButtonRow;

using namespace window_modes;

// Mode m is control m + 1, and the three buttons follow the last mode. This holds only while the
// modes are added first and the buttons in the order Close, All off, Feedback.
enum Control { first_mode = 1, close_button = first_mode + window_switch_count, all_off, feedback };

constexpr platform::KeyCode numpad_decimal = 0x6E;

constexpr std::array<const char*, window_switch_count> labels{
    "Shade", "Q-shade", "Transp.", "Smooth", "Smear", "Stencil", "Mask", "Sieve", "Grid", "Tiling", "H-mirr.", "V-mirr."};

// The mirrors take a sixth row below the modes' five, which puts the line of help and the three
// buttons one row lower than the modes alone would.
constexpr int mirror_row = 5;
constexpr int window_height = 171;
// The mirror row covers y 114 to 129, the line of help starts at 136 and the buttons cover 150 to
// 163, so a further row would need both this and the height raised.
constexpr int bottom_y = 150;

// The blanks after "Feedback:" leave room for YES or NO, which draw_states writes at x 159, within
// this button's span of 83 to 186.
constexpr ButtonRow buttons[] = {
    {195, bottom_y, 68, 14, "Close", 0, ui::vk_return},
    {7, bottom_y, 68, 14, "All off", 0, numpad_decimal},
    {83, bottom_y, 104, 14, "Feedback:   ", 1, 'F'},
};

bool is_mirror(int mode) { return mode >= mode_count; }
// The mirrors share one row, so the horizontal one is sent to the left column although its number
// is above 4.
bool left_column(int mode) { return mode < 5 || mode == horizontal_mirror; }
int row_of(int mode) { return is_mirror(mode) ? mirror_row : mode % 5; }
int button_x(int mode) { return left_column(mode) ? 7 : 153; }
// Rows are 19 pixels apart: mode 7 is in the right column, row 2, at y 57, and the mirrors in row
// 5 are at y 114.
int button_y(int mode) { return 19 + 19 * row_of(mode); }
int label_x(int mode) { return left_column(mode) ? 30 : 176; }

// Any mode other than the horizontal mirror counts as vertical, so callers must make sure first
// that they hold a mirror.
effects::Mirror mirror_of(int mode) {
    return mode == horizontal_mirror ? effects::Mirror::horizontal : effects::Mirror::vertical;
}

// The mode's icon from the skin; Tiling's and the mirrors' follow the nine of the skin layout.
void draw_icon(int mode) {
    // Icons lie one after another, icon_size squared bytes each, in the order of the mode numbers.
    // They are drawn one pixel inside the button's edge.
    const std::uint8_t* icon = &display::skin().effect_icons[static_cast<std::size_t>(mode) * display::icon_size *
                                                              display::icon_size];
    for (int row = 0; row < display::icon_size; ++row)
        for (int column = 0; column < display::icon_size; ++column)
            ui::window_pixel(button_x(mode) + 1 + column, button_y(mode) + 1 + row, icon[row * display::icon_size + column]);
}

// Label and state, white while the mode is on and black while it is off.
void draw_state(int mode) {
    const auto& c = colour::menu_colours();
    const bool on = mode_is_on(mode);
    const std::uint8_t ink = on ? c.menu_white : c.menu_black;
    const int y = 24 + 19 * row_of(mode);
    ui::window_text(label_x(mode), y, labels[static_cast<std::size_t>(mode)], ink, c.menu_light);
    // The longest labels have seven characters, 56 pixels, so the state starts right after them.
    // ":ON " is padded to four characters to wipe out the F that ":OFF" would leave behind.
    ui::window_text(label_x(mode) + 56, y, on ? ":ON " : ":OFF", ink, c.menu_light);
}

// All modes are redrawn, not just the one clicked, because one event can change several, as All
// off does.
void draw_states() {
    const auto& c = colour::menu_colours();
    display::hide_cursor_and_preview();
    for (int mode = 0; mode < window_switch_count; ++mode) draw_state(mode);
    ui::window_text(159, bottom_y + 3, settings::settings().fx_feedback != 0 ? "YES" : " NO", c.menu_black, c.menu_light);
    display::show_cursor();
}

template <effects::ColourMode M>
void toggle() {
    // Six modes are switched through set_colour_effect; stencil, mask and sieve have their flags
    // flipped directly in switch_mode.
    set_colour_effect(M, !colour_mode_on(effects::drawing_modes(), M));
}

}  // namespace

// Gives false for a number that is no mode, so callers need no range check.
bool mode_is_on(int mode) {
    const effects::DrawingModes& m = effects::drawing_modes();
    switch (mode) {
    case shade: return m.shade_on;
    case quick_shade: return m.quick_shade_on;
    case transparency: return m.transparency_on;
    case smooth: return m.smooth_on;
    case smear: return m.smear_on;
    case stencil: return m.stencil_on;
    case mask: return m.mask_on;
    case sieve: return m.sieve_on;
    case grid: return m.grid_on;
    case tiling: return m.tiling_on;
    case horizontal_mirror: return m.mirror_horizontal_on;
    case vertical_mirror: return m.mirror_vertical_on;
    default: return false;
    }
}

void switch_mode(int mode) {
    effects::DrawingModes& m = effects::drawing_modes();
    switch (mode) {
    case shade: toggle<effects::ColourMode::shade>(); break;
    case quick_shade: toggle<effects::ColourMode::quick_shade>(); break;
    case transparency: toggle<effects::ColourMode::transparency>(); break;
    case smooth: toggle<effects::ColourMode::smooth>(); break;
    case smear: toggle<effects::ColourMode::smear>(); break;
    case tiling: toggle<effects::ColourMode::tiling>(); break;
    case stencil: m.stencil_on = !m.stencil_on; break;
    case mask: m.mask_on = !m.mask_on; break;
    case sieve: m.sieve_on = !m.sieve_on; break;
    case grid:
        // The paintbrush position is worked out again after the flag has changed and while the
        // cursor is hidden, so the cursor does not come back at a position that belongs to the old
        // grid state.
        display::with_cursor_hidden([&m] {
            m.grid_on = !m.grid_on;
            display::update_paintbrush_position();
        });
        break;
    case horizontal_mirror:
    case vertical_mirror:
        // The axis is drawn with the cursor.
        display::with_cursor_hidden([&m, mode] { effects::switch_mirror(m, mirror_of(mode)); });
        break;
    default: break;
    }
}

// Puts a mirror's axis at the paintbrush: the horizontal mirror takes its x, the vertical one its
// y. A number that is no mirror is ignored. The cursor is hidden meanwhile because the axis is
// drawn with it.
void mirror_through_paintbrush(int mirror) {
    if (!is_mirror(mirror)) return;
    const model::EditingState& s = model::editing();
    const effects::Mirror which = mirror_of(mirror);
    display::with_cursor_hidden([&s, which] {
        effects::mirror_through(effects::drawing_modes(), which,
                                which == effects::Mirror::horizontal ? s.paintbrush_x : s.paintbrush_y);
    });
}

// Smear and the mirrors have no case here, so a call for them does nothing.
void open_mode_window(int mode) {
    switch (mode) {
    case shade: shade_menu_action(); break;
    case quick_shade: quick_shade_menu(); break;
    case transparency: transparency_window(); break;
    case smooth: smooth_window(); break;
    case stencil: stencil_menu(); break;
    case mask: mask_menu(); break;
    case sieve: sieve_window(); break;
    case grid: grid_window(); break;
    case tiling: tiling_window(); break;
    default: break;
    }
}

void drawing_modes_window() {
    const auto& c = colour::menu_colours();
    ui::open_window(270, window_height, "Drawing modes (effects)");
    for (int mode = 0; mode < window_switch_count; ++mode) {
        // The shortcuts run on from F1 in mode order, so mode 3, Smooth, gets F4.
        ui::add_button(button_x(mode), button_y(mode), 16, 16, "", 0, true,
                       ui::vk_f1 + static_cast<platform::KeyCode>(mode));
        // Comes after its button, since the icon is painted on the button's face.
        draw_icon(mode);
    }
    ui::add_buttons(buttons);
    ui::window_text(12, bottom_y - 14, "Click: Left:Switch / Right:Edit", c.menu_white, c.menu_light);
    draw_states();
    display::show_cursor();

    const platform::Input& in = platform::input();
    // The mode whose window is to open, or -1. It is only noted inside the loop, so that this
    // window is closed before the other one opens.
    int edit = -1;
    for (;;) {
        const int event = ui::wait_window_event();
        // Escape is not the shortcut of any control here, so it arrives as event 0 with the key
        // still to be checked.
        if (event == close_button || (event == 0 && in.key_event == ui::vk_escape)) break;
        if (event >= first_mode && event < first_mode + window_switch_count) {
            const int mode = event - first_mode;
            // Smear and the mirrors have no window: they switch with either button.
            if (ui::windows().event_button == 2 && mode != smear && !is_mirror(mode)) {
                edit = mode;
                break;
            }
            switch_mode(mode);
        } else if (event == all_off) {
            effects::all_modes_off(effects::drawing_modes());
        } else if (event == feedback) {
            // The effect source follows the setting at once.
            settings::Settings& prefs = settings::settings();
            prefs.fx_feedback = prefs.fx_feedback != 0 ? 0 : 1;
        } else {
            // Skips the redraw below, as nothing has changed.
            continue;
        }
        draw_states();
    }
    ui::close_window();
    if (edit >= 0) {
        open_mode_window(edit);
        // The mode's window may have left the cursor on screen, and the menu bar is drawn on next.
        display::hide_cursor_and_preview();
    }
    // The menu button stays pressed as long as a mode is on, so the menu bar shows it after the
    // window is gone. The test comes after the mode's own window, which may have changed the modes
    // too.
    if (effects::any_mode_on(effects::drawing_modes())) display::draw_button(model::drawing_modes_button, true);
    else display::release_button(model::drawing_modes_button);
    display::show_cursor();
}

}  // namespace kelvra::dialogs
