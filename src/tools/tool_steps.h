// What the steps of the drawing tools have in common: the paintbrush position and the mouse
// button they act on, and the status line texts they write.
#pragma once

#include <initializer_list>
#include <string_view>

#include "display/menu_bar.h"
#include "display/number_text.h"
#include "display/text_output.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "tools/operation_engine.h"

namespace kelvra::tools::steps {

// The mouse buttons by the short names of the step tables: a row for no button, for the left or the
// right one, or for both (the same step on either).
namespace buttons {
inline constexpr platform::MouseButton none = platform::MouseButton::none;
inline constexpr platform::MouseButton left = platform::MouseButton::left;
inline constexpr platform::MouseButton right = platform::MouseButton::right;
inline constexpr platform::MouseButtons both = platform::MouseButtons(left) | right;
}  // namespace buttons

inline int paintbrush_x() { return model::editing().paintbrush_x; }
inline int paintbrush_y() { return model::editing().paintbrush_y; }
inline bool moved_from(int x, int y) { return paintbrush_x() != x || paintbrush_y() != y; }

// The button held now; both held count as the right one, as in the table.
inline platform::MouseButton held_button() { return platform::input().mouse_buttons.acting(); }

// A button pushed on the operation stack, and read back.
inline std::int32_t stacked(platform::MouseButton button) { return static_cast<std::int32_t>(button); }
inline platform::MouseButton unstacked(std::int32_t value) { return static_cast<platform::MouseButton>(value); }

// Pushes the values in order: the last one ends on top.
inline void push_all(std::initializer_list<int> values) {
    for (int v : values) tools::push(v);
}

// Status texts reach the screen only while the menu bar shows.
inline void status(int column, std::string_view text) {
    if (display::menu_bar().menu_visible) display::status_text(column, text);
}

// A number right-aligned in four places at a status column.
inline void status_number(int column, int value) {
    status(column, display::right_aligned(value, 4));
}

}  // namespace kelvra::tools::steps
