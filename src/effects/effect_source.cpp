/*
 * Picks the page or its backup afresh at each call, so a kept pointer can miss a changed setting.
 */
#include "effects/effect_source.h"

#include "model/editing_state.h"
#include "settings/settings.h"

namespace kelvra::effects {

const std::uint8_t* effect_source() {
    const model::EditingState& s = model::editing();
    if (settings::settings().fx_feedback != 0 || !s.backup_pixels) return s.main_pixels;
    return s.backup_pixels;
}

}  // namespace kelvra::effects
