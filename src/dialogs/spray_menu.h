// The "Spray" window: the spray's size, delay and mode, the mono flow and the flow of every colour
// for the multi-colour spray.
#pragma once

#include "drawing/spray.h"

namespace kelvra::dialogs {

// The flow buttons: +1 (flows 1..48 grow), -1 (flows above 1 shrink), x2 (non-zero flows double,
// at most 49) and halving (flows above 1).
void flows_plus_one(drawing::SpraySettings& spray);
void flows_minus_one(drawing::SpraySettings& spray);
void flows_doubled(drawing::SpraySettings& spray);
void flows_halved(drawing::SpraySettings& spray);

// Button 5, right: the values change at once; Cancel gives back every value of the opening. Either
// way the spray becomes the current tool.
void spray_menu();

}  // namespace kelvra::dialogs
