/*
 * Keeps the one selector state and swaps its live place with a stored one; a second call with the
 * same object swaps them back.
 */
#include "files/selector_state.h"

#include <utility>

#include "files/file_io.h"

namespace kelvra::files {

namespace {
SelectorState state;
}

SelectorState& selector_state() { return state; }
void reset_selector_state() { state = SelectorState{}; }

void exchange_selector_place(SelectorPlace& other) {
    std::swap(state.directory, other.directory);
    std::swap(state.list_offset, other.list_offset);
    std::swap(state.list_cursor, other.list_cursor);
    // The live format sits in file_io(), so reset_selector_state leaves it untouched.
    std::swap(file_io().selector_format, other.format);
}

}  // namespace kelvra::files
