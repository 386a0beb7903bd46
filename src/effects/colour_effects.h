// The colour effects: given a picture point and the painted colour, the colour that is written.
// Each reads the effect source, never the screen.
#pragma once

#include <cstdint>

#include "effects/drawing_modes.h"
#include "model/editing_state.h"

namespace kelvra::effects {

// What the effects read, gathered once for a stamp or a single pixel.
struct EffectContext {
    const DrawingModes* modes = nullptr;
    const std::uint8_t* source = nullptr;  // the effect source, width x height
    const std::uint8_t* page = nullptr;    // the current page, same size
    int width = 0;
    int height = 0;
    const model::Palette* palette = nullptr;  // the palette on screen
    const model::Brush* brush = nullptr;
    std::uint8_t fore_colour = 0;
    std::uint8_t back_colour = 0;
};

EffectContext current_effect_context();

// The colour the effect in force gives `colour` at picture point (x, y), which lies in the page.
std::uint8_t effect_colour(const EffectContext& context, int x, int y, std::uint8_t colour);

}  // namespace kelvra::effects
