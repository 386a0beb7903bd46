// The tools as operations: small state machines whose state is the operation stack. The main loop
// runs the step that the table holds for the current operation, mouse buttons and stack size.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/menu_buttons.h"
#include "platform/platform.h"

namespace kelvra::tools {

inline constexpr int operation_count = 32;
inline constexpr int stack_sizes = 16;

struct OperationStep {
    bool hide = false;  // run between hiding and showing the cursor
    model::Action action = nullptr;
};

// Indexed by operation, by the acting mouse button (none, left, right) and by stack size.
using OperationTable = std::array<std::array<std::array<OperationStep, stack_sizes>, 3>, operation_count>;
OperationTable& operation_table();

// One entry of a tool family's part of the table, for no button, the left one, the right one or
// either of them (the same step on the left and on the right button).
struct StepRow {
    std::uint8_t operation;
    platform::MouseButtons buttons;
    std::uint8_t stack_size;
    bool hide;
    model::Action action;
};
void add_steps(OperationTable& table, std::span<const StepRow> rows);

// Extra work of a family when its operation is abandoned under way (previews and markers shown,
// a vertex array held); it runs with the cursor hidden and the stack still as the last step left it.
void set_abandon_hook(int operation, model::Action hook);

// Every step shows the coordinates, then each tool family sets its own steps; colour_under_cursor
// becomes -1.
void build_operation_table();
bool is_temporary_operation(int n);
// An operation under way is abandoned first (see abandon_operation).
void start_operation(int n);
// Ends a temporary operation: back to the operation below it, never to the one being left.
void return_to_previous_operation();
// Whether the table has a step of its own for the operation at this stack size.
bool has_steps_at(int operation, int stack_size);
// The step for the current operation, mouse buttons and stack size; both buttons held count as
// the right one, so the table is never read outside its three rows.
const OperationStep& current_step();
void run_current_step();
// Whether a step of the current operation is running now (its own windows leave the operation be).
bool step_running();

void push(std::int32_t value);
std::int32_t pop();
// The value k places below the top (0 is the top), read or rewritten in place.
std::int32_t peek(int k);
void poke(int k, std::int32_t value);

// Drops an operation under way: the family's abandon hook, then the paintbrush kind, the
// cursor switch and the paintbrush preview come back, and the stack is emptied.
void abandon_operation();

// Rubber bands are drawn with the point paintbrush; the user's kind waits in saved_paintbrush_kind.
void force_point_paintbrush();
void restore_paintbrush_kind();
// An operation that sets hide_cursor for its duration gives it back at its end or when abandoned.
void override_hide_cursor(bool value);
void restore_hide_cursor();

// The colour of a mouse button: the fore colour for the left one, the back colour otherwise.
std::uint8_t button_colour(platform::MouseButton button);

// The stroke start of the drawing operations. The first part notes the view the press came from
// (the mouse stays in it) and restarts Smear; the whole start also makes the backup page and
// chooses the shade direction for the button. False when no backup could be had (the user was
// told): the step then pushes nothing, so that the operation stays idle.
void start_stroke_in_view();
[[nodiscard]] bool start_stroke(platform::MouseButton button);

// With the Coordinates setting relative and the menu bar visible: the position relative to
// (x0, y0); otherwise the plain coordinates.
bool relative_coordinates_shown();
void show_relative_coordinates(int x0, int y0);
// "X:+-   0   Y:+-   0" at the start of a drag, and the plain template with the coordinates at
// its end; both only with relative coordinates shown.
void show_relative_template();
void show_plain_template();

}  // namespace kelvra::tools
