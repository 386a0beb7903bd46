/*
 * Fills an area of one colour or replaces a colour throughout the picture, in one step per mouse
 * press, and switches the two tools on and off. Both steps back the page up before they change a
 * pixel, and leave the picture alone if that fails. The fill first marks its region, then paints
 * it through the drawing modes in force. Selecting either tool makes the paintbrush a point and
 * keeps the earlier kind in the editing state, shared by both tools, until leaving puts it back.
 */
#include "tools/fill_operations.h"

#include <cstring>
#include <new>
#include <vector>

#include "display/cursor.h"
#include "display/drawing_limits.h"
#include "display/menu_bar.h"
#include "display/screen_driver.h"
#include "display/view.h"
#include "drawing/drawing_limits.h"
#include "drawing/flood_fill.h"
#include "effects/drawing_modes.h"
#include "effects/mirror_painting.h"
#include "effects/plot_with_effects.h"
#include "effects/stamp_paintbrush.h"
#include "model/editing_state.h"
#include "model/page_history.h"
#include "model/operation_numbers.h"
#include "pages/replace_colour.h"
#include "tools/page_commands.h"
#include "tools/tool_steps.h"

namespace kelvra::tools {

namespace {

using model::flood_fill_operation;
using model::replace_colour_operation;
using namespace steps::buttons;
constexpr std::uint8_t busy_cursor = 3;

// The status line's template without the colour under the cursor.
constexpr const char* plain_template = "X:       Y:             ";

// The step pushes nothing on the operation stack, so its row still fits while the button is held;
// the wait at the end keeps one press to one fill.
template <platform::MouseButton Button>
void fill_step() {
    effects::begin_stroke(Button);
    flood_fill_at_paintbrush(button_colour(Button));
    platform::wait_button_change();
}

template <platform::MouseButton Button>
void replace_step() {
    // The page is marked modified and the whole of it noted as changed before the replacement
    // runs, but the views are redrawn only if the replacement reports a change. The predicate
    // holds for colours whose stencil entry is not zero, and for none while the stencil is off.
    model::EditingState& s = model::editing();
    if (backup_page_or_warn()) {
        s.main_modified = true;
        model::note_whole_change(s.main_pages);
        const effects::DrawingModes& modes = effects::drawing_modes();
        const auto stencilled = [&](std::uint8_t c) { return modes.stencil_on && modes.stencil_table[c] != 0; };
        if (pages::replace_colour(s.main_pixels, s.main_width, s.main_height, steps::paintbrush_x(), steps::paintbrush_y(),
                                  button_colour(Button), stencilled))
            display::redraw_views();
    }
    platform::wait_button_change();
}

// Over the picture (the button pressed with its shortcut) the status line gets the template of
// the new tool when it differs from the old one's.
void select(std::uint8_t operation, bool new_template) {
    display::hide_cursor_and_preview();
    start_operation(operation);
    if (new_template && display::mouse_over_picture() && display::menu_bar().menu_visible)
        display::draw_status_template();
    display::show_cursor();
}

constexpr StepRow rows[] = {
    {flood_fill_operation, left, 0, true, fill_step<left>},
    {flood_fill_operation, right, 0, true, fill_step<right>},
    {replace_colour_operation, left, 0, true, replace_step<left>},
    {replace_colour_operation, right, 0, true, replace_step<right>},
};

}  // namespace

void register_fill_operations(OperationTable& table) { add_steps(table, rows); }

// The fill's colour effects read the picture as it was before the fill, whatever FX feedback
// says: the backup page, or a copy of the picture when the history holds no other page.
void flood_fill_at_paintbrush(std::uint8_t colour) {
    model::EditingState& s = model::editing();
    const drawing::DrawingLimits limits = display::drawing_limits();
    const int x = steps::paintbrush_x(), y = steps::paintbrush_y();
    // A point outside the limits ends the fill here, before the cursor shape changes, so there is
    // nothing to restore.
    if (!limits.contains(x, y)) return;
    const std::uint8_t shape = s.cursor_shape;
    s.cursor_shape = busy_cursor;
    display::show_cursor();
    effects::PixelRule rule;
    std::vector<std::uint8_t> copy;
    const auto back_to_cursor = [&s, shape] {
        display::hide_cursor_and_preview();
        s.cursor_shape = shape;
    };
    // Runs once a region is found and before its first pixel is painted. The pixel rule is taken
    // here because the effect source depends on the backup just made; false means nothing may be
    // painted.
    const auto before_painting = [&] {
        back_to_cursor();
        if (!backup_page_or_warn()) return false;
        s.main_modified = true;
        rule = effects::current_pixel_rule();
        if (rule.colours) {
            const std::uint8_t* before = s.backup_pixels;
            if (!before || before == s.main_pixels) {
                try {
                    // The copy belongs to the enclosing function, not to this lambda, since the
                    // rule keeps a pointer into it until painting ends.
                    copy.assign(s.main_pixels, s.main_pixels + static_cast<std::size_t>(s.main_width) * s.main_height);
                } catch (const std::bad_alloc&) {
                    warn_not_enough_memory();
                    return false;
                }
                before = copy.data();
            }
            rule.effect.source = before;
        }
        return true;
    };
    drawing::FillRegion region;
    const drawing::FillSearch search =
        drawing::mark_fill_region(s.main_pixels, s.main_width, s.main_height, limits, x, y, region);
    // The order matters: the search comes before the backup, so a fill that finds nothing makes no
    // backup, and the mirror test below reads the modes that before_painting puts in the rule.
    if (search == drawing::FillSearch::found && before_painting()) {
        if (effects::mirror_on(*rule.modes)) {
            // Each pixel with its mirror images, which show themselves as they are painted.
            drawing::paint_fill_region(region, colour, [&rule](int px, int py, std::uint8_t c) {
                effects::paint_point_and_images(rule, px, py, c);
            });
        } else {
            // With no drawing mode that tests or colours pixels the region is painted run by run;
            // either way the screen is brought up to date once, over the region's box.
            if (!rule.tests && !rule.colours)
                drawing::fill_region_runs(region, colour, s.main_pixels, s.main_width);
            else
                drawing::paint_fill_region(region, colour,
                                           [&rule](int px, int py, std::uint8_t c) { effects::paint_pixel(rule, px, py, c); });
            // The marks cover the whole area, while the region is the box inside it; both have
            // inclusive edges. With an area from x 10 to 19 and top 3, and a region at left 12 and
            // top 5, the stride is 10 and the first mark is at 2 * 10 + 2 = 22.
            const int stride = region.area.right - region.area.left + 1;
            display::show_painted_pixels(region.left, region.top, region.right - region.left + 1,
                                         region.bottom - region.top + 1,
                                         region.marks.data() +
                                             static_cast<std::size_t>(region.top - region.area.top) * stride +
                                             (region.left - region.area.left),
                                         stride);
        }
    }
    // When a region was found, before_painting has already restored the cursor shape; the other
    // results do it here, ahead of the memory warning.
    if (search != drawing::FillSearch::found) back_to_cursor();
    if (search == drawing::FillSearch::no_memory) warn_not_enough_memory();
}

void select_flood_fill() {
    model::EditingState& s = model::editing();
    // Selecting the tool again must do nothing: a second save would overwrite the kept paintbrush
    // kind with the point. Coming from colour replacement skips the save for the same reason.
    if (s.current_operation == flood_fill_operation) return;
    const bool from_replace = s.current_operation == replace_colour_operation;
    if (!from_replace) {
        s.fill_paintbrush_kind = s.paintbrush.kind;
        s.paintbrush.kind = model::paintbrush_point;
    }
    select(flood_fill_operation, from_replace);
}

void select_replace_colour() {
    model::EditingState& s = model::editing();
    if (s.current_operation == replace_colour_operation) return;
    if (s.current_operation != flood_fill_operation) {
        s.fill_paintbrush_kind = s.paintbrush.kind;
        s.paintbrush.kind = model::paintbrush_point;
    }
    select(replace_colour_operation, true);
}

// Serves both tools and must run while the tool being left is still the current operation, since
// that decides whether the status line is reset. The cursor comes back only if it was showing
// before.
void leave_flood_fill() {
    model::EditingState& s = model::editing();
    s.paintbrush.kind = s.fill_paintbrush_kind;
    if (s.current_operation != replace_colour_operation || !display::mouse_over_picture()) return;
    const bool shown = display::cursor().shown;
    display::hide_cursor_and_preview();
    steps::status(0, plain_template);
    if (shown) display::show_cursor();
}

}  // namespace kelvra::tools
