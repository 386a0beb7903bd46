/*
 * Gathers the page, limits and modes into a PixelRule and paints single points through it. The
 * rule is a snapshot, so it has to be built again after the page, the limits or a switch changes.
 */
#include "effects/plot_with_effects.h"

#include <algorithm>

#include "display/screen_driver.h"
#include "display/view.h"
#include "effects/mirror_painting.h"
#include "model/editing_state.h"

namespace kelvra::effects {

PixelRule current_pixel_rule() {
    const model::EditingState& s = model::editing();
    const display::View& v = display::view();
    const DrawingModes& m = drawing_modes();
    PixelRule rule;
    rule.modes = &m;
    rule.page = s.main_pixels;
    rule.width = s.main_width;
    rule.height = s.main_height;
    rule.spare = s.spare_pixels;
    rule.spare_width = s.spare_width;
    rule.spare_height = s.spare_height;
    rule.left = std::max(v.limit_left, 0);
    rule.top = std::max(v.limit_top, 0);
    // Limits are inclusive: a limit_right of 319 on a page 200 wide gives 199.
    rule.right = std::min(v.limit_right, s.main_width - 1);
    rule.bottom = std::min(v.limit_bottom, s.main_height - 1);
    // Without a page the range is empty, so inside_limits refuses every point and the null pointer
    // is not followed.
    if (!s.main_pixels) rule.right = rule.left - 1;
    // At least 1, since paint_pixel takes remainders by these sizes.
    rule.sieve_width = std::clamp(m.sieve.width, 1, sieve_size);
    rule.sieve_height = std::clamp(m.sieve.height, 1, sieve_size);
    rule.tests = m.sieve_on || m.stencil_on || m.mask_on;
    rule.colours = m.colour_effect != ColourEffect::none;
    if (rule.colours) rule.effect = current_effect_context();
    return rule;
}

void plot_with_effects(int x, int y, std::uint8_t colour) {
    const PixelRule rule = current_pixel_rule();
    if (!inside_limits(rule, x, y)) return;
    if (mirror_on(*rule.modes)) return paint_point_and_images(rule, x, y, colour);
    // The shown colour is read back from the page because an effect may have changed it.
    if (paint_pixel(rule, x, y, colour))
        display::preview_pixel(x, y, rule.page[static_cast<std::size_t>(y) * static_cast<std::size_t>(rule.width) +
                                               static_cast<std::size_t>(x)]);
}

}  // namespace kelvra::effects
