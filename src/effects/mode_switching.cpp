/*
 * Keeps the switches of the colour modes in step with the single colour_effect value. Both forms
 * of set_colour_effect end in the same code, which finds a mode's switch through switch_of and
 * then picks the matching effect. Smear has a switch but no effect of its own.
 */
#include "effects/mode_switching.h"

namespace kelvra::effects {

namespace {

ColourEffect transparency_effect(std::uint8_t kind) {
    switch (kind) {
    case transparency_additive: return ColourEffect::additive;
    case transparency_subtractive: return ColourEffect::subtractive;
    // Any kind other than additive or subtractive counts as interpolation.
    default: return ColourEffect::interpolate;
    }
}

// The switch of a colour mode, for a const or a changeable record.
template <typename Modes>
auto& switch_of(Modes& m, ColourMode mode) {
    switch (mode) {
    case ColourMode::shade: return m.shade_on;
    case ColourMode::quick_shade: return m.quick_shade_on;
    case ColourMode::transparency: return m.transparency_on;
    case ColourMode::smooth: return m.smooth_on;
    case ColourMode::smear: return m.smear_on;
    case ColourMode::tiling: return m.tiling_on;
    }
    return m.shade_on;
}

}  // namespace

bool colour_mode_on(const DrawingModes& modes, ColourMode mode) {
    return switch_of(modes, mode);
}

void set_colour_effect(DrawingModes& m, ColourMode mode, bool on) {
    if (!on) {
        switch_of(m, mode) = false;
        // Smear sets no effect, so turning it off leaves the one Transparency may have in force.
        if (mode != ColourMode::smear) m.colour_effect = ColourEffect::none;
        return;
    }
    // Smear keeps Transparency, and Transparency keeps Smear; every other pair excludes each other.
    const bool keep_transparency = mode == ColourMode::smear && m.transparency_on;
    const bool keep_smear = mode == ColourMode::transparency && m.smear_on;
    // The two keep flags must be read before this point, because the switches they come from are
    // overwritten here.
    m.shade_on = m.quick_shade_on = m.smooth_on = m.tiling_on = false;
    m.transparency_on = keep_transparency;
    m.smear_on = keep_smear;
    switch_of(m, mode) = true;
    switch (mode) {
    case ColourMode::shade: m.colour_effect = ColourEffect::shade; break;
    case ColourMode::quick_shade: m.colour_effect = ColourEffect::quick_shade; break;
    case ColourMode::transparency: m.colour_effect = transparency_effect(m.transparency_kind); break;
    case ColourMode::smooth: m.colour_effect = ColourEffect::smooth; break;
    case ColourMode::tiling: m.colour_effect = ColourEffect::tiling; break;
    case ColourMode::smear:
        // Turning Smear on over additive Transparency leaves the effect additive; coming from
        // Shade, it drops to none.
        if (!keep_transparency) m.colour_effect = ColourEffect::none;
        break;
    }
}

void set_colour_effect(ColourMode mode, bool on) { set_colour_effect(drawing_modes(), mode, on); }

// Only the switches and the effect change; tables, the sieve pattern and transparency_kind keep
// their values.
void all_modes_off(DrawingModes& m) {
    m.colour_effect = ColourEffect::none;
    m.shade_on = m.quick_shade_on = m.transparency_on = m.smooth_on = m.smear_on = m.tiling_on = false;
    m.stencil_on = m.mask_on = m.sieve_on = m.grid_on = false;
    m.mirror_horizontal_on = m.mirror_vertical_on = false;
}

}  // namespace kelvra::effects
