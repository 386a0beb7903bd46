// What the steps of the drawing tools have in common: the paintbrush position and the mouse
// button they act on, and the status line texts they write.
#pragma once

#include <initializer_list>
#include <string_view>

#include "display/menu_bar.h"
#include "display/text_output.h"
#include "model/editing_state.h"
#include "platform/platform.h"
#include "tools/operation_engine.h"

namespace kelvra::tools::steps {

inline int paintbrush_x() { return model::editing().paintbrush_x; }
inline int paintbrush_y() { return model::editing().paintbrush_y; }
inline bool moved_from(int x, int y) { return paintbrush_x() != x || paintbrush_y() != y; }

// The button held now: 1 left, 2 right; both held count as the right one, as in the table.
inline int held_button() {
    const int buttons = platform::input().mouse_buttons;
    return buttons > 2 ? 2 : buttons;
}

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
    char text[8];
    display::format_number(text, value, 4);
    status(column, text);
}

}  // namespace kelvra::tools::steps
