/*
 * Keeps the one shared set of spray settings; a reset restores the declared defaults.
 */
#include "drawing/spray.h"

namespace kelvra::drawing {

namespace {

SpraySettings state;

}  // namespace

SpraySettings& spray_settings() { return state; }
void reset_spray_settings() { state = SpraySettings{}; }

}  // namespace kelvra::drawing
