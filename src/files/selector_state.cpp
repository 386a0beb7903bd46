#include "files/selector_state.h"

namespace kelvra::files {

namespace {
SelectorState state;
}

SelectorState& selector_state() { return state; }
void reset_selector_state() { state = SelectorState{}; }

}  // namespace kelvra::files
