/*
 * Wraps the brush effects and transformations as commands without arguments, hiding the cursor
 * while the brush or the palette changes. Effects that report failure go through one template that
 * shows the memory message, while the others run directly under the hidden cursor. Stretching and
 * free rotation only start an operation here, and loading and saving pass to hooks installed
 * elsewhere.
 */
#include "tools/brush_commands.h"

#include "colour/menu_colours.h"
#include "display/cursor.h"
#include "display/interface_colours.h"
#include "display/menu_bar.h"
#include "display/view.h"
#include "effects/brush_effects.h"
#include "model/editing_state.h"
#include "model/operation_numbers.h"
#include "platform/platform.h"
#include "tools/operation_engine.h"
#include "tools/page_commands.h"
#include "tools/tool_hooks.h"
#include "ui/message_boxes.h"

namespace kelvra::tools {

namespace {

// A change that may be refused for want of memory: the brush stays as it was and the user is told.
template <bool (*Change)()>
void command_needing_memory() {
    display::hide_cursor_and_preview();
    const bool done = Change();
    // The cursor comes back on both outcomes, before the message window opens.
    display::show_cursor();
    if (!done) ui::not_enough_memory_window();
}

template <effects::HandlePreset Preset>
void handle_command() {
    // The lambda needs no capture, since Preset is a template argument fixed at compile time.
    display::with_cursor_hidden([] { set_brush_handle(Preset); });
}

void start(int operation) {
    display::with_cursor_hidden([operation] { start_operation(operation); });
}

}  // namespace

void flip_brush_horizontally_command() { display::with_cursor_hidden(effects::flip_brush_horizontally); }
void flip_brush_vertically_command() { display::with_cursor_hidden(effects::flip_brush_vertically); }
void rotate_brush_90_command() { command_needing_memory<effects::rotate_brush_90>(); }
void rotate_brush_180_command() { display::with_cursor_hidden(effects::rotate_brush_180); }
void outline_brush_command() { command_needing_memory<effects::outline_brush>(); }
void nibble_brush_command() { command_needing_memory<effects::nibble_brush>(); }
void recolorize_brush_command() { display::with_cursor_hidden(effects::recolorize_brush); }

void get_brush_colours() {
    if (!ui::confirm("Modify current palette ?")) return;
    // The backup comes before the first change to the palette or the modified flag, so a refusal
    // here or at the question leaves both untouched.
    if (!backup_page_or_warn()) return;
    model::EditingState& s = model::editing();
    s.main_modified = true;
    display::hide_cursor_and_preview();
    effects::copy_brush_colours(s.main_palette);
    platform::set_palette(s.main_palette);
    // Menu colours are picked from the palette just filled, so this follows the copy and precedes
    // the redrawing of the views and the menu, which use them.
    display::select_menu_colours(s.main_palette);
    // The views hold things drawn in the menu colours too: the separator, the picture's limits.
    display::redraw_views();
    display::draw_menu();
    display::show_cursor();
}

void centre_brush_handle() { handle_command<effects::HandlePreset::centre>(); }
void top_left_brush_handle() { handle_command<effects::HandlePreset::top_left>(); }
void top_right_brush_handle() { handle_command<effects::HandlePreset::top_right>(); }
void bottom_left_brush_handle() { handle_command<effects::HandlePreset::bottom_left>(); }
void bottom_right_brush_handle() { handle_command<effects::HandlePreset::bottom_right>(); }

// The brush itself changes later, when a right press ends the operation; a right press at its very
// start cancels it.
void start_brush_stretch() { start(model::brush_stretch_operation); }
void start_brush_rotation() { start(model::any_angle_rotation_operation); }

void load_brush_command() {
    // Without an installed hook the command does nothing.
    if (tool_hooks().load_brush) tool_hooks().load_brush();
}
void save_brush_command() {
    if (tool_hooks().save_brush) tool_hooks().save_brush();
}

}  // namespace kelvra::tools
